/*
 * Checks the handler that stands between an asynchronous step and its original handler and runs
 * the step again after a passing failure. RunWrapped puts it into the context, the step completes
 * through ctx->handler, and the retry handler either schedules another run or restores the
 * original handler and forwards the completion. The first tests use a FakeStep that answers at
 * once; the later ones send real requests to the scripted service. A completion that needs no
 * retry arrives before execute returns, while retried ones arrive on another thread, so those
 * tests wait for the log.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "NetworkTestFixture.h"
#include "RecordingHandlers.h"
#include "ZelNetwork/HttpRetry.h"
#include "ZelNetwork/Testing.h"
#include "ZelNetwork/ZelWebService.h"

namespace zel::testing_network {
namespace {

using test::ScriptedAnswer;
namespace ws = ZelWebService;

// A step that answers at once with the next of its statuses, writing the propagate flag as the
// library's response continuations do (cleared on failure, kept otherwise).
class FakeStep {
public:
    // Needs at least one status, since Answer computes size() - 1 to find the last.
    explicit FakeStep(std::vector<int> statuses) : m_statuses(std::move(statuses)) {}

    void Answer(const std::shared_ptr<ZelCallbackContext>& ctx, ErrorCode& err, bool viaBytes) {
        // Counts from zero, so the text "answer 3" belongs to the fourth run.
        const std::size_t attempt = m_attempts++;
        // Once the list is used up the last status repeats: {503} fails on every run, {503, 502,
        // 200} succeeds from the third on.
        const int status = m_statuses[std::min(attempt, m_statuses.size() - 1)];
        if (status != 200) {
            // The flag is only ever cleared here. If a later run succeeds, it is true again only
            // because the retry handler has restored it.
            ctx->propagate = false;
        }
        const std::wstring text = L"answer " + std::to_wstring(attempt);
        // The local copy keeps the handler alive during the call, because forwarding puts the
        // original back into the context and so drops the context's reference to the retry
        // handler.
        auto handler = ctx->handler;
        if (viaBytes) {
            // The cast result is used directly, so viaBytes requires a handler with the byte
            // overload. The retry handler has it even when it wraps a text-only original.
            std::dynamic_pointer_cast<IZelFileCallback>(handler)->on_complete(
                status, text, std::vector<unsigned char>{1, 2, 3}, "GetFile", ctx, err);
        } else {
            handler->on_complete(status, text, "AcquireUploadAuthority", ctx, err);
        }
    }

    std::size_t Attempts() const { return m_attempts; }

private:
    const std::vector<int> m_statuses;
    // Atomic because retries run the step on another thread while the test reads the count.
    std::atomic<std::size_t> m_attempts{0};
};

// Wraps one step as the library's transfer code does: the retry handler takes the context's
// place as handler and the bound step holds the context.
std::weak_ptr<http::GenericRetryHandler> RunWrapped(const std::shared_ptr<ZelCallbackContext>& ctx,
                                                    ErrorCode& err, std::function<void()> step) {
    auto retry = std::make_shared<http::GenericRetryHandler>();
    // The original handler and flag must be read from the context before the next lines replace
    // the handler; otherwise the retry handler would be given itself as the original.
    retry->setOriginalHandler(ctx->handler);
    retry->setOriginalPropogation(ctx->propagate);
    ctx->handler = retry;
    retry->setFunc(std::move(step));
    // Makes the first run on the calling thread, so a step that answers at once has already
    // completed when this returns.
    retry->execute(ctx, err);
    // Converted to a weak pointer, so the caller can watch the handler's lifetime without
    // prolonging it.
    return retry;
}

class GenericRetryHandlerTest : public NetworkTest {
protected:
    std::shared_ptr<ZelCallbackContext> ContextFor(std::shared_ptr<IZelCallback> handler) {
        auto ctx = std::make_shared<ZelCallbackContext>();
        ctx->handler = std::move(handler);
        // Starts as true, so a flag that was cleared and not restored is visible at the end.
        ctx->propagate = true;
        return ctx;
    }

    // Steps refer to this member from other threads, so a test has to wait for the final
    // completion before the fixture goes away.
    ErrorCode err;
};

TEST_F(GenericRetryHandlerTest, PassingFailuresAreRetriedWithFlagAndHandlerRestored) {
    // The limit counts retries and not runs: three retries after the first run allow four runs,
    // just enough to reach the 200.
    ZelNetworkControl::SetRetryLimitation(3);
    auto original = std::make_shared<RecordingTextHandler>();
    auto ctx = ContextFor(original);
    auto step = std::make_shared<FakeStep>(std::vector<int>{503, 502, 504, 200});
    RunWrapped(ctx, err, [step, ctx, this] { step->Answer(ctx, err, false); });

    // The last completion comes from a retry, so it has to be waited for before the calls are
    // read.
    ASSERT_TRUE(original->log.WaitFor(1));
    const auto calls = original->log.Calls();
    // The three failures must not reach the original handler.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].status, 200);
    EXPECT_EQ(calls[0].text, L"answer 3");
    EXPECT_EQ(calls[0].operation, "AcquireUploadAuthority");
    // Each retry set the flag back, so the successful step still tells the handler to go on.
    EXPECT_TRUE(calls[0].propagate);
    // The original is back in the context before it is called, so a handler that looks at
    // ctx->handler finds itself and not the wrapper.
    EXPECT_EQ(calls[0].handlerDuringCall, original.get());
    EXPECT_EQ(step->Attempts(), 4u);
    EXPECT_EQ(ZelNetworkControl::GenericRetryCount(), 3u);
    EXPECT_EQ(ctx->handler, original);
}

// Records the delays handed to the sleeper, which runs on ZelNetwork's timer thread and owns
// the recorder: a retry still due after a failed test finds it alive.
class DelayRecorder {
public:
    static ZelNetworkControl::Sleeper SleeperFor(const std::shared_ptr<DelayRecorder>& recorder) {
        // Only records the delay and returns at once, so the test checks the intervals without
        // spending that time.
        return [recorder](std::chrono::milliseconds delay) {
            std::lock_guard<std::mutex> lock(recorder->m_mutex);
            recorder->m_delays.push_back(delay);
        };
    }

    std::vector<std::chrono::milliseconds> Delays() const {
        // The copy is made under the lock because the sleeper may be adding to the list on its own
        // thread.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_delays;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::chrono::milliseconds> m_delays;
};

TEST_F(GenericRetryHandlerTest, EachRetryWaitsTheRetryInterval) {
    ZelNetworkControl::SetRetryLimitation(3);
    // The interval is in seconds, as the expected delays below show.
    ZelNetworkControl::SetRetryInterval(2);
    const auto recorder = std::make_shared<DelayRecorder>();
    ZelNetworkControl::SetSleeper(DelayRecorder::SleeperFor(recorder));
    auto original = std::make_shared<RecordingTextHandler>();
    auto ctx = ContextFor(original);
    auto step = std::make_shared<FakeStep>(std::vector<int>{503, 502, 200});
    RunWrapped(ctx, err, [step, ctx, this] { step->Answer(ctx, err, false); });

    ASSERT_TRUE(original->log.WaitFor(1));
    EXPECT_EQ(original->log.Calls().at(0).status, 200);
    EXPECT_EQ(step->Attempts(), 3u);
    // Two failures give two waits of the same length: the delay does not grow from one retry to
    // the next.
    EXPECT_EQ(recorder->Delays(), (std::vector<std::chrono::milliseconds>{
                                      std::chrono::seconds(2), std::chrono::seconds(2)}));
}

TEST_F(GenericRetryHandlerTest, ExhaustedRetriesForwardTheLastFailure) {
    ZelNetworkControl::SetRetryLimitation(2);
    auto original = std::make_shared<RecordingTextHandler>();
    auto ctx = ContextFor(original);
    auto step = std::make_shared<FakeStep>(std::vector<int>{503});
    RunWrapped(ctx, err, [step, ctx, this] { step->Answer(ctx, err, false); });

    ASSERT_TRUE(original->log.WaitFor(1));
    const auto calls = original->log.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].status, 503);
    // The runs answer with 0, 1 and 2, and the limit of two ends it there, so the text proves that
    // the last failure is forwarded and not the first.
    EXPECT_EQ(calls[0].text, L"answer 2");
    // The last failure cleared the flag and no further retry restored it, so the original handler
    // sees that it should not go on.
    EXPECT_FALSE(calls[0].propagate);
    EXPECT_EQ(step->Attempts(), 3u);
}

TEST_F(GenericRetryHandlerTest, OtherStatusesAreForwardedAtOnce) {
    ZelNetworkControl::SetRetryLimitation(3);
    // Only 502, 503 and 504 are retried in these tests. A 408 or 500 is passed on like a success,
    // although both are errors.
    for (int status : {200, 400, 404, 408, 500, 5555}) {
        SCOPED_TRACE(status);
        auto original = std::make_shared<RecordingTextHandler>();
        auto ctx = ContextFor(original);
        // The second status is there to expose a wrong retry, which would end in a 200 after two
        // attempts.
        auto step = std::make_shared<FakeStep>(std::vector<int>{status, 200});
        RunWrapped(ctx, err, [step, ctx, this] { step->Answer(ctx, err, false); });
        // No retry: the completion was forwarded inside execute.
        const auto calls = original->log.Calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].status, status);
        EXPECT_EQ(calls[0].propagate, status == 200);
        EXPECT_EQ(step->Attempts(), 1u);
    }
    // Checked after the loop, so it covers all six statuses together.
    EXPECT_EQ(ZelNetworkControl::GenericRetryCount(), 0u);
}

TEST_F(GenericRetryHandlerTest, ByteCompletionsKeepTheirOverload) {
    auto fileHandler = std::make_shared<RecordingFileHandler>();
    auto ctx = ContextFor(fileHandler);
    auto step = std::make_shared<FakeStep>(std::vector<int>{200});
    // The final true makes the step complete through the byte overload, and the 200 is forwarded
    // without a retry, so no wait is needed.
    RunWrapped(ctx, err, [step, ctx, this] { step->Answer(ctx, err, true); });
    auto calls = fileHandler->log.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].viaBytes);
    EXPECT_EQ(calls[0].bytes, (std::vector<unsigned char>{1, 2, 3}));
    EXPECT_EQ(calls[0].operation, "GetFile");

    // An original without the byte overload gets the text one.
    auto textHandler = std::make_shared<RecordingTextHandler>();
    auto textCtx = ContextFor(textHandler);
    auto textStep = std::make_shared<FakeStep>(std::vector<int>{200});
    RunWrapped(textCtx, err, [textStep, textCtx, this] { textStep->Answer(textCtx, err, true); });
    calls = textHandler->log.Calls();
    ASSERT_EQ(calls.size(), 1u);
    // The bytes are dropped and status and text still arrive, so a text-only handler can be used
    // for a step that yields a file.
    EXPECT_FALSE(calls[0].viaBytes);
    EXPECT_EQ(calls[0].status, 200);
}

TEST_F(GenericRetryHandlerTest, StepThatThrowsIsReportedAsAFailedStep) {
    auto original = std::make_shared<RecordingTextHandler>();
    auto ctx = ContextFor(original);
    // The exception leaves the step inside execute. It must be caught there and turned into a
    // completion, since nobody else would tell the original handler that the step has ended.
    RunWrapped(ctx, err, [] { throw std::invalid_argument("bad path"); });
    const auto calls = original->log.Calls();
    ASSERT_EQ(calls.size(), 1u);
    // As 500 is not a retried status, the failure is forwarded at once, without a second run.
    EXPECT_EQ(calls[0].status, 500);
    EXPECT_EQ(calls[0].text, L"bad path");
    EXPECT_FALSE(calls[0].propagate);
    // The error value is filled in along with the completion, although the step itself never
    // touched it.
    EXPECT_EQ(err.GetValue(), ws::kTransportFailure);
    EXPECT_EQ(err.GetErrorMessage(), L"bad path");
}

TEST_F(GenericRetryHandlerTest, IsReleasedOnceItHasForwarded) {
    auto original = std::make_shared<RecordingTextHandler>();
    auto ctx = ContextFor(original);
    auto step = std::make_shared<FakeStep>(std::vector<int>{404});
    // The lambda is moved into the handler and holds the context, which in turn holds the handler.
    // Unless forwarding breaks this ring, none of the three is released.
    const auto retry = RunWrapped(ctx, err, [step, ctx, this] { step->Answer(ctx, err, false); });
    ASSERT_EQ(original->log.Calls().size(), 1u);
    // The context no longer holds it, so the context -> handler -> step -> context cycle is gone.
    EXPECT_TRUE(retry.expired());
}

// Against the scripted service, with the response and exception continuations the library
// attaches to every asynchronous request.
class GenericRetryHandlerServiceTest : public GenericRetryHandlerTest {
protected:
    // Returns a step that starts a request and comes back at once; the outcome arrives later
    // through ctx->handler. Each run builds its own client and request.
    std::function<void()> AsyncGet(const std::shared_ptr<ZelCallbackContext>& ctx) {
        return [this, ctx] {
            auto client = ws::CreateClient(BaseUrl());
            auto request =
                ws::CreateRequest(web::http::methods::GET, L"/file/url", web::json::value::null());
            ws::LogRequest(client, request);
            // A plain pointer to the fixture's error value, copied into both continuations, so the
            // fixture has to outlive the chain.
            ErrorCode* target = &err;
            client->request(*request)
                .then([ctx, request, target](pplx::task<web::http::http_response> task) {
                    // Rethrows if the exchange brought no answer. The rest of this continuation is
                    // then skipped and the exception moves on to the next one.
                    auto response = task.get();
                    ws::LogResponse(response, request, *target);
                    const int status = response.status_code();
                    // Read afresh for each run, so a success passes on the value that the retry
                    // handler restored, and a failure turns it into false.
                    bool flag = ctx->propagate;
                    std::wstring text;
                    if (status == 200) {
                        text = utils::toWstring(response.extract_json().get().serialize());
                    } else {
                        flag = false;
                    }
                    ctx->propagate = flag;
                    // The handler is looked up at this moment, which is how the completion reaches
                    // the retry handler and not the original.
                    ctx->handler->on_complete(status, text, "AcquireUploadAuthority", ctx, *target);
                })
                .then([ctx, target](pplx::task<void> finished) {
                    // Takes a task and not a value, so it runs after success as well as failure.
                    // It reports only a pending exception; otherwise the handler would be called
                    // twice.
                    http::HandleCasablancaException(finished, ctx, "AcquireUploadAuthority",
                                                    *target);
                });
        };
    }
};

TEST_F(GenericRetryHandlerServiceTest, DroppedThenBusyThenAnsweredReachesTheHandlerOnce) {
    ZelNetworkControl::SetRetryLimitation(3);
    // Dropped first, on a fresh connection: the REST SDK itself re-sends a request only when a
    // reused keep-alive connection fails.
    service.Script("GET", "/project/file/url",
                   {ScriptedAnswer::Dropped(), ScriptedAnswer::Text(503, "busy"),
                    ScriptedAnswer::Json(200, R"({"url":"u"})")});
    auto original = std::make_shared<RecordingTextHandler>();
    auto ctx = ContextFor(original);
    // The first run only starts the request, so this returns before there is an outcome.
    RunWrapped(ctx, err, AsyncGet(ctx));

    ASSERT_TRUE(original->log.WaitFor(1));
    const auto calls = original->log.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].status, 200);
    EXPECT_EQ(calls[0].text, LR"({"url":"u"})");
    EXPECT_TRUE(calls[0].propagate);
    // One request for each scripted answer: the dropped one, the 503 and the 200. Two of them are
    // retries, within the limit of three.
    EXPECT_EQ(service.RequestCount(), 3u);
    EXPECT_EQ(ZelNetworkControl::GenericRetryCount(), 2u);
}

TEST_F(GenericRetryHandlerServiceTest, NoAnswerAtAllEndsWithATransportReport) {
    ZelNetworkControl::SetRetryLimitation(1);
    service.Script("GET", "/project/file/url", ScriptedAnswer::Dropped());
    auto original = std::make_shared<RecordingTextHandler>();
    auto ctx = ContextFor(original);
    RunWrapped(ctx, err, AsyncGet(ctx));

    ASSERT_TRUE(original->log.WaitFor(1));
    const auto calls = original->log.Calls();
    ASSERT_EQ(calls.size(), 1u);
    // A request without an answer is reported as 503, which makes it retryable in the same way as
    // a busy service. The limit of one retry then gives two requests.
    EXPECT_EQ(calls[0].status, 503);
    EXPECT_FALSE(calls[0].propagate);
    EXPECT_EQ(service.RequestCount(), 2u);
    const auto error = std::dynamic_pointer_cast<HttpError>(err.GetCategory());
    ASSERT_NE(error, nullptr);
    // The status alone looks like a real 503 answer; the name of the error shows that no answer
    // came.
    EXPECT_EQ(error->GetName(), L"connection error");
}

// A handler that also records the error value it was handed, read while the call lasts.
class ErrorReadingHandler : public IZelCallback {
public:
    void on_complete(int status, const std::wstring& text, const std::string& operation,
                     std::shared_ptr<ZelCallbackContext> ctx, ErrorCode& err) override {
        // Copied inside the call, because the error value may belong to a chain that releases it
        // soon afterwards.
        errorMessage = err.GetErrorMessage();
        log.Add(Record(status, text, {}, operation, ctx, false));
    }

    std::wstring errorMessage;
    CompletionLog log;
};

TEST_F(GenericRetryHandlerServiceTest, ReRunAfterTheChainEndedOwnsItsErrorValue) {
    ZelNetworkControl::SetRetryLimitation(1);
    service.Script("GET", "/project/file/url", ScriptedAnswer::Text(503, "busy"));
    auto original = std::make_shared<ErrorReadingHandler>();
    auto ctx = ContextFor(original);
    // The first run's continuations own their error value, as the library's chains do; the
    // re-run starts only once that chain has let go of it, and then fails while setting up.
    auto chainErr = std::make_shared<std::weak_ptr<ErrorCode>>();
    // Shared, so that copies of the step made when it is stored all count the same runs.
    auto runs = std::make_shared<std::atomic<int>>(0);
    const auto step = [this, ctx, chainErr, runs] {
        // fetch_add returns the old value, so only the first run sees 0 and sends a request; the
        // second goes on to the wait and the throw below.
        if (runs->fetch_add(1) == 0) {
            // Not make_shared: the weak reference below must not keep the storage alive.
            std::shared_ptr<ErrorCode> owned(new ErrorCode());
            *chainErr = owned;
            auto client = ws::CreateClient(BaseUrl());
            auto request =
                ws::CreateRequest(web::http::methods::GET, L"/file/url", web::json::value::null());
            client->request(*request)
                .then([ctx, request, owned](pplx::task<web::http::http_response> task) {
                    auto response = task.get();
                    ws::LogResponse(response, request, *owned);
                    ctx->propagate = false;
                    // The 503 makes the retry handler schedule the second run while this chain
                    // still owns its error value.
                    ctx->handler->on_complete(response.status_code(), L"", "GetFile", ctx, *owned);
                })
                .then([ctx, owned](pplx::task<void> finished) {
                    http::HandleCasablancaException(finished, ctx, "GetFile", *owned);
                });
            // Leaving the block drops the local reference, after which only the two continuations
            // keep the error value alive.
            return;
        }
        // Waits until the first chain has released its error value, at most 500 times 10 ms, or
        // five seconds, so a leaked reference fails the test instead of hanging it.
        for (int i = 0; i < 500 && !chainErr->expired(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The retry handler must report this with an error value that is still alive, since the
        // one passed to it by the first run is gone by now.
        throw std::runtime_error("set-up failed");
    };
    RunWrapped(ctx, err, step);

    ASSERT_TRUE(original->log.WaitFor(1));
    const auto calls = original->log.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(chainErr->expired());
    // The failed set-up is final: 500 is not retried, and the one allowed retry has been used.
    EXPECT_EQ(calls[0].status, 500);
    EXPECT_EQ(calls[0].text, L"set-up failed");
    EXPECT_FALSE(calls[0].propagate);
    // Reading the message back shows that the original was given a live error value describing
    // this failure and not the earlier 503.
    EXPECT_EQ(original->errorMessage, L"set-up failed");
    EXPECT_EQ(runs->load(), 2);
}

}  // namespace
}  // namespace zel::testing_network
