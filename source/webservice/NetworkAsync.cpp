#include "webservice/NetworkAsync.h"

#include <exception>
#include <utility>

#include "Bedrock/Utils.h"
#include "ErrorValue.h"
#include "ZelLogging/ILogManager.h"
#include "ZelLogging/TimeCostingHelper.h"
#include "ZelNetwork/ExceptionError.h"
#include "ZelNetwork/FinishingThread.h"
#include "ZelNetwork/HttpRetry.h"
#include "ZelNetwork/ZelWebService.h"
#include "webservice/RequestCore.h"

namespace zel {
namespace ZelWebService {

namespace rc = core;

namespace {

void LogError(const std::wstring& message) {
    ILogManager::Get()->Error(message);
}

void BeginTiming(const TransferTiming& timing) {
    ILogManager::Get()->Info(L"[ZELSDK]" + timing.beginText);
    TimeCostingHelper::instance()->begin(timing.key);
}

void EndTiming(const TransferTiming& timing) {
    auto* helper = TimeCostingHelper::instance();
    helper->end(timing.key);
    const int64_t milliseconds = helper->getDelta(timing.key).count() / 1000000;
    ILogManager::Get()->Info(L"[ZELSDK]" + timing.endText + L" --- time costing:" +
                             utils::toWstring(milliseconds) + L" ms.");
}

// Calls the handler the context holds, if any, after writing the flag.
void CallHandler(const AsyncOperation& operation,
                 const std::shared_ptr<ZelCallbackContext>& context, const StepOutcome& outcome,
                 ErrorCode& err) {
    if (!context || !context->handler) {
        return;
    }
    // Held here: a handler may put another one into the context while it runs.
    const auto handler = context->handler;
    if (outcome.failed) {
        context->propagate = false;
    }
    if (operation.overload == HandlerOverload::Bytes) {
        if (const auto fileHandler = std::dynamic_pointer_cast<IZelFileCallback>(handler)) {
            fileHandler->on_complete(outcome.status, outcome.text, outcome.bytes, operation.name,
                                     context, err);
            return;
        }
    }
    handler->on_complete(outcome.status, outcome.text, operation.name, context, err);
}

// The handler is told once: what it throws is logged here, never passed down the chain, whose
// failure report would tell it a second time.
void TellHandlerOnce(const AsyncOperation& operation,
                     const std::shared_ptr<ZelCallbackContext>& context, const StepOutcome& outcome,
                     ErrorCode& err) {
    try {
        CallHandler(operation, context, outcome, err);
    } catch (...) {
        LogError(CaughtLine(L"[ZELSDK]" + operation.logName + L" - handler failed"));
    }
}

// Inside the catch clause around the set-up; it fails like the API frame, the code is the
// handler's status.
bool ReportSetUpFailure(const AsyncOperation& operation, ErrorCode& err,
                        const std::shared_ptr<ZelCallbackContext>& context) {
    const auto caught = DescribeCurrentException(HttpExceptionCode::Standard);
    const auto error = MakeExceptionError(caught, kFrameNaming);
    const std::wstring text = error->GetErrorMessage();
    err.Assign(ErrorValue::HTTP_ERROR, error);
    LogError(L"[ZELSDK]" + operation.logName + L" - set-up failed: " + text);
    ReportFailedStep(operation, context, caught.code, text, err);
    return false;
}

// The last continuation: the network library reports a failed chain; nothing leaves it.
void FinishCall(const AsyncOperation& operation, const pplx::task<void>& finished,
                const std::shared_ptr<ZelCallbackContext>& context, ErrorCode& err) {
    try {
        http::HandleCasablancaException(finished, context, operation.name, err);
        return;
    } catch (...) {
        LogError(CaughtLine(L"[ZELSDK]" + operation.logName + L" - failure report failed"));
    }
    // Observed here in any case: an unobserved task exception ends the process.
    try {
        finished.wait();
    } catch (...) {
    }
}

// Runs `next` with the task: at once when it is already done, otherwise on the thread that
// finishes it, without a hand-off. Attached on the task pool only, so a handler it calls never
// runs on the caller's thread.
template <typename T, typename Next>
void WhenDone(const pplx::task<T>& task, Next next) {
    if (task.is_done()) {
        next(task);
    } else {
        task.then(std::move(next), OnFinishingThread());
    }
}

// The outcome to the handler, then the network library's exception report.
void Complete(const AsyncOperation& operation, const pplx::task<StepResult>& outcome,
              const std::shared_ptr<ZelCallbackContext>& context, ErrorCode& err) {
    pplx::task<void> finished = pplx::task_from_result();
    try {
        const StepResult result = outcome.get();
        TellHandlerOnce(operation, context, *result, err);
        if (operation.timing) {
            EndTiming(*operation.timing);
        }
    } catch (...) {
        finished = pplx::task_from_exception<void>(std::current_exception());
    }
    FinishCall(operation, finished, context, err);
}

// The answer logged (its error body captured for an error status), then read by `reader`.
pplx::task<StepResult> ReadAnswer(const pplx::task<web::http::http_response>& answered,
                                  const std::shared_ptr<web::http::http_request>& request,
                                  const std::shared_ptr<ErrorCode>& callErr,
                                  const AnswerReader& reader) {
    try {
        const auto response = answered.get();
        auto logged = LogResponseAsync(response, request, callErr);
        if (logged.is_done()) {
            logged.get();
            return reader(response, *callErr);
        }
        return logged.then([response, callErr, reader] { return reader(response, *callErr); });
    } catch (...) {
        return pplx::task_from_exception<StepResult>(std::current_exception());
    }
}

// The response continuation, the report to the handler and the exception report, on the task
// of the answer. The call's own error value and the client (until the answer is read) live as
// long as the continuations. The first step always waits for the answer on the task pool, so the
// handler is never called on the caller's thread before the call has returned.
void AttachContinuations(pplx::task<web::http::http_response> answer,
                         const AsyncOperation& operation,
                         std::shared_ptr<web::http::client::http_client> client,
                         std::shared_ptr<web::http::http_request> request,
                         std::shared_ptr<ZelCallbackContext> context, AnswerReader reader) {
    const auto callErr = std::make_shared<ErrorCode>();
    answer.then([operation, client, request, context, callErr,
                 reader](pplx::task<web::http::http_response> answered) {
        WhenDone(ReadAnswer(answered, request, callErr, reader),
                 [operation, client, context, callErr](pplx::task<StepResult> outcome) {
                     Complete(operation, outcome, context, *callErr);
                 });
    });
}

}  // namespace

bool RunAsyncCall(const AsyncOperation& operation, ErrorCode& err,
                  const std::shared_ptr<ZelCallbackContext>& context,
                  const std::function<bool()>& setUp) {
    if (operation.timing) {
        BeginTiming(*operation.timing);
    }
    try {
        return setUp();
    } catch (...) {
        return ReportSetUpFailure(operation, err, context);
    }
}

void ScheduleAsyncCall(const AsyncOperation& operation,
                       std::shared_ptr<web::http::client::http_client> client,
                       std::shared_ptr<web::http::http_request> request,
                       std::shared_ptr<ZelCallbackContext> context, AnswerReader reader) {
    LogRequest(client, request);
    auto answer = client->request(*request, pplx::cancellation_token::none());
    AttachContinuations(std::move(answer), operation, std::move(client), std::move(request),
                        std::move(context), std::move(reader));
}

void ScheduleAsyncCallWhen(pplx::task<void> ready, const AsyncOperation& operation,
                           std::shared_ptr<web::http::client::http_client> client,
                           std::shared_ptr<web::http::http_request> request,
                           std::shared_ptr<ZelCallbackContext> context, AnswerReader reader) {
    LogRequest(client, request);
    auto answer = ready.then(
        [client, request] { return client->request(*request, pplx::cancellation_token::none()); });
    AttachContinuations(std::move(answer), operation, std::move(client), std::move(request),
                        std::move(context), std::move(reader));
}

void ReportFailedStep(const AsyncOperation& operation,
                      const std::shared_ptr<ZelCallbackContext>& context, int status,
                      const std::wstring& text, ErrorCode& err) {
    StepOutcome outcome;
    outcome.status = status;
    outcome.text = text;
    outcome.failed = true;
    TellHandlerOnce(operation, context, outcome, err);
}

pplx::task<StepResult> ReadyOutcome(StepOutcome outcome) {
    return pplx::task_from_result<StepResult>(
        std::make_shared<const StepOutcome>(std::move(outcome)));
}

StepOutcome FailedStatusOutcome(const AsyncOperation& operation, int status, std::wstring text) {
    rc::LogFailureCode(operation.logName, status);
    StepOutcome outcome;
    outcome.status = status;
    outcome.text = std::move(text);
    outcome.failed = true;
    return outcome;
}

}  // namespace ZelWebService
}  // namespace zel
