#pragma once

// Clients, requests and their execution for the service calls of the library.

#include <cpprest/http_client.h>

#include <memory>
#include <string>

#include "Bedrock/ErrorCode.h"
#include "ZelNetwork/ZelNetworkExport.h"
#include "ZelNetwork/ZelUserInfo.h"

namespace zel::ZelWebService {

// Value left in the ErrorCode by ExecuteRequest and LogResponse. A transport failure (no answer)
// is positive; an answer with an error status is the same value sign-extended, so negative:
// callers that test "value > 0" for "the exchange failed" still read a refusal's answer text.
inline constexpr int64_t kTransportFailure = 0xE8000002ll;
inline constexpr int64_t kStatusFailure = static_cast<int64_t>(0xFFFFFFFFE8000002ull);

// Names of the HttpError categories left by this library.
inline constexpr wchar_t kConnectionErrorName[] = L"connection error";
inline constexpr wchar_t kStatusErrorName[] = L"http status error";
inline constexpr wchar_t kGenericExceptionName[] = L"generic exception";

// The success mark of the service's answer envelope {"code", "msg", "data"}.
inline constexpr int kSuccessMark = 10000;

// True when the text holds a control character (U+0000-U+001F, U+007F-U+009F). No URL with one is
// sent: a NUL cuts the request target short and CR or LF would split the request.
ZELNETWORK_API bool HoldsControlCharacter(const std::wstring& text);

// One pooled client per base URL and configuration, so keep-alive connections are reused; a base
// URL with a query gets a client of its own, not kept. Certificate checks stay on whatever the
// configuration says, and redirects are not followed. An empty or unusable URL (one with a
// control character among them) gives a client whose requests fail at once as a transport
// failure.
ZELNETWORK_API std::shared_ptr<web::http::client::http_client> CreateClient(
    const std::wstring& baseUrl);
ZELNETWORK_API std::shared_ptr<web::http::client::http_client> CreateClient(
    const std::wstring& baseUrl, const web::http::client::http_client_config& config);

// A storage address (a signed URL) split for reuse of connections: the pooled client for its
// scheme, host and port, pooled apart from the service clients, and the path and query that
// the request carries as its target. Certificate checks stay on and redirects are not followed,
// as for every client. An unusable URL gives a client whose requests fail at once.
struct StorageEndpoint {
    std::shared_ptr<web::http::client::http_client> client;
    web::uri target;
};
ZELNETWORK_API StorageEndpoint
CreateStorageClient(const std::wstring& url, const web::http::client::http_client_config& config);

// A request for a path-and-query relative to the client's base URL. A null JSON value and an
// empty text mean no body. Sets "Accept: application/json" and, when a user is signed in, the
// user's bearer token. A path the REST SDK cannot parse, or one with a control character, throws
// the REST SDK's uri_exception.
ZELNETWORK_API std::shared_ptr<web::http::http_request> CreateRequest(
    const web::http::method& method, const std::wstring& pathAndQuery,
    const web::json::value& body);
ZELNETWORK_API std::shared_ptr<web::http::http_request> CreateRequest(
    const web::http::method& method, const std::wstring& pathAndQuery,
    const std::wstring& textBody);
#if !defined(_UTF16_STRINGS)
// The method as a wide text ("GET", "POST"); where the REST SDK's strings are wide, the forms
// above already take it.
ZELNETWORK_API std::shared_ptr<web::http::http_request> CreateRequest(
    const std::wstring& method, const std::wstring& pathAndQuery, const web::json::value& body);
ZELNETWORK_API std::shared_ptr<web::http::http_request> CreateRequest(
    const std::wstring& method, const std::wstring& pathAndQuery, const std::wstring& textBody);
#endif

// Sends the request and waits for the answer; never throws.
// - no answer (refused, reset, timeout, name or TLS failure): err = kTransportFailure with
//   HttpError("connection error", reason, system error value, 0); the response has status 0;
// - an answer outside 2xx: err = kStatusFailure with HttpError("http status error", the body
//   text sanitized (Sanitizer.h), status, 0); the body was read (its first kErrorBodyCap bytes, the
//   rest dropped) and set back, so it can still be read once;
// - a 2xx answer: err untouched, body unread.
// Any other failure (a missing request among them) gives status 0 with kTransportFailure and
// HttpError("generic exception", reason, 5555, 0), or ("unknown exception", "", 5556, 0).
ZELNETWORK_API web::http::http_response ExecuteRequest(
    web::http::client::http_client& client, std::shared_ptr<web::http::http_request> request,
    ErrorCode& err);
ZELNETWORK_API web::http::http_response ExecuteRequest(
    const std::shared_ptr<web::http::client::http_client>& client,
    std::shared_ptr<web::http::http_request> request, ErrorCode& err);

// True when `body` is an object whose "code" is an integer equal to `mark`: the success mark of
// the envelope (10000; the issue service marks success with 0).
ZELNETWORK_API bool HasSuccessMark(const web::json::value& body, int mark = kSuccessMark);

// True when the status is 200 and the body is a JSON object whose integer "code" is 10000; then
// data = its "data" member (null when absent). Otherwise false and data untouched. Reads the
// body; the content type is not tested.
ZELNETWORK_API bool ExtractSuccData(const web::http::http_response& response,
                                    web::json::value& data);

// One diagnostic line per exchange: method and the URL as SanitizeTarget shows it (Sanitizer.h);
// never headers nor bodies. LogResponse also leaves the status error of ExecuteRequest in err
// for an answer outside 2xx.
ZELNETWORK_API void LogRequest(const web::http::client::http_client& client,
                               const web::http::http_request& request);
ZELNETWORK_API void LogRequest(const std::shared_ptr<web::http::client::http_client>& client,
                               const web::http::http_request& request);
ZELNETWORK_API void LogRequest(const std::shared_ptr<web::http::client::http_client>& client,
                               const std::shared_ptr<web::http::http_request>& request);
ZELNETWORK_API void LogResponse(const web::http::http_response& response,
                                const web::http::http_request& request, ErrorCode& err);
ZELNETWORK_API void LogResponse(const web::http::http_response& response,
                                const std::shared_ptr<web::http::http_request>& request,
                                ErrorCode& err);
// LogResponse for a task-pool continuation: the error body is read without blocking the thread;
// err is written when the task ends.
ZELNETWORK_API pplx::task<void> LogResponseAsync(
    const web::http::http_response& response,
    const std::shared_ptr<web::http::http_request>& request, std::shared_ptr<ErrorCode> err);

// The signed-in user; empty when nobody is signed in.
ZELNETWORK_API std::shared_ptr<ZelUserInfo> GetCurrentUserInfo();

}  // namespace zel::ZelWebService
