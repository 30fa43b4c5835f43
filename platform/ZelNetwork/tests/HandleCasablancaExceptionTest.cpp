/*
 * Drives http::HandleCasablancaException with finished and failing pplx tasks and checks what it
 * leaves behind. ContextFor builds a context whose propagate flag starts true, and Failed builds a
 * task that ends in a chosen exception. After a failure the error must be filled in, the flag must
 * already be false when the handler runs, and the handler must be called once. A chain that
 * succeeds must leave the handler, the flag and the error untouched.
 */
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Bedrock/Utils.h"
#include "RecordingHandlers.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/HttpRetry.h"
#include "ZelNetwork/ZelWebService.h"

namespace zel::testing_network {
namespace {

namespace ws = ZelWebService;

// The rethrow happens inside the task body, so the exception is stored in the task and comes out
// only when the chain is waited on, not at the call to Failed.
pplx::task<void> Failed(std::exception_ptr failure) {
    return pplx::create_task([failure] { std::rethrow_exception(failure); });
}

// The handler may be null, which one test uses on purpose. propagate is set to true so that a
// false seen later can only come from the code under test.
std::shared_ptr<ZelCallbackContext> ContextFor(std::shared_ptr<IZelCallback> handler) {
    auto ctx = std::make_shared<ZelCallbackContext>();
    ctx->handler = std::move(handler);
    ctx->propagate = true;
    return ctx;
}

class ThrowingHandler : public IZelCallback {
public:
    void on_complete(int, const std::wstring&, const std::string&,
                     std::shared_ptr<ZelCallbackContext>, ErrorCode&) override {
        // Counted before the throw; otherwise the test could not tell a contained exception from a
        // handler that was never called.
        ++calls;
        throw std::runtime_error("promise already satisfied");
    }
    int calls = 0;
};

TEST(HandleCasablancaExceptionTest, SuccessfulChainReportsNothing) {
    auto handler = std::make_shared<RecordingTextHandler>();
    auto ctx = ContextFor(handler);
    ErrorCode err;
    http::HandleCasablancaException(pplx::task_from_result(), ctx, "GetFile", err);
    EXPECT_TRUE(handler->log.Calls().empty());
    EXPECT_TRUE(ctx->propagate);
    // A fresh ErrorCode has no category, so null here means that no error was written.
    EXPECT_EQ(err.GetCategory(), nullptr);
}

// status is what the handler receives, while errorName and code belong to the HttpError behind the
// ErrorCode. An empty text means that the exact wording is not compared.
struct FailureCase {
    const char* name;
    std::exception_ptr failure;
    int status;
    std::wstring errorName;
    int code;
    std::wstring text;
};

TEST(HandleCasablancaExceptionTest, FailedChainIsReportedThroughTheTextOverload) {
    // An http_exception made from 111 carries that system error and gives 503 with code 111; one
    // made from a message alone has none and gives 500 with code 0. The runtime_error loses its
    // trailing line break, and the thrown int, which is no std::exception, gets 5556 and a fixed
    // text.
    const std::vector<FailureCase> cases = {
        {"no answer", std::make_exception_ptr(web::http::http_exception(111)), 503,
         L"connection error", 111, L""},
        {"refused content type",
         std::make_exception_ptr(web::http::http_exception("Incorrect Content-Type")), 500,
         L"generic exception", 0, L"Incorrect Content-Type"},
        {"standard exception", std::make_exception_ptr(std::runtime_error("bad json\r\n")), 500,
         L"generic exception", 5555, L"bad json"},
        {"anything else", std::make_exception_ptr(42), 500, L"unknown exception", 5556,
         L"unknown exception"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A file handler: the report still takes the text overload.
        auto handler = std::make_shared<RecordingFileHandler>();
        auto ctx = ContextFor(handler);
        ErrorCode err;
        http::HandleCasablancaException(Failed(c.failure), ctx, "GetFile", err);

        const auto calls = handler->log.Calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].status, c.status);
        EXPECT_FALSE(calls[0].viaBytes);
        EXPECT_FALSE(calls[0].propagate);
        EXPECT_EQ(calls[0].operation, "GetFile");
        // The value is the same for each kind of failure; the cause can be told only from the
        // HttpError held as the category.
        EXPECT_EQ(err.GetValue(), ws::kTransportFailure);
        const auto error = std::dynamic_pointer_cast<HttpError>(err.GetCategory());
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->GetName(), c.errorName);
        EXPECT_EQ(error->GetCode(), c.code);
        // The message for a bare system error number comes from the platform, so that row is held
        // only to the two checks below.
        if (!c.text.empty()) {
            EXPECT_EQ(calls[0].text, c.text);
        }
        EXPECT_FALSE(calls[0].text.empty());
        EXPECT_EQ(calls[0].text, err.GetErrorMessage());
    }
}

TEST(HandleCasablancaExceptionTest, WithoutHandlerOnlyTheErrorAndFlagChange) {
    auto ctx = ContextFor(nullptr);
    ErrorCode err;
    http::HandleCasablancaException(Failed(std::make_exception_ptr(std::runtime_error("x"))), ctx,
                                    "PutFile", err);
    EXPECT_FALSE(ctx->propagate);
    EXPECT_EQ(err.GetErrorMessage(), L"x");
}

TEST(HandleCasablancaExceptionTest, HandlerExceptionIsContained) {
    auto handler = std::make_shared<ThrowingHandler>();
    auto ctx = ContextFor(handler);
    ErrorCode err;
    EXPECT_NO_THROW(http::HandleCasablancaException(
        Failed(std::make_exception_ptr(std::runtime_error("x"))), ctx, "PutFile", err));
    EXPECT_EQ(handler->calls, 1);
}

TEST(HandleCasablancaExceptionTest, ReportsNoErrorLine) {
    // These tests share the log capture, so it is emptied first; an Error line left by an earlier
    // test would fail this one.
    logging::ClearCapture();
    auto handler = std::make_shared<RecordingTextHandler>();
    ErrorCode err;
    http::HandleCasablancaException(Failed(std::make_exception_ptr(std::runtime_error("x"))),
                                    ContextFor(handler), "PutFile", err);
    for (const auto& line : logging::CapturedLines()) {
        EXPECT_NE(line.level, logging::LogLevel::Error) << utils::toString(line.message);
    }
}

}  // namespace
}  // namespace zel::testing_network
