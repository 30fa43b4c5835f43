/*
 * Turns a caught exception into plain data (kind, text, code) and that data into an HttpError.
 * DescribeException does the sorting by rethrowing; the log line and the error object are both
 * built from its result, so they agree on what counts as unknown.
 */
#include "ZelNetwork/ExceptionError.h"

#include <cpprest/http_msg.h>

#include "ZelNetwork/Sanitizer.h"

namespace zel::ZelWebService {

CaughtException DescribeException(std::exception_ptr failure, HttpExceptionCode http) {
    try {
        std::rethrow_exception(failure);
    } catch (const web::http::http_exception& e) {
        // http_exception derives from std::exception, so its handler has to stand first. Unless
        // the caller asks for Own, its error code is dropped and it counts as a standard
        // exception.
        if (http == HttpExceptionCode::Own) {
            return {CaughtKind::Http, SanitizedWhat(e), e.error_code().value()};
        }
        return {CaughtKind::Standard, SanitizedWhat(e), kStdExceptionCode};
    } catch (const std::exception& e) {
        return {CaughtKind::Standard, SanitizedWhat(e), kStdExceptionCode};
    } catch (...) {
        return {CaughtKind::Unknown, std::wstring(), kUnknownExceptionCode};
    }
}

CaughtException DescribeCurrentException(HttpExceptionCode http) {
    // Call this only inside a catch block: elsewhere current_exception is null, and a null pointer
    // must not be rethrown.
    return DescribeException(std::current_exception(), http);
}

std::wstring DescribedText(const CaughtException& caught) {
    return caught.kind == CaughtKind::Unknown ? L"unknown exception" : caught.text;
}

std::wstring CaughtLine(const std::wstring& head) {
    const auto caught = DescribeCurrentException();
    // An unknown exception has no text, so the head stands alone, without a dangling colon.
    if (caught.kind == CaughtKind::Unknown) {
        return head;
    }
    return head + L": " + caught.text;
}

std::shared_ptr<HttpError> MakeExceptionError(const CaughtException& caught,
                                              const ExceptionNaming& naming) {
    switch (caught.kind) {
        case CaughtKind::Http:
            return std::make_shared<HttpError>(naming.http, caught.text, caught.code, 0);
        case CaughtKind::Standard:
            return std::make_shared<HttpError>(naming.standard, caught.text, caught.code, 0);
        case CaughtKind::Unknown:
            break;
    }
    return std::make_shared<HttpError>(naming.unknown, naming.unknownText, caught.code, 0);
}

}  // namespace zel::ZelWebService
