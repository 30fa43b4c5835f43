/*
 * Builds requests for the service's JSON API, with a JSON value or ready-made text as body. Both
 * main overloads start from NewRequest, which checks the target, sets the common headers and reads
 * the session's token, and then attach a body only if there is one. The overloads taking a wide
 * method name convert it and forward to these.
 */
#include <cpprest/http_msg.h>

#include <memory>
#include <string>

#include "CurrentSession.h"
#include "ZelNetwork/ZelWebService.h"
#include "zelcompat/StringT.h"

namespace zel::ZelWebService {
namespace {

using web::http::http_request;

std::shared_ptr<http_request> NewRequest(const web::http::method& method,
                                         const std::wstring& pathAndQuery) {
    // A refused target leaves as web::uri_exception before the request exists, and neither
    // CreateRequest overload catches it, so callers have to expect it.
    if (HoldsControlCharacter(pathAndQuery)) {
        throw web::uri_exception("the request target holds a control character");
    }
    auto request = std::make_shared<http_request>(method);
    request->set_request_uri(web::uri(toStringT(pathAndQuery)));
    request->headers().add(web::http::header_names::accept, ZSTR("application/json"));
    // The token is read once, while the request is built: a later sign-in or token change does not
    // reach a request that already exists.
    const std::string token = network::CurrentAccessToken();
    if (!token.empty()) {
        request->headers().add(web::http::header_names::authorization,
                               ZSTR("Bearer ") + toStringT(token));
    }
    return request;
}

}  // namespace

std::shared_ptr<http_request> CreateRequest(const web::http::method& method,
                                            const std::wstring& pathAndQuery,
                                            const web::json::value& body) {
    auto request = NewRequest(method, pathAndQuery);
    // Only a JSON null means "no body"; an empty object is not null and is sent.
    if (!body.is_null()) {
        request->set_body(body);
    }
    return request;
}

std::shared_ptr<http_request> CreateRequest(const web::http::method& method,
                                            const std::wstring& pathAndQuery,
                                            const std::wstring& textBody) {
    auto request = NewRequest(method, pathAndQuery);
    if (!textBody.empty()) {
        // The texts sent this way are JSON documents for the service's JSON API.
        request->set_body(utils::UnicodeToUtf8(textBody), "application/json; charset=utf-8");
    }
    return request;
}

#if !defined(_UTF16_STRINGS)
// Where _UTF16_STRINGS is defined, web::http::method is itself std::wstring, and these two would
// define the overloads above a second time.
std::shared_ptr<http_request> CreateRequest(const std::wstring& method,
                                            const std::wstring& pathAndQuery,
                                            const web::json::value& body) {
    return CreateRequest(toStringT(method), pathAndQuery, body);
}

std::shared_ptr<http_request> CreateRequest(const std::wstring& method,
                                            const std::wstring& pathAndQuery,
                                            const std::wstring& textBody) {
    return CreateRequest(toStringT(method), pathAndQuery, textBody);
}
#endif

}  // namespace zel::ZelWebService
