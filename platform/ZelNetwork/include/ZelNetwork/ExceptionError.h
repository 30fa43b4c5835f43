#pragma once

// How a caught exception becomes an HttpError. Every catch clause of ZelNetwork and of the
// library above it that leaves an exception in an ErrorCode goes through here; each place only
// names the kinds as its callers expect them.

#include <exception>
#include <memory>
#include <string>

#include "Bedrock/ErrorCode.h"
#include "ZelNetwork/ZelNetworkExport.h"

namespace zel::ZelWebService {

// Codes of an HttpError that stands for an exception other than a REST SDK transport failure: a
// standard exception (an answer that is not JSON, for instance) and anything else.
inline constexpr int kStdExceptionCode = 5555;
inline constexpr int kUnknownExceptionCode = 5556;

enum class CaughtKind { Http, Standard, Unknown };

// Whether a REST SDK exception keeps its own system error as the code, or counts as any other
// standard exception (the frames that know nothing of the transport).
enum class HttpExceptionCode { Own, Standard };

// What a caught exception tells: its kind, its text (SanitizedWhat, see Sanitizer.h; empty for
// an exception that is not a std::exception) and its code.
struct CaughtException {
    CaughtKind kind = CaughtKind::Unknown;
    std::wstring text;
    int code = kUnknownExceptionCode;
};

// `failure` must not be null.
ZELNETWORK_API CaughtException DescribeException(std::exception_ptr failure,
                                                 HttpExceptionCode http = HttpExceptionCode::Own);
// The exception being handled; only inside a catch clause.
ZELNETWORK_API CaughtException
DescribeCurrentException(HttpExceptionCode http = HttpExceptionCode::Own);

// The text a message gives a described exception: its text, or "unknown exception" for one that
// is no std::exception.
ZELNETWORK_API std::wstring DescribedText(const CaughtException& caught);

// A log line about the exception being handled: `head`, then ": " and its text unless it is not
// a std::exception; only inside a catch clause.
ZELNETWORK_API std::wstring CaughtLine(const std::wstring& head);

// The HttpError names per kind, and the message of an exception without a text.
struct ExceptionNaming {
    const wchar_t* http;
    const wchar_t* standard;
    const wchar_t* unknown;
    const wchar_t* unknownText;
};

// The naming of the API frames: "HttpError" for every kind, "unknown exception" as the message.
inline constexpr ExceptionNaming kFrameNaming{L"HttpError", L"HttpError", L"HttpError",
                                              L"unknown exception"};

// HttpError(the kind's name, the text or unknownText, the code, 0).
ZELNETWORK_API std::shared_ptr<HttpError> MakeExceptionError(const CaughtException& caught,
                                                             const ExceptionNaming& naming);

}  // namespace zel::ZelWebService
