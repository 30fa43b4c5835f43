/*
 * Writes a log line for a request or response and hands the response on so that its status reaches
 * the caller's error value. A line holds the method, the sanitized target and the length from the
 * headers; the body is not read for it. A missing client or request suppresses the line, but a
 * response's status is still captured.
 */
#include <cpprest/http_client.h>

#include <string>

#include "Diagnostics.h"
#include "StatusError.h"
#include "ZelNetwork/Sanitizer.h"
#include "ZelNetwork/ZelWebService.h"
#include "zelcompat/StringT.h"

namespace zel::ZelWebService {
namespace {

using web::http::http_request;
using web::http::http_response;
using web::http::client::http_client;

std::wstring LengthText(const web::http::http_headers& headers) {
    utility::size64_t length = 0;
    // A chunked message carries no Content-Length, so it shows as unknown rather than as 0 bytes.
    return headers.match(web::http::header_names::content_length, length)
               ? std::to_wstring(length) + L" bytes"
               : L"length unknown";
}

void LogResponseLine(const http_response& response, const http_request& request) {
    // No client is at hand here, so the full address comes from the request itself, not from a
    // base URI as in LogRequest.
    network::LogDiagnostic(L"response " + std::to_wstring(response.status_code()) + L" to " +
                           fromStringT(request.method()) + L" " +
                           SanitizeTarget(request.absolute_uri(), request.relative_uri()) + L" (" +
                           LengthText(response.headers()) + L")");
}

}  // namespace

void LogRequest(const http_client& client, const http_request& request) {
    // The request holds only its relative part: base path /api and request /v1/items are logged as
    // /api/v1/items.
    const web::uri full =
        web::uri_builder(client.base_uri()).append(request.relative_uri()).to_uri();
    network::LogDiagnostic(L"request " + fromStringT(request.method()) + L" " +
                           SanitizeTarget(full, request.relative_uri()) + L" (" +
                           LengthText(request.headers()) + L")");
}

void LogRequest(const std::shared_ptr<http_client>& client, const http_request& request) {
    if (client) {
        LogRequest(*client, request);
    }
}

void LogRequest(const std::shared_ptr<http_client>& client,
                const std::shared_ptr<http_request>& request) {
    if (client && request) {
        LogRequest(*client, *request);
    }
}

void LogResponse(const http_response& response, const http_request& request, ErrorCode& err) {
    LogResponseLine(response, request);
    network::CaptureStatusError(response, &request, err);
}

void LogResponse(const http_response& response, const std::shared_ptr<http_request>& request,
                 ErrorCode& err) {
    if (request) {
        LogResponse(response, *request, err);
    } else {
        // Without a request there is no method or target to log, yet err must still learn of a
        // failed status.
        network::CaptureStatusError(response, nullptr, err);
    }
}

pplx::task<void> LogResponseAsync(const http_response& response,
                                  const std::shared_ptr<http_request>& request,
                                  std::shared_ptr<ErrorCode> err) {
    if (request) {
        LogResponseLine(response, *request);
    }
    // The task may finish after this call has returned, so it shares ownership of err; read err
    // only once the task is done.
    return network::CaptureStatusErrorAsync(response, request, std::move(err));
}

}  // namespace zel::ZelWebService
