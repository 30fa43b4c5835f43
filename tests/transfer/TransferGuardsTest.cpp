// What keeps a transfer's future from hanging and an exception from ending the process: the
// ready default result of a transfer that cannot be launched, the catch-all of every transfer
// worker, and that of the template download worker.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>

#include "Bedrock/ErrorCode.h"
#include "ErrorValue.h"
#include "PromiseData.h"
#include "ZelLogging/Testing.h"
#include "transfer/TemplateManager.h"
#include "transfer/TransferLaunch.h"
#include "transfer/TwoStepHandler.h"
#include "transfer/UploadFileHandler.h"

namespace zel {
namespace {

using std::chrono_literals::operator""s;

// A failure of each kind: a std::exception, and something that is none.
struct Thrown {
    // Shown by SCOPED_TRACE, so a failed check tells which kind of exception was at work.
    const char* name;
    std::function<void()> raise;
    std::wstring text;  // what the result or error reports
    int frameCode;      // the HttpError code the API frame gives it
};

// A std::exception reports its what() text. A thrown int has none, so a fixed text stands in for
// it, and the code 5556 instead of 5555 tells the two apart.
const Thrown kThrown[] = {
    {"std::exception", [] { throw std::runtime_error("disk gone"); }, L"disk gone", 5555},
    {"anything else", [] { throw 42; }, L"unknown exception", 5556},
};

// A copy constructor takes no further arguments, so the failure to raise is handed over through
// this global. It must point to a row before a FailsToCopy is copied.
const Thrown* g_copyFailure = nullptr;

// An argument whose copy into the worker's thread fails the way g_copyFailure says.
struct FailsToCopy {
    FailsToCopy() = default;
    // Declaring this constructor also suppresses the implicit move constructor, so an attempt to
    // move the argument ends up here and throws as well.
    FailsToCopy(const FailsToCopy&) { g_copyFailure->raise(); }
};

// Call it once for each future, since get() leaves the future without a result.
PromiseData ReadyResult(std::future<PromiseData>& future) {
    EXPECT_EQ(future.wait_for(5s), std::future_status::ready);
    return future.get();
}

// The copy of the argument throws inside LaunchTransfer, before the worker starts. The caller then
// gets a result with code -1 and an empty message, while the reason goes into its ErrorCode: for
// the runtime_error, code 5555 and "disk gone".
TEST(TransferLaunchTest, ATransferThatCannotBeLaunchedGivesAReadyDefaultResult) {
    for (const Thrown& thrown : kThrown) {
        SCOPED_TRACE(thrown.name);
        g_copyFailure = &thrown;
        logging::ClearCapture();
        // Set only by the worker, so it tells a failed launch from a worker that ran and reported
        // an error.
        bool workerRan = false;
        ErrorCode err;
        const FailsToCopy argument;
        auto future = transfer::LaunchTransfer(
            ZEL_API_SITE("zel::HttpClient::uploadFile"), err,
            [&workerRan](FailsToCopy, std::promise<PromiseData> promise) {
                workerRan = true;
                promise.set_value(PromiseData(true, 200, L"ran"));
            },
            argument);
        // Ready at once, never a future that waits forever or throws broken_promise.
        EXPECT_EQ(future.wait_for(0s), std::future_status::ready);
        const PromiseData result = future.get();
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.code, -1);
        EXPECT_TRUE(result.message.empty());
        EXPECT_FALSE(workerRan);
        EXPECT_EQ(err.GetValue(), ErrorValue::HTTP_ERROR);
        // The code belongs to HttpError and not to the general category, hence the cast; it gives
        // null for another type, which the next check catches before the pointer is used.
        const auto error = std::dynamic_pointer_cast<HttpError>(err.GetCategory());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->GetCode(), thrown.frameCode);
        EXPECT_EQ(err.GetErrorMessage(), thrown.text);
    }
    g_copyFailure = nullptr;
}

// Here the worker has started, so the text of the exception goes into the result itself, next to
// the code -1, and into the log after a fixed prefix.
TEST(TransferWorkerTest, WhateverTheWorkerThrowsFulfilsTheFutureWithMinusOne) {
    for (const Thrown& thrown : kThrown) {
        SCOPED_TRACE(thrown.name);
        logging::ClearCapture();
        std::promise<PromiseData> promise;
        // The future has to be taken before the promise is moved into the worker.
        auto future = promise.get_future();
        transfer::RunWorker<transfer::UploadFileHandler>(
            std::move(promise),
            [&](const std::shared_ptr<transfer::UploadFileHandler>&) { thrown.raise(); });
        const PromiseData result = ReadyResult(future);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.code, -1);
        EXPECT_EQ(result.message, thrown.text);
        EXPECT_TRUE(logging::ContainsText(L"stopped by an exception: " + thrown.text));
    }
}

// This worker turns an exception into 400, the code it also gives to an ordinary refusal, and not
// into the -1 of the transfer workers.
TEST(TemplateDownloadWorkerTest, WhateverTheDownloadThrowsIsALoggedRefusal) {
    for (const Thrown& thrown : kThrown) {
        SCOPED_TRACE(thrown.name);
        logging::ClearCapture();
        std::promise<PromiseData> promise;
        auto future = promise.get_future();
        // The return type is spelled out because it cannot be deduced from a braced list.
        RunTemplateDownloadWorker(std::move(promise), [&]() -> TemplateDownloadOutcome {
            thrown.raise();
            return {true, L"/never", false};
        });
        const PromiseData result = ReadyResult(future);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.code, 400);
        EXPECT_EQ(result.message, thrown.text);
        // Exactly one error line: the capture is cleared in each round, so lines from the previous
        // exception are not counted.
        EXPECT_EQ(logging::CountLines(logging::LogLevel::Error, thrown.text), 1u);
    }
}

TEST(TemplateDownloadWorkerTest, AnOutcomeIsReportedAsItCame) {
    // The code follows from the success flag, 200 or 400. The last field of the outcome decides
    // about the log: the second and third rows both fail with 400, but only the third, where it is
    // true, leaves an error line.
    const struct {
        TemplateDownloadOutcome outcome;
        int code;
        size_t logged;
    } cases[] = {
        {{true, L"/templates/t-1.rte", false}, 200, 0},
        {{false, L"工作单元没有配置样本。", false}, 400, 0},
        {{false, L"样板文件的uri为空", true}, 400, 1},
    };
    for (const auto& item : cases) {
        logging::ClearCapture();
        std::promise<PromiseData> promise;
        auto future = promise.get_future();
        RunTemplateDownloadWorker(std::move(promise), [&] { return item.outcome; });
        const PromiseData result = ReadyResult(future);
        EXPECT_EQ(result.success, item.outcome.success);
        EXPECT_EQ(result.code, item.code);
        EXPECT_EQ(result.message, item.outcome.text);
        EXPECT_EQ(logging::CountLines(logging::LogLevel::Error, item.outcome.text), item.logged);
    }
}

}  // namespace
}  // namespace zel
