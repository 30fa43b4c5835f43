#pragma once

// The frame every public operation of the library runs its work in: it logs an error the
// caller's ErrorCode already holds and turns any exception into HTTP_ERROR with an HttpError.
// The retry wrapper is apart, in NetworkCommon.h; RetriedCall.h puts the two together.

#include <exception>
#include <string>
#include <utility>

#include "Bedrock/ErrorCode.h"
#include "ErrorValue.h"
#include "ZelLogging/ILogManager.h"
#include "ZelNetwork/ExceptionError.h"
#include "ZelNetwork/Sanitizer.h"

namespace zel {

// Where a frame logs from: the source file's name without folder and extension, the line and
// the qualified name of the operation ("zel::ICollaborationProject::Load").
struct ApiSite {
    std::string file;
    int line = 0;
    std::string function;
};

// "RequestCore" of ".../source/webservice/RequestCore.cpp".
inline std::string ApiSourceName(const char* path) {
    std::string name(path);
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos) {
        name.erase(0, slash + 1);
    }
    const auto dot = name.find('.');
    if (dot != std::string::npos) {
        name.erase(dot);
    }
    return name;
}

// The site of the operation written around this macro.
#define ZEL_API_SITE(qualifiedFunction)                             \
    ::zel::ApiSite {                                                \
        ::zel::ApiSourceName(__FILE__), __LINE__, qualifiedFunction \
    }

namespace detail {

inline void LogAtSite(const ApiSite& site, const std::wstring& message) {
    ILogManager::Get()->ErrorAt(site.file, site.line, site.function, message, L"[ZELSDK]");
}

// The frame's entry check: an error already held is logged and left in place.
inline void ReportHeldError(const ApiSite& site, const ErrorCode& err) {
    if (err.HasError()) {
        LogAtSite(site, L"传入的ErrorCode，已有错误存在:" +
                            ZelWebService::SanitizeText(err.GetErrorMessage()));
    }
}

// What the frame logs for a caught exception.
inline std::wstring FrameExceptionLine(const ZelWebService::CaughtException& caught) {
    if (caught.kind == ZelWebService::CaughtKind::Unknown) {
        return L"[END_API_IMPLEMENTATION]unknown exception occurred";
    }
    return L"[END_API_IMPLEMENTATION][A generic exception caught] message[" + caught.text + L"]";
}

// Inside the frame's catch clause: every exception, a REST SDK one too, counts as a standard one.
inline void ReportFrameException(const ApiSite& site, ErrorCode& err) {
    const auto caught =
        ZelWebService::DescribeCurrentException(ZelWebService::HttpExceptionCode::Standard);
    err.Assign(ErrorValue::HTTP_ERROR,
               ZelWebService::MakeExceptionError(caught, ZelWebService::kFrameNaming));
    LogAtSite(site, FrameExceptionLine(caught));
}

}  // namespace detail

// Runs `body` (no arguments, returning something convertible to Result) inside the API frame;
// returns its result, or `failureValue` when it threw.
//
//   return ApiImplementationGuard(ZEL_API_SITE("zel::ICollaborationProject::Load"), err,
//                                 std::shared_ptr<ICollaborationProject>(), [&] { ... });
template <typename Result, typename Body>
Result ApiImplementationGuard(const ApiSite& site, ErrorCode& err, Result failureValue,
                              Body&& body) {
    detail::ReportHeldError(site, err);
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        detail::ReportFrameException(site, err);
    }
    return failureValue;
}

// Runs body(err) in the API frame on a fresh ErrorCode that is dropped afterwards: the shape of
// an operation that takes no ErrorCode and reports only through its result and the log.
template <typename Result, typename Body>
Result RunOnLocalError(const ApiSite& site, Result failureValue, Body&& body) {
    ErrorCode err;
    return ApiImplementationGuard(site, err, std::move(failureValue),
                                  [&]() -> Result { return body(err); });
}

}  // namespace zel
