// The six two-step transfer functions of HttpClient against the scripted service: the result
// (flag, code, text) of each for success and for every way a step can fail, and what goes over
// the wire.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "Bedrock/Control.h"
#include "ErrorValue.h"
#include "TransferTestSupport.h"
#include "ZelAuth/Control.h"
#include "ZelCommon/Control.h"
#include "ZelLogging/Testing.h"
#include "webservice/NetworkProject.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using test::Await;

// The library reads its HTTP timeout once per process: a short one for every test here, set
// before the first request. Transfers that keep moving bytes are not cut by it.
class ShortTimeout : public ::testing::Environment {
public:
    // GoogleTest runs this once, after main has started and before the first test. A fatal failure
    // here keeps the tests from running, so none of them can wait on a timeout of another length.
    void SetUp() override {
        ASSERT_TRUE(config::SetHttpTimeout(test::kShortHttpTimeoutSeconds));
        // Reading the value back shows that the setting came in time: a timeout already fixed by
        // an earlier read would still hold its old value here.
        ASSERT_EQ(ZelWebService::core::GetHttpTimeout().count(), test::kShortHttpTimeoutSeconds);
    }
};
// The variable exists for its initializer, which registers the environment during static
// initialization, before RUN_ALL_TESTS. GoogleTest takes ownership of the object and deletes it,
// so it must not be freed here.
const auto* const kShortTimeout = ::testing::AddGlobalTestEnvironment(new ShortTimeout);
using test::ScriptedAnswer;
using test::TransferFunction;
using test::TransferFunctions;

// The two Authority values fail the first step, the request for an address; the two ByteStep
// values fail the second, the PUT or GET on storage. UnusableAddress lies between them: the first
// step answers well, but with an address the second cannot use.
enum class Scenario {
    Success,
    AuthorityRefused,
    ByteStepRefused,
    AuthorityDropped,
    ByteStepTimedOut,
    UnusableAddress,
};

// The flag and the code are checked apart because they do not follow from each other: a transfer
// can fail and still carry 200.
struct Expected {
    bool success;
    int code;
};

// One row says how the service behaves and what the caller must then see, so a row holds for
// uploads and downloads alike.
struct ScenarioCase {
    const char* name;
    Scenario scenario;
    Expected expected;
    bool bytesSent;  // whether a storage request is made
};

// A dropped or late answer is reported as 503 although the service sent no such status.
// UnusableAddress keeps the 200 of the first step with a false flag. A storage request is expected
// even where the second step fails, since the request itself did reach the service. Rows are
// picked by index, and the instantiation takes its range from the size of this array, so a new row
// is run without further changes.
const ScenarioCase kScenarios[] = {
    {"Success", Scenario::Success, {true, 200}, true},
    {"AuthorityRefused", Scenario::AuthorityRefused, {false, 403}, false},
    {"ByteStepRefused", Scenario::ByteStepRefused, {false, 404}, true},
    {"AuthorityDropped", Scenario::AuthorityDropped, {false, 503}, false},
    {"ByteStepTimedOut", Scenario::ByteStepTimedOut, {false, 503}, true},
    {"UnusableAddress", Scenario::UnusableAddress, {false, 200}, false},
};

// The parameter is a pair of indices: the first picks the transfer function, the second the row of
// kScenarios. Arrange prepares the service for that pair, and ExpectSuccessMessage holds the
// checks that differ between the functions.
class TransferFunctionTest : public test::TransferFixture,
                             public ::testing::WithParamInterface<std::tuple<size_t, size_t>> {
protected:
    const TransferFunction& Function() const {
        return TransferFunctions()[std::get<0>(GetParam())];
    }
    const ScenarioCase& Case() const { return kScenarios[std::get<1>(GetParam())]; }

    // Scripts the service for both steps and returns the first step's answer. The returned text
    // matters to UnusableAddress, whose expected message is built from it; in the refused and
    // dropped scenarios the service does not send it.
    std::string Arrange() {
        const auto& function = Function();
        const std::string storageMethod = function.upload ? "PUT" : "GET";
        std::string answer = function.answer(StorageUrl());
        // A download needs the object to be there beforehand. An upload starts without it, so
        // finding it afterwards proves that the PUT stored it.
        if (!function.upload) {
            Service().PutObject(kObject, content_);
        }
        switch (Case().scenario) {
            case Scenario::Success:
                break;
            case Scenario::AuthorityRefused:
                // Returning right after this skips ScriptAuthority below, which would script a
                // good answer to the first step and let the transfer go on to storage.
                Service().Script(function.authorityMethod, function.authorityPath,
                                 ScriptedAnswer::Json(403, R"({"msg":"no right"})"));
                return answer;
            // This leaves the switch by break, not return: the first step has to succeed, or the
            // refused storage request would not be made at all.
            case Scenario::ByteStepRefused:
                Service().Script(storageMethod, kObject,
                                 ScriptedAnswer::Json(404, R"({"msg":"no such object"})"));
                break;
            case Scenario::AuthorityDropped:
                Service().Script(function.authorityMethod, function.authorityPath,
                                 ScriptedAnswer::Dropped());
                return answer;
            case Scenario::ByteStepTimedOut:
                // The delay is the client's timeout plus three seconds, so the client has given up
                // before the answer is due. The delayed answer is a good 200, which means that
                // only the timeout can turn this scenario into a failure.
                Service().Script(storageMethod, kObject,
                                 ScriptedAnswer::Json(200, "{}").Delayed(
                                     std::chrono::seconds(test::kShortHttpTimeoutSeconds + 3)));
                break;
            case Scenario::UnusableAddress:
                // Replaces the answer before it is both scripted and returned, so the text the
                // service sends and the text the test expects stay the same. The address is
                // complete apart from its scheme, which is ftp instead of HTTP.
                answer =
                    function.answer("ftp://127.0.0.1/storage/obj.bin?" + std::string(kSignature));
                break;
        }
        ScriptAuthority(function, answer);
        return answer;
    }

    // The message of a success has three shapes: uploadModule gives JSON with the file key and the
    // address, the other uploads give the remote path, and a download gives the path of the local
    // file it wrote.
    void ExpectSuccessMessage(const PromiseData& result) {
        const std::string name = Function().name;
        if (name == "uploadModule") {
            const auto json = web::json::value::parse(toStringT(result.message));
            EXPECT_EQ(fromStringT(json.at(toStringT(L"fileKey")).as_string()), L"key-1");
            EXPECT_EQ(fromStringT(json.at(toStringT(L"url")).as_string()),
                      utils::toWstring(StorageUrl()));
        } else if (Function().upload) {
            // The storage answer carries no "data": the message is the plain remote path.
            EXPECT_EQ(result.message, L"remote/a.bin");
        } else {
            EXPECT_EQ(result.message, test::Wide(env_.destination));
            EXPECT_EQ(test::ReadAll(env_.destination), content_);
        }
        // The message alone would not show that the bytes arrived, so an upload is also compared
        // with what the service stored. For a download the file was compared above.
        if (Function().upload) {
            EXPECT_EQ(Service().StoredObject(kObject), content_);
        }
    }
};

// Runs once for each pair of function and scenario. That the outcome is reported only once is seen
// from the log: a second report to the same handler leaves the [END_SET_FALSE_TO_PROMISE] line
// that is looked for near the end.
TEST_P(TransferFunctionTest, ReportsTheOutcomeOnce) {
    // The service must be scripted before the call, because the first request may go out as soon
    // as the function runs.
    const std::string answer = Arrange();
    auto future = Function().call(env_);
    const auto result = Await(future);
    // A fatal check, since the lines below dereference the result, which is empty when the wait
    // ran out.
    ASSERT_TRUE(result) << "no result in time";
    EXPECT_EQ(result->success, Case().expected.success) << utils::toString(result->message);
    EXPECT_EQ(result->code, Case().expected.code);
    // A transfer reports through flag, code and message alone; the remaining fields of PromiseData
    // have to stay empty.
    EXPECT_TRUE(result->firstMap.empty() && result->secondMap.empty() &&
                result->narrowText.empty());
    // Compares yes or no and not a number, so a storage request that is sent more than once still
    // counts as sent.
    EXPECT_EQ(StorageRequestCount() > 0, Case().bytesSent);
    switch (Case().scenario) {
        case Scenario::Success:
            ExpectSuccessMessage(*result);
            break;
        case Scenario::UnusableAddress:
            // The first step's own status and text, and nothing sent anywhere.
            EXPECT_EQ(result->message, test::FailedResultText(Function(), answer));
            break;
        case Scenario::AuthorityDropped:
        case Scenario::ByteStepTimedOut:
            // No answer: reported through the text overload, which a download logs.
            EXPECT_EQ(test::AnyLogLineHolds(L"ZelWebService::GetFileAsync fails"),
                      !Function().upload);
            // A download that got no answer must not leave an empty or partial file at the path
            // the caller named.
            EXPECT_FALSE(fs::exists(env_.destination));
            break;
        // Covers the two refusals, where an answer did come but with an error status; its body
        // must not end up in the local file.
        default:
            EXPECT_FALSE(fs::exists(env_.destination));
            break;
    }
    // Checked for every scenario, successes included: the signature in a storage address gives
    // access to the object and must not reach the log.
    EXPECT_FALSE(logging::ContainsText(L"secret-signature-42"));
    EXPECT_FALSE(test::AnyLogLineHolds(L"[END_SET_FALSE_TO_PROMISE]"));
    // The caller's ErrorCode is not the transfer's: it stays as it was handed in.
    EXPECT_FALSE(env_.err.HasError());
}

// Joins the two names, as in uploadModule_ByteStepRefused. GoogleTest wants these names to be
// unique and made of letters, digits and underscores, so function and scenario names have to keep
// to that.
std::string CaseName(const ::testing::TestParamInfo<std::tuple<size_t, size_t>>& info) {
    return std::string(TransferFunctions()[std::get<0>(info.param)].name) + "_" +
           kScenarios[std::get<1>(info.param)].name;
}

// Six functions times six scenarios make 36 tests. The 6 is written out and must follow the number
// of entries in TransferFunctions(): with a larger table the added functions would not be run,
// with a smaller one the index would pass its end.
INSTANTIATE_TEST_SUITE_P(AllFunctions, TransferFunctionTest,
                         ::testing::Combine(::testing::Range<size_t>(0, 6),
                                            ::testing::Range<size_t>(0, std::size(kScenarios))),
                         CaseName);

// A fixture without parameters, for behaviour that is checked on one function or a few and not on
// every pair.
class TransferRequestTest : public test::TransferFixture {};

// Each row has one argument that is refused locally. The 400 is made by the client itself, which
// the request count of zero at the end confirms.
TEST_F(TransferRequestTest, RefusedArgumentsEndWith400BeforeAnyRequest) {
    const fs::path empty = Folder() / "empty.bin";
    // The file has to exist with no bytes in it. It then gets past the path check and is refused
    // for its content, while the missing file is refused for its path.
    test::WriteAll(empty, "");
    const fs::path missing = Folder() / "missing.bin";
    // The calls differ in signature and captures, so each is wrapped to take just the ErrorCode.
    // Some capture the local paths by reference and must therefore run inside this test.
    struct Refusal {
        const char* name;
        std::function<std::future<PromiseData>(ErrorCode&)> call;
        std::wstring message;
    };
    const Refusal refusals[] = {
        {"upload, empty path",
         [](ErrorCode& err) { return HttpClient::uploadFile(err, L"", L"a", L"p", false); },
         L"invalid file path"},
        {"upload, missing file",
         [&](ErrorCode& err) {
             return HttpClient::uploadFile(err, test::Wide(missing), L"a", L"p", false);
         },
         L"invalid file path"},
        {"upload, empty file",
         [&](ErrorCode& err) {
             return HttpClient::uploadFileByWisp(err, test::Wide(empty), L"f", L"a", L"p", true);
         },
         L"invalid file content"},
        {"upload, a folder",
         [&](ErrorCode& err) {
             // A folder does exist, so it is not refused as an invalid path; the failure comes
             // when it is read.
             return HttpClient::uploadFile(err, test::Wide(Folder()), L"a", L"p", false);
         },
         L"read file fail"},
        {"module, empty file",
         [&](ErrorCode& err) {
             return HttpClient::uploadModule(err, test::Wide(empty), L"", L"m", L"s", L"p", L"r",
                                             false);
         },
         L"invalid file content"},
        {"download, empty uri",
         [](ErrorCode& err) { return HttpClient::downloadFile(L"", L"", err); },
         L"invalid remote uri path"},
        {"download, empty file id",
         [](ErrorCode& err) { return HttpClient::DownloadFileByWisp(L"", 1, L"", err); },
         L"invalid fileId"},
        {"module download, empty body",
         [](ErrorCode& err) {
             return HttpClient::downloadModuleFile(L"", L"", L"r", L"s", L"p", err);
         },
         L"invalid remote uri path"},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        // A new ErrorCode for each row, so that an error left by one refusal is not already held
        // when the next call starts.
        ErrorCode err;
        auto future = refusal.call(err);
        const auto result = Await(future);
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->success);
        EXPECT_EQ(result->code, 400);
        EXPECT_EQ(result->message, refusal.message);
    }
    // Counted after the loop, so one request from any of the rows is enough to fail it.
    EXPECT_EQ(Service().RequestCount(), 0u);
}

// An error held on entry does not stop the transfer. It is written to the log together with its
// text, and the caller finds it unchanged afterwards, even though the transfer succeeded.
TEST_F(TransferRequestTest, AnErrorAlreadyHeldIsLoggedAndTheTransferRuns) {
    const auto& function = TransferFunctions()[0];
    ScriptAuthority(function, function.answer(StorageUrl()));
    env_.err.Assign(ErrorValue::FAILED, std::make_shared<GenericError>(L"Earlier", L"old failure"));
    auto future = function.call(env_);
    const auto result = Await(future);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->success);
    EXPECT_TRUE(test::AnyLogLineHolds(L"传入的ErrorCode，已有错误存在:old failure"));
    EXPECT_EQ(env_.err.GetValue(), ErrorValue::FAILED);
}

TEST_F(TransferRequestTest, UploadSendsTheAuthorityQueryAndPlainBytesWithoutCredentials) {
    // The account id is expected in the default remote path. The access token is given a
    // recognizable text so that it can be searched for in the storage request.
    auth::SignIn(L"session-1", L"account-7", L"service-access-token", L"Someone");
    bedrock::SetDefaultPathPrefix("prefix");
    const auto& function = TransferFunctions()[0];
    ScriptAuthority(function, function.answer(StorageUrl()));
    // With a "data" object in the storage answer the message becomes JSON instead of the plain
    // remote path. The length of 5000000000 is above 4294967295, the largest 32-bit value, so it
    // survives only if it is carried in 64 bits.
    Service().Script(
        "PUT", kObject,
        ScriptedAnswer::Json(
            200, R"({"data":{"fileId":"file-9","versionIndex":2,"length":5000000000}})"));
    ErrorCode err;
    // Empty name and path: the local file's name, the prefix and the signed-in account.
    auto future = HttpClient::uploadFile(err, test::Wide(env_.source), L"", L"", false);
    const auto result = Await(future);
    // Signing out comes before the first fatal check, because a failed ASSERT returns at once and
    // would leave the session to later tests, such as the one that expects nobody to be signed in.
    auth::SignOut();
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->success) << utils::toString(result->message);
    const auto json = web::json::value::parse(toStringT(result->message));
    // The scripted storage answer holds no path, so this value has to come from the first step and
    // be merged with the data of the second.
    EXPECT_EQ(fromStringT(json.at(toStringT(L"remoteFilePath")).as_string()), L"remote/a.bin");
    EXPECT_EQ(fromStringT(json.at(toStringT(L"fileId")).as_string()), L"file-9");
    EXPECT_EQ(json.at(toStringT(L"versionIndex")).as_integer(), 2);
    EXPECT_EQ(json.at(toStringT(L"length")).as_number().to_int64(), 5000000000ll);

    const auto authority = Service().RequestsTo("PUT", function.authorityPath);
    ASSERT_EQ(authority.size(), 1u);
    EXPECT_EQ(authority[0].QueryParam("fileName"), "source.bin");
    EXPECT_EQ(authority[0].QueryParam("filepath"), "prefix/account-7");
    const auto put = Service().RequestsTo("PUT", kObject);
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(put[0].body, content_);
    // The query has to arrive exactly as it stood in the address, since a signed address is no
    // longer valid once its query is altered.
    EXPECT_EQ(put[0].query, kSignature);
    EXPECT_FALSE(put[0].HasHeader("Authorization"));
    // Searches the values of all headers, as the token could also travel under a name other than
    // Authorization.
    for (const auto& [name, value] : put[0].headers) {
        EXPECT_EQ(value.find("service-access-token"), std::string::npos) << name;
    }
}

// With no account to name and an empty path argument, the remote path becomes the prefix followed
// by "anonymous", and the upload still goes through. The first step of this function is a GET that
// carries the folder id in its query.
TEST_F(TransferRequestTest, NobodySignedInUploadsUnderAnonymous) {
    bedrock::SetDefaultPathPrefix("prefix");
    const auto& function = TransferFunctions()[1];
    ScriptAuthority(function, function.answer(StorageUrl()));
    ErrorCode err;
    auto future =
        HttpClient::uploadFileByWisp(err, test::Wide(env_.source), L"folder-1", L"n", L"", false);
    const auto result = Await(future);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->success);
    const auto authority = Service().RequestsTo("GET", function.authorityPath);
    ASSERT_EQ(authority.size(), 1u);
    EXPECT_EQ(authority[0].QueryParam("filepath"), "prefix/anonymous");
    EXPECT_EQ(authority[0].QueryParam("targetFolderId"), "folder-1");
}

TEST_F(TransferRequestTest, CompressedUploadSendsGzip) {
    const auto& function = TransferFunctions()[2];
    ScriptAuthority(function, function.answer(StorageUrl()));
    ErrorCode err;
    // The last argument turns compression on. The MD5 text is no real digest, which lets the check
    // at the end show that it is passed on as given.
    auto future = HttpClient::uploadModule(err, test::Wide(env_.source), L"", L"md5-text", L"sp",
                                           L"spp", L"rt", true);
    const auto result = Await(future);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->success);
    const auto put = Service().RequestsTo("PUT", kObject);
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(put[0].Header("Content-Encoding"), "gzip");
    // Compares the unpacked body, since the packed bytes depend on the compressor; the header
    // tells the storage side that the body is packed.
    EXPECT_EQ(put[0].gunzippedBody, content_);
    // An empty name is the local file's name.
    const auto sign = Service().RequestsTo("POST", function.authorityPath);
    ASSERT_EQ(sign.size(), 1u);
    // The body of this request is a JSON array, and its first element describes the uploaded file.
    const auto body = test::BodyJson(sign[0]);
    EXPECT_EQ(fromStringT(body.at(0).at(toStringT(L"fileName")).as_string()), L"source.bin");
    EXPECT_EQ(fromStringT(body.at(0).at(toStringT(L"md5")).as_string()), L"md5-text");
}

TEST_F(TransferRequestTest, ARetriedPutSendsTheSameBytesAgain) {
    // The limit has to leave room for a second attempt, or the 503 below would be the final
    // result.
    ZelNetworkControl::SetRetryLimitation(2);
    const auto& function = TransferFunctions()[0];
    ScriptAuthority(function, function.answer(StorageUrl()));
    // The two answers are used up in order: the first PUT gets the 503, the repeated one the 200.
    Service().Script("PUT", kObject,
                     {ScriptedAnswer::Text(503, "busy"), ScriptedAnswer::Json(200, "{}")});
    auto future = function.call(env_);
    const auto result = Await(future);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->success);
    const auto puts = Service().RequestsTo("PUT", kObject);
    ASSERT_EQ(puts.size(), 2u);
    EXPECT_EQ(puts[0].body, content_);
    // The second body must be whole as well. A body read from a stream would be used up after the
    // first attempt and go out empty or cut short.
    EXPECT_EQ(puts[1].body, content_);
}

TEST_F(TransferRequestTest, DownloadWithoutLocalPathWritesANewFile) {
    const auto& function = TransferFunctions()[3];
    ScriptAuthority(function, function.answer(StorageUrl()));
    Service().PutObject(kObject, content_);
    ErrorCode err;
    auto future = HttpClient::downloadFile(L"remote/a.bin", L"", err);
    const auto result = Await(future);
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->success);
    // The caller gave no path, so the message is the only way to learn where the file was written.
    EXPECT_FALSE(result->message.empty());
    EXPECT_EQ(test::ReadAll(utils::toString(result->message)), content_);
    // The remote path is sent as the bare request body, without JSON around it.
    EXPECT_EQ(Service().RequestsTo("POST", function.authorityPath).at(0).body, "remote/a.bin");
}

// A 200 without content counts as a failure, yet the code stays 200 and the message is empty.
// Callers have to go by the flag and not by the code.
TEST_F(TransferRequestTest, AnEmptyBodyIsNotWritten) {
    const auto& function = TransferFunctions()[4];
    ScriptAuthority(function, function.answer(StorageUrl()));
    Service().Script("GET", kObject, ScriptedAnswer::Bytes(200, ""));
    auto future = function.call(env_);
    const auto result = Await(future);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->success);
    EXPECT_EQ(result->code, 200);
    EXPECT_EQ(result->message, L"");
    EXPECT_FALSE(fs::exists(env_.destination));
}

TEST_F(TransferRequestTest, UnusableAddressesAreNeverFetched) {
    const auto& function = TransferFunctions()[3];
    // Covers a missing scheme, schemes other than HTTP, a missing host and a control character in
    // the path. The last literal is split in two because a hex escape takes every hex digit that
    // follows: written as one, \x01b would be a single character.
    const std::string addresses[] = {
        "",
        "/storage/obj.bin",
        "file:///etc/passwd",
        "ftp://127.0.0.1/storage/obj.bin",
        "ftp://127.0.0.1/storage/obj.bin?sig=SECRETSIG",
        "http://",
        "http:///storage/obj.bin",
        "not a url",
        std::string("http://127.0.0.1/storage/a\x01"
                    "b.bin"),
    };
    for (const auto& address : addresses) {
        SCOPED_TRACE(address);
        const auto answer = function.answer(address);
        // The first step is scripted anew in each round, and the expected message is built from
        // this same answer.
        ScriptAuthority(function, answer);
        auto future = function.call(env_);
        const auto result = Await(future);
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->success);
        EXPECT_EQ(result->code, 200);
        EXPECT_EQ(result->message, test::FailedResultText(function, answer));
        // One of the addresses carries a signature in its query; the reported text must leave it
        // out.
        EXPECT_EQ(result->message.find(L"SECRETSIG"), std::wstring::npos);
    }
    EXPECT_EQ(StorageRequestCount(), 0u);
}

}  // namespace
}  // namespace zel
