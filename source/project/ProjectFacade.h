#pragma once

// The shape of the project's thin operations over the web service layer. Each binds one web
// call to its arguments and the project's id, runs it under the retry wrapper inside its own API
// frame, and writes one line of its own when it fails. A source file keeps its operations as a
// table of FacadeOperation rows and runs each through FacadeCall or CheckedFacadeCall. The
// forms that report through an HttpMessage run the full form through RunReportingMessage.

#include <string>
#include <utility>

#include "Bedrock/ErrorCode.h"
#include "ZelLogging/ILogManager.h"
#include "ZelNetwork/HttpMessage.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/RetriedCall.h"

namespace zel {

enum class FailureLevel {
    Warn,
    Error,
    ErrorAt,  // an error line with the operation's place in the source
};

// One operation: the frame it runs in and the line it writes when it fails (the tag is added).
struct FacadeOperation {
    ApiSite site;
    FailureLevel level;
    const wchar_t* failureText;
};

inline void WriteFailureLine(const FacadeOperation& operation) {
    const std::wstring text = operation.failureText;
    auto* log = ILogManager::Get();
    switch (operation.level) {
        case FailureLevel::Warn:
            log->Warn(L"[ZELSDK]" + text);
            break;
        case FailureLevel::Error:
            log->Error(L"[ZELSDK]" + text);
            break;
        case FailureLevel::ErrorAt:
            detail::LogAtSite(operation.site, text);
            break;
    }
}

// Runs `call(err, args...)` with retries in the operation's frame. It succeeds when the call
// returned true and `accept()` (which may look at the out-parameters) agrees; otherwise the
// operation's line is written. `err` holds what the last attempt left.
template <typename Accept, typename... Params, typename... Args>
bool CheckedFacadeCall(const FacadeOperation& operation, Accept&& accept,
                       bool (*call)(ErrorCode&, Params...), ErrorCode& err, Args&&... args) {
    return RetriedInFrameThen(
        operation.site, false,
        [&](bool called) {
            const bool succeeded = called && accept();
            if (!succeeded) {
                WriteFailureLine(operation);
            }
            return succeeded;
        },
        call, err, std::forward<Args>(args)...);
}

// As CheckedFacadeCall, succeeding whenever the call does.
template <typename... Params, typename... Args>
bool FacadeCall(const FacadeOperation& operation, bool (*call)(ErrorCode&, Params...),
                ErrorCode& err, Args&&... args) {
    return CheckedFacadeCall(
        operation, [] { return true; }, call, err, std::forward<Args>(args)...);
}

// Runs `fullForm` (taking an ErrorCode&) on a local ErrorCode, then fills `message` from the
// error text it left, on success too; returns the full form's result.
template <typename FullForm>
bool RunReportingMessage(HttpMessage& message, FullForm&& fullForm) {
    ErrorCode err;
    const bool result = std::forward<FullForm>(fullForm)(err);
    http::ParseErrorBody(message, err.GetErrorMessage());
    return result;
}

}  // namespace zel
