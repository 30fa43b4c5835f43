// Answers that echo secrets, one operation family after another: no token, signature or signed
// URL may reach a log line, a handler's text or an error message.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "Bedrock/Utils.h"
#include "HttpClientTransfer.h"
#include "IDatasetPermission.h"
#include "OperationTestSupport.h"
#include "TransferHandlerDouble.h"
#include "ZELHTTPPermissionInfo.h"
#include "ZelAuth/Control.h"
#include "ZelLogging/Testing.h"
#include "webservice/NetworkProject.h"

namespace zel {
namespace {

using test::ContextFor;
using test::RecordingFileHandler;
using test::ScriptedAnswer;

// Secrets of every shape: long and mixed-case, short and lower-case, a signature.
const std::string kSignature = "SigSecret9QxW";
// This token goes into the release request's URL. Being short and lower-case, it does not stand
// out by its shape, so its mask "<4 chars>" cannot depend on length or mixed case.
const std::string kShortToken = "qzvk";
// Appears in answers only; no request here carries it. Masking that merely looks for the
// credentials just sent would miss it.
const std::string kEditToken = "EditTok3nZ81";
// Used to sign in during SetUp. It has 13 characters, which is where the "<13 chars>" expected
// further down comes from; kSignature has the same length.
const std::string kAccessToken = "AccessTok3nJ7";

std::string SignedUrl(const test::ScriptedService& service, const std::string& name) {
    return service.StorageUrl(name, "sv=1&sig=" + kSignature);
}

// A body that echoes secrets in the places services put them: the message repeats a credential
// the request carried, members hold a token and signed URLs.
std::string EchoBody(const std::string& echoed, const std::string& signedUrl) {
    // The pieces join into one JSON object; an echoed value of "qzvk" gives the message "token
    // qzvk refused". The arguments are inserted without escaping, so they must not contain quotes
    // or backslashes. The code is 20001 and not 10000, so the body reads as a refusal even under
    // status 200.
    return R"({"code":20001,"msg":"token )" + echoed + R"( refused","token":")" + kEditToken +
           R"(","data":{"url":")" + signedUrl + R"(","fileUrlWithSAS":")" + signedUrl + R"("}})";
}

// One row of the table: the answer to script and the call that should meet it. Method and route
// must match what the call really sends, or the scripted echo is not the answer it gets.
struct Probe {
    const char* family;
    std::string method;
    std::string route;  // under the scripted service
    // The rows mix 200 with failure statuses, so secrets are looked for both where the status
    // refuses and where the body's own code does.
    int status;
    std::string echoed;  // the credential of the request the answer's message repeats
    // Runs the operation; the handler (when the operation has one) records what it is told.
    std::function<void(ErrorCode&, const std::shared_ptr<RecordingFileHandler>&)> call;
};

class SecretEchoTest : public test::SingleAttemptFixture {
protected:
    void SetUp() override {
        // The base fixture is set up before signing in. The sign-in is asserted because without it
        // the requests would not carry the access token, and the echo rows that rely on it would
        // prove little. A fatal failure here also skips the test body.
        SingleAttemptFixture::SetUp();
        ASSERT_TRUE(auth::SignIn(L"s1", L"a1", utils::toWstring(kAccessToken), L"user"));
    }
    void TearDown() override {
        // Signs out before the base fixture is taken down, the reverse of SetUp, so that the
        // session does not last into the next test.
        auth::SignOut();
        SingleAttemptFixture::TearDown();
    }

    // Builds the table anew for the running service. It needs SetUp to have run, because the
    // signed URLs are made from Service(). The lambdas run only later, in the test's loop.
    std::vector<Probe> Probes() {
        // The release route has the token as a path segment, so a log line that prints the URL
        // would show it even without any echo in the answer.
        const std::string releasePath = "/project/dataset/monitor/" + kShortToken + "/release";
        // The storage lambdas capture this string by value: they run after this function has
        // returned, when a reference to the local would dangle.
        const std::string signedUrl = SignedUrl(Service(), "a.bin");
        return {
            {"templates", "GET", "/structure/customize/project/p1/sample/plates", 200, kAccessToken,
             [](ErrorCode& err, const auto&) {
                 std::vector<TemplateInfo> templates;
                 ZelWebService::GetAllTemplatesOfProject(err, L"p1", templates);
             }},
            {"messages", "PUT", "/message/messages/SYSTEM/42/mark/READ", 200, kAccessToken,
             [](ErrorCode& err, const auto&) {
                 ZelWebService::MarkMessageByGivenStatus(err, 42, L"SYSTEM", L"READ");
             }},
            {"components", "GET", "/structure/structural/project/p1/suite/s1/3", 200, kAccessToken,
             [](ErrorCode& err, const auto&) {
                 std::wstring url;
                 ZelWebService::GetDownloadUrlOfComponent(err, L"p1", L"s1", L"3", url);
             }},
            {"modules", "GET",
             "/module/project/p1/types/family/category_tree_types/standard/categories", 500,
             kAccessToken,
             [](ErrorCode& err, const auto&) {
                 ModuleCategoryData root;
                 ZelWebService::GetModuleCategories(err, root, L"standard", L"family", L"project",
                                                    L"p1");
             }},
            {"forced release refused", "PUT", releasePath, 403, kShortToken,
             [](ErrorCode& err, const auto&) {
                 ZelWebService::ReleaseDatasetPermissionMonitorForce(err,
                                                                     utils::toWstring(kShortToken));
             }},
            {"forced release unmarked", "PUT", releasePath, 200, kShortToken,
             [](ErrorCode& err, const auto&) {
                 // The same call as in the row before, but the answer arrives with 200, so what
                 // marks it as a refusal is the body's code and not the status.
                 ZelWebService::ReleaseDatasetPermissionMonitorForce(err,
                                                                     utils::toWstring(kShortToken));
             }},
            {"release", "PUT", releasePath, 500, kShortToken,
             [](ErrorCode& err, const auto&) {
                 http::ZELHTTPAcquireDataSetUploadIdResponse response;
                 ZelWebService::ReleaseDatasetPermissionMonitor(err, kShortToken, response);
                 // The response object is local to this lambda and out of reach of the shared
                 // checks, so its message is examined here.
                 EXPECT_EQ(response.msg.find(utils::toWstring(kShortToken)), std::wstring::npos);
             }},
            {"publish binding", "POST", "/project/dataset/dwg/binding", 500, kAccessToken,
             [](ErrorCode& err, const auto&) {
                 ZelWebService::CreateFileDatasetRelationship(err, "d1", 2, "w1", 5);
             }},
            {"publish mark", "POST", "/project/datasets/d1/3/markPublish", 500, kAccessToken,
             [](ErrorCode& err, const auto&) {
                 ZelWebService::MarkPublish(err, "d1", 3, L"note");
             }},
            {"storage download refused", "GET", "/storage/a.bin", 403, kSignature,
             [signedUrl](ErrorCode& err, const auto& handler) {
                 ZelWebService::GetFileAsync(err, utils::toWstring(signedUrl), ContextFor(handler));
                 // The call is asynchronous. Waiting for the handler's report keeps the later
                 // checks from running before there is anything to examine. A failed ASSERT leaves
                 // this lambda only, not the test around it.
                 ASSERT_TRUE(handler->WaitForCalls(1));
             }},
            {"storage upload refused", "PUT", "/storage/a.bin", 403, kSignature,
             [signedUrl](ErrorCode& err, const auto& handler) {
                 ZelWebService::PutFileAsync(err, signedUrl, "abc", ContextFor(handler), false);
                 ASSERT_TRUE(handler->WaitForCalls(1));
             }},
            {"download authority refused", "POST", "/project/file/doc/f1/download/url", 409,
             kAccessToken,
             [](ErrorCode& err, const auto& handler) {
                 ZelWebService::AcquireDownloadAuthorityAsync(err, L"f1", 7, ContextFor(handler));
                 ASSERT_TRUE(handler->WaitForCalls(1));
             }},
        };
    }

    // Looks for the four secrets as plain substrings, whichever of them the answer held. The short
    // token is an unlikely run of letters, so ordinary text should not match it by chance.
    void ExpectNoSecretIn(const std::wstring& text, const std::string& where) const {
        for (const std::string& secret : {kSignature, kShortToken, kEditToken, kAccessToken}) {
            EXPECT_EQ(text.find(utils::toWstring(secret)), std::wstring::npos)
                << where << " shows " << secret << ": " << utils::toString(text);
        }
    }

    void ExpectNoSecretShown(const ErrorCode& err,
                             const std::shared_ptr<RecordingFileHandler>& handler) const {
        // Goes through records of all levels, diagnostics included, unlike ErrorLines(), which
        // filters them. The tag is joined to the message so that one search covers both.
        for (const auto& record : logging::CapturedLines()) {
            ExpectNoSecretIn(record.message + L" " + record.tag, "a log line");
        }
        ExpectNoSecretIn(err.GetErrorMessage(), "the error message");
        // Operations without a handler leave this list empty, and the loop then checks nothing for
        // them.
        for (const auto& call : handler->Calls()) {
            ExpectNoSecretIn(call.text, "the handler's text");
            ExpectNoSecretIn(call.errMessage, "the handler's error message");
        }
    }
};

TEST_F(SecretEchoTest, AnswersEchoingSecretsAreMaskedEverywhere) {
    for (const auto& probe : Probes()) {
        // Names the row in failure messages, including those raised inside the lambdas and the
        // helper checks.
        SCOPED_TRACE(probe.family);
        logging::ClearCapture();
        // Several rows share one route, the release path for instance, so answers left from
        // earlier rows are removed before the new one is scripted.
        Service().ClearScripts();
        Service().Script(probe.method, probe.route,
                         ScriptedAnswer::Json(
                             probe.status, EchoBody(probe.echoed, SignedUrl(Service(), "b.bin"))));
        auto handler = std::make_shared<RecordingFileHandler>();
        ErrorCode err;
        probe.call(err, handler);
        // The request did reach the service: the probe exercised the answer, not a refusal.
        ASSERT_TRUE(Service().LastRequest());
        EXPECT_EQ(Service().LastRequest()->method, probe.method);
        // Requires that something was logged; with no lines the search for secrets in the log
        // would pass without testing anything.
        EXPECT_FALSE(logging::CapturedLines().empty());
        ExpectNoSecretShown(err, handler);
    }
}

TEST_F(SecretEchoTest, PlainTextAnswersEchoingTheRequestAreMasked) {
    const std::string releasePath = "/project/dataset/monitor/" + kShortToken + "/release";
    // The echo repeats both credentials of the request in free text, with no JSON members whose
    // names could point to them.
    const std::string echo = "token " + kShortToken + " with bearer " + kAccessToken + " denied";
    Service().Script("PUT", releasePath, ScriptedAnswer::Text(403, echo));
    Service().Script("GET", "/storage/a.bin",
                     ScriptedAnswer::Text(403, "no access for sig=" + kSignature));
    auto handler = std::make_shared<RecordingFileHandler>();
    ErrorCode err;

    EXPECT_FALSE(
        ZelWebService::ReleaseDatasetPermissionMonitorForce(err, utils::toWstring(kShortToken)));
    // Each secret is replaced by its length, 4 and 13 characters, while the words around it stay
    // readable.
    EXPECT_EQ(err.GetErrorMessage(), L"token <4 chars> with bearer <13 chars> denied");
    ZelWebService::GetFileAsync(err, utils::toWstring(SignedUrl(Service(), "a.bin")),
                                ContextFor(handler));
    ASSERT_TRUE(handler->WaitForCalls(1));

    // The "sig=" stays and only its value is replaced, so a reader can still tell which parameter
    // was there.
    EXPECT_EQ(handler->Calls().at(0).text, L"no access for sig=<13 chars>");
    ExpectNoSecretShown(err, handler);
}

TEST_F(SecretEchoTest, NoAnswerLinesShowTheTokenByItsLengthOnly) {
    const std::string releasePath = "/project/dataset/monitor/" + kShortToken + "/release";
    Service().Script("PUT", releasePath, ScriptedAnswer::Dropped());
    auto handler = std::make_shared<RecordingFileHandler>();
    ErrorCode err;

    EXPECT_FALSE(
        ZelWebService::ReleaseDatasetPermissionMonitorForce(err, utils::toWstring(kShortToken)));

    // With no answer, the line describes the request itself. The token stands in its URL twice, as
    // a path segment and as the force parameter, and both places must be masked.
    EXPECT_TRUE(
        logging::ContainsText(L"/project/dataset/monitor/<4 chars>/release?force=<4 chars>"));
    ExpectNoSecretShown(err, handler);
}

// The texts the permission and transfer calls hand their callers: a permission's result text, a
// transfer's result and its report, and the free text of an XML error document. Their secrets
// were never sent by the request.
TEST_F(SecretEchoTest, PermissionAndTransferTextsShowNoSecret) {
    // Hides secrets in three forms: inside a URL's query, after the word "token", and as a bare
    // "sig=" pair.
    const std::string freeText =
        "see " + SignedUrl(Service(), "c.bin") + " or token " + kEditToken + ", sig=" + kSignature;
    const std::string refusal = R"({"code":20002,"msg":")" + freeText + R"("})";
    Service().Script("POST", "/project/dataset/d1/smonitor/apply",
                     ScriptedAnswer::Json(200, refusal));
    Service().Script("POST", "/project/datasets/d1/blockFiles/readSAS",
                     ScriptedAnswer::Json(403, refusal));
    Service().Script("GET", "/storage/x.bin",
                     ScriptedAnswer::Text(403, "<Error><Code>AuthenticationFailed</Code><Message>" +
                                                   freeText + "</Message><Signature>" + kSignature +
                                                   "</Signature></Error>"));

    ErrorCode err;
    std::string resultJson;
    EXPECT_FALSE(IDatasetPermission::AskForReadPermission("d1", resultJson, err));
    // The service's code must still be readable, so a result text that had been blanked out
    // entirely would fail here.
    EXPECT_NE(resultJson.find("20002"), std::string::npos) << resultJson;
    ExpectNoSecretIn(utils::toWstring(resultJson), "the permission's result text");

    auto caller = std::make_shared<RecordingFileHandler>();
    auto future = HttpClient::downloadBatchFiles(err, "f", "d1", {"a/b.bin"}, ContextFor(caller));
    // The wait is limited to 20 seconds, so a transfer that never finishes fails the test instead
    // of blocking it in get().
    ASSERT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    const PromiseData result = future.get();
    // The 403 of the readSAS request comes through as the code of the whole transfer.
    EXPECT_EQ(result.code, 403);
    ExpectNoSecretIn(result.message, "the transfer's result");

    // A second handler keeps this call's report apart from the batch's, so index 0 below belongs
    // to GetFileAsync.
    auto handler = std::make_shared<RecordingFileHandler>();
    ZelWebService::GetFileAsync(err, utils::toWstring(Service().StorageUrl("x.bin")),
                                ContextFor(handler));
    ASSERT_TRUE(handler->WaitForCalls(1));
    // Masking must leave the XML error code in place, as it tells the caller why the download
    // failed.
    EXPECT_NE(handler->Calls().at(0).text.find(L"AuthenticationFailed"), std::wstring::npos);
    ExpectNoSecretShown(err, handler);
    // The shared check above was given the other handler, so the batch's reports are gone through
    // separately.
    for (const auto& call : caller->Calls()) {
        ExpectNoSecretIn(call.text, "the batch's report");
    }
}

}  // namespace
}  // namespace zel
