#include "StepFailure.h"

#include <cpprest/http_msg.h>

#include "Bedrock/Utils.h"
#include "Diagnostics.h"
#include "ZelNetwork/Sanitizer.h"
#include "ZelNetwork/ZelWebService.h"

namespace zel::network {
namespace {

constexpr int kNoAnswerStatus = 503;
constexpr int kFailedStatus = 500;
constexpr int kStdExceptionCode = 5555;
constexpr int kUnknownExceptionCode = 5556;

std::wstring Reason(const std::exception& e) {
    return ZelWebService::SanitizedWhat(e);
}

}  // namespace

StepFailure ClassifyStepFailure(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const web::http::http_exception& e) {
        // Without a system error behind it (a refused content type) the answer came but was
        // unusable: asking again would not help.
        const int code = e.error_code().value();
        if (code == 0) {
            return {kFailedStatus, ZelWebService::kGenericExceptionName, Reason(e), code};
        }
        return {kNoAnswerStatus, ZelWebService::kConnectionErrorName, Reason(e), code};
    } catch (const std::exception& e) {
        return {kFailedStatus, ZelWebService::kGenericExceptionName, Reason(e), kStdExceptionCode};
    } catch (...) {
        return {kFailedStatus, L"unknown exception", L"unknown exception", kUnknownExceptionCode};
    }
}

void ReportStepFailure(const StepFailure& failure, const std::shared_ptr<ZelCallbackContext>& ctx,
                       const std::string& operation, ErrorCode& err) {
    err.Assign(ZelWebService::kTransportFailure,
               std::make_shared<HttpError>(failure.name, failure.text, failure.code, 0));
    LogDiagnostic(L"step " + utils::toWstring(operation) + L" failed (" +
                  std::to_wstring(failure.status) + L"): " + failure.text);
    if (!ctx) {
        return;
    }
    ctx->propagate = false;
    const std::shared_ptr<IZelCallback> handler = ctx->handler;
    if (!handler) {
        return;
    }
    try {
        handler->on_complete(failure.status, failure.text, operation, ctx, err);
    } catch (const std::exception& e) {
        LogDiagnostic(L"handler of " + utils::toWstring(operation) + L" threw: " + Reason(e));
    } catch (...) {
        LogDiagnostic(L"handler of " + utils::toWstring(operation) + L" threw");
    }
}

}  // namespace zel::network
