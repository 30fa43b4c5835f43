// The asynchronous authority requests against the scripted service: what goes out, what the
// handler is told, and how failures reach it.

#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ErrorValue.h"
#include "ServiceFixture.h"
#include "TransferHandlerDouble.h"
#include "ZelLogging/Testing.h"
#include "webservice/NetworkAsync.h"
#include "webservice/NetworkProject.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace {

using logging::LogLevel;
using test::CallRecorder;
using test::ContextFor;
using test::ContextRelease;
using test::ExpectOneFailedReport;
using test::HandlerCall;
using test::RecordingFileHandler;
using test::RecordingHandler;
using test::ScriptedAnswer;

// Parses a JSON text so that a request body can be compared by value rather than by its exact
// bytes, which leaves whitespace out of the verdict. A text that does not parse throws, so a
// malformed body fails the test instead of comparing unequal.
web::json::value Json(const std::string& text) {
    return web::json::value::parse(text);
}

using Invoke = std::function<bool(ErrorCode& err, std::shared_ptr<ZelCallbackContext> context)>;

// One authority request: how to call it, what it must send, and what a 200 answer becomes.
struct AuthorityCase {
    // Serves as the test name suffix and is what PrintTo shows, so it has to be unique among the
    // cases and made of letters, digits or underscores, as GoogleTest requires of generated names.
    std::string name;
    // Starts the request with the given error value and context. The tests require it to return
    // true once the request is under way; the outcome itself reaches them through the handler.
    Invoke invoke;
    std::string method;
    std::string rawPath;  // as the service sees it, service key included
    std::string query;    // raw, as sent
    std::string body;     // expected JSON body ("" for none)
    // The operation name the handler receives. It can be shared: both download calls report
    // AcquireDownloadAuthority although their endpoints differ.
    std::string operation;
    // Whether a RecordingFileHandler is told through its byte overload. It says nothing about a
    // plain RecordingHandler, which gets the text overload in each case.
    bool byteOverload;
    std::string answer;       // body of the 200 answer
    // Either the whole answer or only its "data" member, depending on the call, so each case picks
    // Serialised or DataOf to match.
    std::wstring handedText;  // text the handler gets for it
    std::wstring logName;     // head of the " - code:" line
};

// Has no "data" member, so the calls that use this answer are expected to hand it on whole.
const std::string kFileUrlAnswer =
    R"({"fileOSSPath":"p/a.bin","fileUrlWithSAS":"http://127.0.0.1:1/storage/a.bin?sig=s"})";
// Wraps the file fields in a "data" object. The calls scripted with it hand on only that inner
// object, so the "code" member must not show up in the handler's text.
const std::string kDataAnswer =
    R"({"code":10000,"data":{"fileOSSPath":"p/a.bin","fileUrlWithSAS":"http://x/a?sig=s"}})";
// Here "data" is an array. Two cases share this answer and treat it differently:
// ModuleFileDownload hands on the whole object, SignModuleUpload only the array.
const std::string kModuleAnswer =
    R"({"data":[{"file_key":"k1","url_with_signature":"http://x/m?sig=s"}]})";
const std::string kBatchAnswer =
    R"({"data":[{"datasetFilePath":"d/a.bin","datasetFilePathWithSAS":"http://x/a?sig=s"}]})";

// Parses and serialises again, so that the expected text has the JSON library's own formatting and
// not the spacing of the literal above.
std::wstring Serialised(const std::string& json) {
    return fromStringT(Json(json).serialize());
}
// Gives the expected text for calls that unwrap the answer: for kDataAnswer that is the object
// with fileOSSPath and fileUrlWithSAS, without "code". An answer with no "data" member throws
// here.
std::wstring DataOf(const std::string& json) {
    return fromStringT(Json(json).at(_XPLATSTR("data")).serialize());
}

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const AuthorityCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<AuthorityCase> AuthorityCases() {
    return {
        {"BatchDownload",
         [](ErrorCode& err, auto context) {
             // The three escaped bytes are the UTF-8 form of 图, so the second seed equals the
             // second entry of the expected body. The last escape ends at the dot; a hex digit in
             // that place would be read as part of it.
             return ZelWebService::AcquireBatchDownloadAuthorityAsync(
                 err, "ds1", {"d/a.bin", "d/\xE5\x9B\xBE.bin"}, context);
         },
         "POST", "/project/datasets/ds1/blockFiles/readSAS", "", R"(["d/a.bin","d/图.bin"])",
         "AcquireBatchDownloadAuthority", false, kBatchAnswer, Serialised(kBatchAnswer),
         L"ZelWebService::AcquireBatchDownloadAuthorityAsync"},
        {"DownloadByBody",
         [](ErrorCode& err, auto context) {
             // The wide text is the request body itself: the service must receive the same JSON,
             // with nothing wrapped around it.
             return ZelWebService::AcquireDownloadAuthorityAsync(err, L"{\"uri\":\"p/a.bin\"}",
                                                                 context);
         },
         "POST", "/project/file/read", "", R"({"uri":"p/a.bin"})", "AcquireDownloadAuthority", true,
         kFileUrlAnswer, Serialised(kFileUrlAnswer),
         L"ZelWebService::AcquireDownloadAuthorityAsync"},
        {"DownloadByFileId",
         [](ErrorCode& err, auto context) {
             // Version 0 is a value like any other here and must still be sent, as version=0.
             return ZelWebService::AcquireDownloadAuthorityAsync(err, L"f-1", 0, context);
         },
         "POST", "/project/file/doc/f-1/download/url", "version=0", "", "AcquireDownloadAuthority",
         true, kDataAnswer, DataOf(kDataAnswer), L"ZelWebService::AcquireDownloadAuthorityAsync"},
        {"ModuleFileDownload",
         [](ErrorCode& err, auto context) {
             // The argument order differs from the order in the path: family, PROJECT, p1 becomes
             // /module/PROJECT/p1/types/family.
             return ZelWebService::AcquireDownloadAuthorityAsyncForModuleFile(
                 err, L"[{\"file_key\":\"k1\"}]", L"family", L"PROJECT", L"p1", context);
         },
         "POST", "/module/PROJECT/p1/types/family/files/sign_download_url", "",
         R"([{"file_key":"k1"}])", "AcquireDownloadModuleFileAuthority", true, kModuleAnswer,
         Serialised(kModuleAnswer), L"ZelWebService::AcquireDownloadAuthorityAsyncForModuleFile"},
        {"UploadIntoFolder",
         [](ErrorCode& err, auto context) {
             // The extra folder argument selects another overload, with GET and its own endpoint
             // instead of PUT. In the query a space becomes %20 while the slashes of filepath stay
             // as they are.
             return ZelWebService::AcquireUploadAuthorityAsync(err, L"a b.rvt", L"/p/a b.rvt",
                                                               L"folder-1", context);
         },
         "GET", "/project/file/doc/upload/url/with/filename",
         "fileName=a%20b.rvt&filepath=/p/a%20b.rvt&targetFolderId=folder-1", "",
         "AcquireUploadAuthority", false, kDataAnswer, DataOf(kDataAnswer),
         L"ZelWebService::AcquireUploadAuthorityAsync"},
        {"UploadNewFile",
         [](ErrorCode& err, auto context) {
             // Names outside ASCII are sent as percent-encoded UTF-8: 图 becomes %E5%9B%BE and 纸
             // becomes %E7%BA%B8.
             return ZelWebService::AcquireUploadAuthorityAsync(err, L"图纸.rvt", L"p/图纸.rvt",
                                                               context);
         },
         "PUT", "/project/file/new",
         "fileName=%E5%9B%BE%E7%BA%B8.rvt&filepath=p/%E5%9B%BE%E7%BA%B8.rvt", "",
         "AcquireUploadAuthority", false, kFileUrlAnswer, Serialised(kFileUrlAnswer),
         L"ZelWebService::AcquireUploadAuthorityAsync"},
        {"SignModuleUpload",
         [](ErrorCode& err, auto context) {
             // Scope and id come first here, unlike in the module download call. The caller passes
             // only the file name and the md5; the access_ctl entry in the expected body is added
             // by the call.
             return ZelWebService::SignModuleUploadUrl(err, L"PROJECT", L"p1", L"module", L"m.kpf",
                                                       L"0123abcd", context);
         },
         "POST", "/module/PROJECT/p1/types/module/files/sign_upload_url", "",
         R"([{"access_ctl":"private_ctl","fileName":"m.kpf","md5":"0123abcd"}])",
         "SignModuleUploadUrl", false, kModuleAnswer, DataOf(kModuleAnswer),
         L"ZelWebService::SignModuleUploadUrl"},
    };
}

class AuthorityRequestTest : public test::ServiceFixture,
                             public ::testing::WithParamInterface<AuthorityCase> {};

// The success path: the request must match the case exactly, and the handler must get the answer
// once with the propagate flag set.
TEST_P(AuthorityRequestTest, SendsTheRequestAndHandsTheAnswerOn) {
    const auto& c = GetParam();
    // The answer has to be scripted before the call starts, because the request goes out without
    // waiting for the test.
    Service().Script(c.method, c.rawPath, ScriptedAnswer::Json(200, c.answer));
    auto handler = std::make_shared<RecordingFileHandler>();
    // Supplies the context and lets the test wait until it has been let go, which is the point
    // after which the handler count can be relied on.
    const ContextRelease chain;
    ErrorCode err;

    ASSERT_TRUE(c.invoke(err, chain.Context(handler)));
    ASSERT_TRUE(handler->WaitForCalls(1));

    const auto request = Service().LastRequest();
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->method, c.method);
    EXPECT_EQ(request->rawPath, c.rawPath);
    EXPECT_EQ(request->query, c.query);
    // An empty expected body means that nothing at all may be sent, so the raw body is tested
    // instead of a parsed value.
    if (c.body.empty()) {
        EXPECT_TRUE(request->body.empty()) << request->body;
    } else {
        EXPECT_EQ(Json(request->body), Json(c.body)) << request->body;
    }
    const auto call = handler->Calls().at(0);
    EXPECT_EQ(call.byteOverload, c.byteOverload);
    // Even the byte overload carries no bytes for an authority answer; the content travels in the
    // text.
    EXPECT_TRUE(call.bytes.empty());
    EXPECT_EQ(call.status, 200);
    EXPECT_EQ(call.text, c.handedText);
    EXPECT_EQ(call.operation, c.operation);
    EXPECT_TRUE(call.propagate);
    // The continuations write an error value of their own, never the caller's.
    EXPECT_NE(call.err, &err);
    // WaitForCalls returns once the first call is in, so a second one could still follow. Counting
    // only after the release makes the check mean exactly once.
    ASSERT_TRUE(chain.WaitForRelease());
    EXPECT_EQ(handler->CallCount(), 1u);
    EXPECT_FALSE(err.HasError());
}

// A status of 404 must reach the handler with the propagate flag cleared, an HttpError as category
// and one log line at error level.
TEST_P(AuthorityRequestTest, AnErrorStatusIsOneLogLineAndAFailedStep) {
    const auto& c = GetParam();
    Service().Script(c.method, c.rawPath, ScriptedAnswer::Json(404, R"({"msg":"gone"})"));
    auto handler = std::make_shared<RecordingFileHandler>();
    const ContextRelease chain;
    ErrorCode err;

    ASSERT_TRUE(c.invoke(err, chain.Context(handler)));
    ASSERT_TRUE(handler->WaitForCalls(1));

    const auto call = handler->Calls().at(0);
    EXPECT_EQ(call.byteOverload, c.byteOverload);
    EXPECT_EQ(call.status, 404);
    // The body of the error answer, {"msg":"gone"}, must not be handed on as if it were a result.
    EXPECT_EQ(call.text, L"");
    EXPECT_EQ(call.operation, c.operation);
    EXPECT_FALSE(call.propagate);
    // The status error is the call's own; the caller's value stays clear.
    EXPECT_TRUE(std::dynamic_pointer_cast<HttpError>(call.errCategory));
    EXPECT_FALSE(err.HasError());
    // The line is built from the case's logName, for example "ZelWebService::SignModuleUploadUrl -
    // code:404".
    EXPECT_EQ(logging::CountLines(LogLevel::Error, c.logName + L" - code:404"), 1u);
    ASSERT_TRUE(chain.WaitForRelease());
    EXPECT_EQ(handler->CallCount(), 1u);
}

// The connection is dropped without an answer, so the failure comes up as an exception and not as
// a status.
TEST_P(AuthorityRequestTest, NoAnswerIsReportedOnceThroughTheExceptionReport) {
    const auto& c = GetParam();
    Service().Script(c.method, c.rawPath, ScriptedAnswer::Dropped());
    auto handler = std::make_shared<RecordingFileHandler>();
    const ContextRelease chain;
    ErrorCode err;

    ASSERT_TRUE(c.invoke(err, chain.Context(handler)));
    ASSERT_TRUE(handler->WaitForCalls(1));
    ASSERT_TRUE(chain.WaitForRelease());

    // The status is left as nullopt because a dropped connection yields no HTTP status to compare.
    // The release was awaited first, so a second report would already be counted.
    ExpectOneFailedReport(*handler, {std::nullopt, c.operation});
    EXPECT_FALSE(err.HasError());
}

// A handler that is not a file handler gets the same text, status and operation, but through the
// text overload. This holds for cases such as DownloadByBody too, whose byteOverload is true.
TEST_P(AuthorityRequestTest, APlainHandlerGetsTheTextOverload) {
    const auto& c = GetParam();
    Service().Script(c.method, c.rawPath, ScriptedAnswer::Json(200, c.answer));
    auto handler = std::make_shared<RecordingHandler>();
    ErrorCode err;

    ASSERT_TRUE(c.invoke(err, ContextFor(handler)));
    ASSERT_TRUE(handler->WaitForCalls(1));

    const auto call = handler->Calls().at(0);
    EXPECT_FALSE(call.byteOverload);
    EXPECT_EQ(call.status, 200);
    EXPECT_EQ(call.text, c.handedText);
    EXPECT_EQ(call.operation, c.operation);
}

// Each case runs through all four TEST_P bodies above, so a new entry in AuthorityCases needs no
// further test code.
INSTANTIATE_TEST_SUITE_P(Authority, AuthorityRequestTest, ::testing::ValuesIn(AuthorityCases()),
                         [](const auto& info) { return info.param.name; });

class TransferAuthorityTest : public test::ServiceFixture {};

// ----- Refused batch arguments ---------------------------------------------------------------

struct BatchRefusal {
    // Only used as a trace label besides being the argument, and it may be empty.
    std::string datasetId;
    std::vector<std::string> seeds;
    std::wstring message;
};

// Bad arguments are reported synchronously: the handler has been told by the time the call returns
// false, so nothing is waited for here.
TEST_F(TransferAuthorityTest, BatchArgumentsAreRefusedBeforeTheCallReturns) {
    const std::vector<BatchRefusal> cases = {
        {"", {}, L"seeds is empty"},  // the seeds are tested first
        {"ds1", {}, L"seeds is empty"},
        {"", {"d/a.bin"}, L"dataset id is empty"},
    };
    for (const auto& c : cases) {
        // The first two cases log the same message. Without clearing, the second round would count
        // two lines and fail the check for one.
        logging::ClearCapture();
        auto handler = std::make_shared<RecordingHandler>();
        auto context = ContextFor(handler);
        ErrorCode err;

        EXPECT_FALSE(
            ZelWebService::AcquireBatchDownloadAuthorityAsync(err, c.datasetId, c.seeds, context));

        // Told before the call returned, with the caller's own error value.
        SCOPED_TRACE(c.datasetId);
        const auto call =
            ExpectOneFailedReport(*handler, {400, "AcquireBatchDownloadAuthority", c.message});
        ASSERT_TRUE(call);
        // The reverse of the asynchronous failures: no continuation is involved, so the handler
        // sees the address of the caller's own error value.
        EXPECT_EQ(call->err, &err);
        EXPECT_EQ(err.GetValue(), ErrorValue::FAILED);
        const auto category = err.GetCategory();
        ASSERT_TRUE(std::dynamic_pointer_cast<GenericError>(category));
        EXPECT_EQ(category->GetName(), L"GenericError");
        EXPECT_EQ(category->GetErrorMessage(), c.message);
        EXPECT_EQ(logging::CountLines(
                      LogLevel::Error,
                      L"[ZelWebService::AcquireBatchDownloadAuthorityAsync] " + c.message),
                  1u);
    }
    // Counted after all cases, so it shows that none of the refusals sent a request.
    EXPECT_EQ(Service().RequestCount(), 0u);
}

TEST_F(TransferAuthorityTest, ARefusalWithoutAHandlerLeavesTheErrorValueAlone) {
    auto context = std::make_shared<ZelCallbackContext>();
    // Set explicitly so that the check after the call can show that a refusal with no handler to
    // tell does not clear it.
    context->propagate = true;
    ErrorCode err;

    EXPECT_FALSE(ZelWebService::AcquireBatchDownloadAuthorityAsync(err, "ds1", {}, context));
    EXPECT_EQ(err.GetValue(), ErrorValue::FAILED);
    EXPECT_TRUE(context->propagate);
    // A null context is accepted as well: the call still returns false and sends nothing.
    EXPECT_FALSE(ZelWebService::AcquireBatchDownloadAuthorityAsync(err, "ds1", {}, nullptr));
    EXPECT_EQ(Service().RequestCount(), 0u);
}

// ----- Answers of status 200 without what the step needs ------------------------------------

TEST_F(TransferAuthorityTest, AFileIdAnswerWithoutADataObjectHandsOnAnEmptyText) {
    // Three ways to lack the object: "data" is a string, "data" is missing, and the top level is
    // an array. All of them must give an empty text, not an exception.
    for (const std::string answer : {R"({"code":10000,"data":"x"})", R"({"code":10000})", "[]"}) {
        // Scripted anew in each round, since the endpoint stays the same while the answer changes.
        Service().Script("POST", "/project/file/doc/f1/download/url",
                         ScriptedAnswer::Json(200, answer));
        auto handler = std::make_shared<RecordingFileHandler>();
        ErrorCode err;

        ASSERT_TRUE(
            ZelWebService::AcquireDownloadAuthorityAsync(err, L"f1", 3, ContextFor(handler)));
        ASSERT_TRUE(handler->WaitForCalls(1)) << answer;

        const auto call = handler->Calls().at(0);
        EXPECT_EQ(call.status, 200) << answer;
        EXPECT_EQ(call.text, L"") << answer;
        EXPECT_TRUE(call.propagate) << answer;  // the handler decides; the step did not fail
    }
}

// The service answers 200, but the body cannot be parsed. The handler is told of a failure with
// status 500, not the 200 that came over the wire.
TEST_F(TransferAuthorityTest, AnAnswerThatIsNotJsonIsAFailedStepReportedOnce) {
    Service().Script("PUT", "/project/file/new", ScriptedAnswer::Text(200, "<html>busy</html>"));
    auto handler = std::make_shared<RecordingHandler>();
    const ContextRelease chain;
    ErrorCode err;

    ASSERT_TRUE(ZelWebService::AcquireUploadAuthorityAsync(err, L"a.rvt", L"p/a.rvt",
                                                           chain.Context(handler)));
    ASSERT_TRUE(handler->WaitForCalls(1));
    ASSERT_TRUE(chain.WaitForRelease());

    ExpectOneFailedReport(*handler, {500, "AcquireUploadAuthority"});
    EXPECT_FALSE(err.HasError());
}

// ----- Contexts, handlers and the values they are given --------------------------------------

TEST_F(TransferAuthorityTest, AContextWithoutAHandlerKeepsItsFlag) {
    // An error status is used because it leaves a log line, the one sign of progress the test can
    // observe without a handler.
    Service().Script("POST", "/project/file/read", ScriptedAnswer::Json(404, "{}"));
    const ContextRelease chain;
    ErrorCode err;

    EXPECT_TRUE(ZelWebService::AcquireDownloadAuthorityAsync(err, L"{}", chain.Context(nullptr)));
    // There is no handler to wait on, so the logged status marks the point where the answer has
    // been processed.
    ASSERT_TRUE(logging::WaitForLine(
        [](const logging::LogRecord& line) {
            return line.message == L"ZelWebService::AcquireDownloadAuthorityAsync - code:404";
        },
        std::chrono::seconds(20)));
    ASSERT_TRUE(chain.WaitForRelease());
    // The handler tests above see the flag cleared on a 404. With nobody to tell, it is still set
    // when the context is released.
    EXPECT_TRUE(chain.PropagateAtRelease());
}

// A throw from the handler must not be taken for a failed request and reported to the same handler
// a second time.
TEST_F(TransferAuthorityTest, AHandlerThatThrowsIsToldOnceAndTheThrowIsLogged) {
    Service().Script("PUT", "/project/file/new", ScriptedAnswer::Json(200, kFileUrlAnswer));
    Service().Script("GET", "/project/file/doc/upload/url/with/filename",
                     ScriptedAnswer::Text(404, "gone"));
    // The first call is answered with 200 and the second with 404, so the handler throws once on
    // the success path and once on the error path.
    const std::function<bool(ErrorCode&, const std::shared_ptr<ZelCallbackContext>&)> calls[] = {
        [](ErrorCode& err, const std::shared_ptr<ZelCallbackContext>& context) {
            return ZelWebService::AcquireUploadAuthorityAsync(err, L"a", L"p/a", context);
        },
        [](ErrorCode& err, const std::shared_ptr<ZelCallbackContext>& context) {
            return ZelWebService::AcquireUploadAuthorityAsync(err, L"a", L"p/a", L"f", context);
        },
    };
    for (const auto& call : calls) {
        // Otherwise the line logged in the first round would satisfy the wait in the second round
        // at once.
        logging::ClearCapture();
        auto handler = std::make_shared<RecordingHandler>();
        const ContextRelease chain;
        // Installed before the request starts, so the very first call already throws.
        handler->OnCall([] { throw std::runtime_error("handler broke"); });
        ErrorCode err;

        ASSERT_TRUE(call(err, chain.Context(handler)));

        ASSERT_TRUE(handler->WaitForCalls(1));
        // The log line is written after the handler has thrown, so WaitForCalls alone does not
        // guarantee that it is there yet.
        ASSERT_TRUE(logging::WaitForLine(
            [](const logging::LogRecord& line) {
                return line.message.find(L"handler failed: handler broke") != std::wstring::npos;
            },
            std::chrono::seconds(10)));
        ASSERT_TRUE(chain.WaitForRelease());
        EXPECT_EQ(handler->CallCount(), 1u);
    }
}

// One caller value is passed to six requests. If the continuations wrote to it, the calls could
// overwrite each other's message.
TEST_F(TransferAuthorityTest, CallsSideBySideWriteErrorValuesOfTheirOwn) {
    constexpr int kCalls = 6;
    std::vector<std::shared_ptr<RecordingHandler>> handlers;
    ErrorCode err;
    for (int i = 0; i < kCalls; ++i) {
        const auto id = std::to_string(i);
        // The id appears in both path and answer, so call 3 goes to ds3 and must come back with
        // "refused 3"; a mix-up between calls would show in the message.
        Service().Script("POST", "/project/datasets/ds" + id + "/blockFiles/readSAS",
                         ScriptedAnswer::Text(409, "refused " + id));
        handlers.push_back(std::make_shared<RecordingHandler>());
        ASSERT_TRUE(ZelWebService::AcquireBatchDownloadAuthorityAsync(err, "ds" + id, {"d/a"},
                                                                      ContextFor(handlers.back())));
    }
    // A separate loop, so that all six requests are started before the first is waited for and
    // they can overlap.
    for (int i = 0; i < kCalls; ++i) {
        ASSERT_TRUE(handlers[i]->WaitForCalls(1)) << i;
        const auto call = handlers[i]->Calls().at(0);
        EXPECT_EQ(call.status, 409);
        // For an error status with a plain text body, that body becomes the error message.
        EXPECT_EQ(call.errMessage, L"refused " + std::to_wstring(i));
        EXPECT_NE(call.err, &err);
    }
    EXPECT_FALSE(err.HasError());
}

TEST_F(TransferAuthorityTest, IdentifiersInThePathCannotChangeTheEndpoint) {
    // A prefix is scripted so that a wrongly built path below it would still be answered and show
    // up in the comparison of the target.
    Service().ScriptPrefix("POST", "/project/file/doc/", ScriptedAnswer::Json(200, kDataAnswer));
    auto handler = std::make_shared<RecordingFileHandler>();
    ErrorCode err;

    ASSERT_TRUE(
        ZelWebService::AcquireDownloadAuthorityAsync(err, L"../x?y", 7, ContextFor(handler)));
    ASSERT_TRUE(handler->WaitForCalls(1));

    // The slash and the question mark are escaped, so "../x?y" stays a single path segment and
    // cannot start a query. The dots stay as they are, which does no harm while the slash after
    // them is %2F. The real query begins at version=7.
    EXPECT_EQ(Service().LastRequest()->target,
              "/project/file/doc/..%2Fx%3Fy/download/url?version=7");
}

// ----- Set-up failures -----------------------------------------------------------------------

TEST_F(TransferAuthorityTest, ASetUpThatThrowsIsAFailedStep) {
    const ZelWebService::AsyncOperation operation{"GetFile", L"ZelWebService::GetFileAsync",
                                                  ZelWebService::HandlerOverload::Bytes,
                                                  std::nullopt};
    struct Case {
        std::function<void()> thrower;
        int status;
        std::wstring text;
    };
    // A std::exception keeps its message and gets 5555; anything else, such as a thrown int, gets
    // 5556 and a fixed text. Addresses in the message are masked by length: the path "s" becomes
    // <1 chars> and "secret1" becomes <7 chars>.
    const std::vector<Case> cases = {
        {[] { throw std::runtime_error("bad http://h/s?sig=secret1 here"); }, 5555,
         L"bad http://h/<1 chars>?sig=<7 chars> here"},
        {[] { throw 42; }, 5556, L"unknown exception"},
    };
    for (const auto& c : cases) {
        auto handler = std::make_shared<RecordingFileHandler>();
        auto context = ContextFor(handler);
        ErrorCode err;

        // The return true is not reached in these cases; it only gives the function its bool
        // result.
        EXPECT_FALSE(ZelWebService::RunAsyncCall(operation, err, context, [&] {
            c.thrower();
            return true;
        }));

        // Unlike the refused arguments above, which give FAILED with a GenericError, a throwing
        // set-up gives HTTP_ERROR with an HttpError.
        EXPECT_EQ(err.GetValue(), ErrorValue::HTTP_ERROR);
        const auto httpError = std::dynamic_pointer_cast<HttpError>(err.GetCategory());
        ASSERT_TRUE(httpError);
        EXPECT_EQ(httpError->GetName(), L"HttpError");
        EXPECT_EQ(httpError->GetCode(), c.status);
        EXPECT_EQ(httpError->GetErrorMessage(), c.text);
        const auto call = ExpectOneFailedReport(*handler, {c.status, std::nullopt, c.text});
        ASSERT_TRUE(call);
        // Follows from HandlerOverload::Bytes in the operation: the failure report uses the same
        // overload as a result would.
        EXPECT_TRUE(call->byteOverload);
        // The masking has to hold for the log as well as for the error message.
        EXPECT_FALSE(logging::ContainsText(L"secret1"));
    }
}

}  // namespace
}  // namespace zel
