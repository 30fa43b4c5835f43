#pragma once

// The shape every asynchronous call of a transfer shares: set up on the caller's thread, send,
// then on the task pool read the answer into a step outcome, hand it to the context's handler and
// end with the network library's exception report.
//
// Each call owns the error value its continuations write: several calls running side by side
// (the entries of a batch download) never write one object, and nothing is written into the
// caller's ErrorCode after the call has returned.

#include <cpprest/http_client.h>
#include <pplx/pplxtasks.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Bedrock/Callback.h"
#include "Bedrock/ErrorCode.h"

namespace zel {
namespace ZelWebService {

// What one step hands to the context's handler.
struct StepOutcome {
    int status = 0;
    std::wstring text;
    std::vector<unsigned char> bytes;
    bool failed = false;  // a failed step clears the propagation flag
};

// Which on_complete a step calls. The byte overload reaches only handlers that are an
// IZelFileCallback; any other handler gets the text overload.
enum class HandlerOverload { Text, Bytes };

// The begin and end lines of a timed call, measured under a key fixed per operation.
struct TransferTiming {
    std::string key;
    std::wstring beginText;
    std::wstring endText;
};

// What stays fixed for one asynchronous operation. Continuations keep their own copy.
struct AsyncOperation {
    std::string name;      // the operation name handed to the handler
    std::wstring logName;  // "ZelWebService::<Op>", the head of its " - code:" line
    HandlerOverload overload = HandlerOverload::Text;
    std::optional<TransferTiming> timing;
};

// Outcomes go from task to task by pointer: a task hands its result on by copy, and a body
// downloaded into memory is large.
using StepResult = std::shared_ptr<const StepOutcome>;

// A task that is ready with this outcome.
pplx::task<StepResult> ReadyOutcome(StepOutcome outcome);

// Reads an answer into the step's outcome on the task pool; the task may finish later (a body
// read, a file written). `err` is the call's own error value, filled by the response log.
using AnswerReader =
    std::function<pplx::task<StepResult>(const web::http::http_response& response, ErrorCode& err)>;

// Begins the call: its begin line and measurement when timed, then `setUp`, which checks,
// builds and schedules the request and returns whether it was scheduled. An exception in
// `setUp` is a failed step: HTTP_ERROR with an HttpError in `err`, the flag cleared, the handler
// told, false returned.
bool RunAsyncCall(const AsyncOperation& operation, ErrorCode& err,
                  const std::shared_ptr<ZelCallbackContext>& context,
                  const std::function<bool()>& setUp);

// Sends the request without a means of cancelling it and attaches the continuations: the
// answer is logged, read by `reader` and reported to the handler; whatever fails on the way
// (no answer, a body that cannot be read, a handler that throws) goes to
// http::HandleCasablancaException. Nothing leaves the chain.
void ScheduleAsyncCall(const AsyncOperation& operation,
                       std::shared_ptr<web::http::client::http_client> client,
                       std::shared_ptr<web::http::http_request> request,
                       std::shared_ptr<ZelCallbackContext> context, AnswerReader reader);
// The same, sending once `ready` has finished (a file the answer is written to is open); a
// `ready` that fails ends the chain like a request without an answer.
void ScheduleAsyncCallWhen(pplx::task<void> ready, const AsyncOperation& operation,
                           std::shared_ptr<web::http::client::http_client> client,
                           std::shared_ptr<web::http::http_request> request,
                           std::shared_ptr<ZelCallbackContext> context, AnswerReader reader);

// A step that failed before anything was sent (refused arguments, compression failure): the
// flag cleared and the handler told at once, with the caller's `err`. A handler that throws
// here is logged, never passed on.
void ReportFailedStep(const AsyncOperation& operation,
                      const std::shared_ptr<ZelCallbackContext>& context, int status,
                      const std::wstring& text, ErrorCode& err);

// The outcome of an answer whose status is not 200, after its error line
// "<logName> - code:<status>".
StepOutcome FailedStatusOutcome(const AsyncOperation& operation, int status, std::wstring text);

}  // namespace ZelWebService
}  // namespace zel
