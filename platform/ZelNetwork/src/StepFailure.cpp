/*
 * Turns the exception that ended a step into a status and an error, then delivers both.
 * ClassifyStepFailure builds the StepFailure from the described exception, and ReportStepFailure
 * passes it on in a fixed order: the caller's ErrorCode, the log, then the context's handler. A
 * missing context or handler ends the report early, after the error and the log line are already
 * in place.
 */
#include "StepFailure.h"

#include "Bedrock/Utils.h"
#include "Diagnostics.h"
#include "ZelNetwork/ExceptionError.h"
#include "ZelNetwork/ZelWebService.h"

namespace zel::network {
namespace {

constexpr int kNoAnswerStatus = 503;
constexpr int kFailedStatus = 500;
using ZelWebService::ExceptionNaming;

// A REST SDK exception with a system error behind it means no answer came; one without (a
// refused content type) means the answer came but was unusable: asking again would not help.
constexpr ExceptionNaming kNoAnswerNaming{ZelWebService::kConnectionErrorName,
                                          ZelWebService::kGenericExceptionName,
                                          L"unknown exception", L"unknown exception"};
constexpr ExceptionNaming kAnsweredNaming{ZelWebService::kGenericExceptionName,
                                          ZelWebService::kGenericExceptionName,
                                          L"unknown exception", L"unknown exception"};

}  // namespace

StepFailure ClassifyStepFailure(std::exception_ptr failure) {
    const auto caught = ZelWebService::DescribeException(failure);
    // Both conditions count: an Http exception with code 0 gets 500, and so does any other kind of
    // exception whatever its code.
    const bool noAnswer = caught.kind == ZelWebService::CaughtKind::Http && caught.code != 0;
    return {
        noAnswer ? kNoAnswerStatus : kFailedStatus,
        ZelWebService::MakeExceptionError(caught, noAnswer ? kNoAnswerNaming : kAnsweredNaming)};
}

void ReportStepFailure(const StepFailure& failure, const std::shared_ptr<ZelCallbackContext>& ctx,
                       const std::string& operation, ErrorCode& err) {
    const std::wstring text = failure.error->GetErrorMessage();
    // Assigned ahead of the handler call, because on_complete receives this same err.
    err.Assign(ZelWebService::kTransportFailure, failure.error);
    LogDiagnostic(L"step " + utils::toWstring(operation) + L" failed (" +
                  std::to_wstring(failure.status) + L"): " + text);
    if (!ctx) {
        return;
    }
    // Cleared before the handler is looked up, so the flag is off even when the context has no
    // handler.
    ctx->propagate = false;
    const std::shared_ptr<IZelCallback> handler = ctx->handler;
    if (!handler) {
        return;
    }
    try {
        handler->on_complete(failure.status, text, operation, ctx, err);
    } catch (...) {
        LogDiagnostic(
            ZelWebService::CaughtLine(L"handler of " + utils::toWstring(operation) + L" threw"));
    }
}

}  // namespace zel::network
