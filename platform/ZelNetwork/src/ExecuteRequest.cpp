#include <cpprest/http_client.h>

#include <memory>
#include <string>
#include <system_error>

#include "Bedrock/Utils.h"
#include "Diagnostics.h"
#include "StatusError.h"
#include "ZelNetwork/ExceptionError.h"
#include "ZelNetwork/Sanitizer.h"
#include "ZelNetwork/ZelWebService.h"
#include "zelcompat/StringT.h"

namespace zel::ZelWebService {
namespace {

using web::http::http_request;
using web::http::http_response;
using web::http::client::http_client;

// No answer came for a REST SDK exception; the others failed on this side.
constexpr ExceptionNaming kRequestNaming{kConnectionErrorName, kGenericExceptionName,
                                         L"unknown exception", L""};

std::wstring Target(const http_client& client, const http_request& request) {
    const web::uri full =
        web::uri_builder(client.base_uri()).append(request.relative_uri()).to_uri();
    return fromStringT(request.method()) + L" " + SanitizeTarget(full, request.relative_uri());
}

// The REST SDK names a timed-out exchange by the step it cut short ("Failed to read HTTP status
// line"); the text says it was the timeout.
CaughtException NamingTheTimeout(CaughtException caught) {
    if (caught.kind == CaughtKind::Http && caught.code == static_cast<int>(std::errc::timed_out)) {
        caught.text = L"timeout: " + caught.text;
    }
    return caught;
}

http_response NoAnswer(ErrorCode& err, const CaughtException& caught, const std::wstring& target) {
    network::LogDiagnostic(L"no answer for " + target + L": " + caught.text);
    err.Assign(kTransportFailure, MakeExceptionError(caught, kRequestNaming));
    return http_response(0);
}

}  // namespace

http_response ExecuteRequest(http_client& client, std::shared_ptr<http_request> request,
                             ErrorCode& err) {
    if (!request) {
        // Reported as the library reports a standard exception.
        return NoAnswer(err, {CaughtKind::Standard, L"no request", kStdExceptionCode},
                        SanitizeUrl(client.base_uri()));
    }
    try {
        http_response response = client.request(*request).get();
        network::CaptureStatusError(response, request.get(), err);
        return response;
    } catch (...) {
        return NoAnswer(err, NamingTheTimeout(DescribeCurrentException()),
                        Target(client, *request));
    }
}

http_response ExecuteRequest(const std::shared_ptr<http_client>& client,
                             std::shared_ptr<http_request> request, ErrorCode& err) {
    return ExecuteRequest(*client, std::move(request), err);
}

}  // namespace zel::ZelWebService
