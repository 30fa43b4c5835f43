#pragma once

// The request core of the web service layer, internal to the library: every synchronous
// operation of ZelWebService (declared per family in Network<Family>.h, defined in
// Network<Family>.cpp) is a few lines over these steps:
//   argument check         RefuseArgument(err, {value, name, message, line}) (ServiceAnswer.h)
//   base URL, client       ServiceRequest(key, method, path) [.Timeout(..) / .CachedTimeout()]
//   path                   RequestPath(template).Fill(..).Segment(..).Query(..).Text()
//   body                   ServiceRequest::Body(JsonObject({...}) / JsonArray(..)) (JsonBody.h)
//                          or ::TextBody
//   request, send          ServiceRequest::Send(err)
//   status test            CheckStatus(response, L"[ZELSDK]ZelWebService::Op")
//   answer, envelope       ReadAnswer(response, rule, logName) with the operation's AnswerRule
//                          (ServiceAnswer.h): status, content type, mark, member, failure lines
//   reading                a ZelPayloadProcessor reader
// Nothing here is exported from the shared library.

#include <cpprest/http_client.h>
#include <cpprest/json.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ZelNetwork/ZelWebService.h"
#include "webservice/JsonBody.h"

namespace zel {
namespace ZelWebService {
namespace core {

// Argument check: assign a check's error to `err` (FAILED, INVALID_PARAMETER, ... per operation).
void AssignGenericError(ErrorCode& err, int64_t value, const std::wstring& message);
void AssignGenericError(ErrorCode& err, int64_t value, const std::wstring& name,
                        const std::wstring& message);
void AssignHttpError(ErrorCode& err, int64_t value, const std::wstring& name,
                     const std::wstring& message, int code, int subCode);

// Base URL: the base URL configured for a service key.
std::wstring GetServiceBaseUrl(const std::wstring& serviceKey);

// Timeout: the configured HTTP timeout, read from the configuration on the first call only.
std::chrono::seconds GetHttpTimeout();
// A client configuration whose timeout is `timeout`, held in microseconds.
web::http::client::http_client_config ClientConfigWithTimeout(std::chrono::seconds timeout);

// Path: a path-and-query relative to the base URL. Values placed into the path are
// percent-encoded as one path segment, query values as query values (UTF-8), so an identifier
// can never change which endpoint is hit; ordinary identifiers (letters, digits, "-", ".", "_",
// "~") go out unchanged.
class RequestPath {
public:
    // A path template such as "/datasets/{datasetId}/versions" or a plain path.
    explicit RequestPath(std::wstring pathTemplate);

    // Replaces the placeholder (braces included) by the encoded value.
    RequestPath& Fill(const std::wstring& placeholder, const std::wstring& value);
    RequestPath& Fill(const std::wstring& placeholder, const std::string& utf8Value);
    // Appends "/" and the encoded value; `name` names the value should it be empty.
    RequestPath& Segment(const std::wstring& name, const std::wstring& value);
    // Appends a constant piece of path as it is (never outside input).
    RequestPath& Literal(const std::wstring& text);
    // Adds a query member, in call order. Integers are written in decimal, a bool as 1 or 0.
    RequestPath& Query(const std::wstring& name, const std::wstring& value);
    RequestPath& Query(const std::wstring& name, const std::string& utf8Value);
    template <typename Integer, typename = std::enable_if_t<std::is_integral_v<Integer>>>
    RequestPath& Query(const std::wstring& name, Integer value) {
        return AddQuery(name, IntegerText(value));
    }

    // The path and query text.
    std::wstring Text() const;
    // The name of the first placeholder filled with an empty value ("datasetId" for
    // "{datasetId}"), or of the first empty segment appended; none when every one holds a value.
    const std::optional<std::wstring>& EmptyId() const { return m_emptyId; }
    // The name of the first placeholder the template still holds ("datasetId" for
    // "{datasetId}"); none once every one was filled. Filled values are encoded, so braces left
    // in the path can only be the template's own.
    std::optional<std::wstring> UnfilledPlaceholder() const;

private:
    template <typename Integer>
    static std::string IntegerText(Integer value) {
        if constexpr (std::is_same_v<Integer, bool>) {
            return value ? "1" : "0";
        } else {
            return std::to_string(value);
        }
    }
    RequestPath& AddQuery(const std::wstring& name, std::string utf8Value);
    void NoteIfEmpty(const std::wstring& name, bool empty);

    std::wstring m_path;
    std::optional<std::wstring> m_emptyId;
    std::vector<std::pair<std::string, std::string>> m_query;  // UTF-8, not yet encoded
};

// The encodings RequestPath applies, for the few paths built otherwise.
std::wstring EncodePathSegment(const std::wstring& value);
std::wstring EncodeQueryValue(const std::wstring& value);

// Request: one request to a service, sent on the caller's thread.
class ServiceRequest {
public:
    // A request under the base URL of `serviceKey`. A path that still holds a placeholder of its
    // template is never sent, whatever the method: it names no endpoint of the service.
    ServiceRequest(const std::wstring& serviceKey, web::http::method method,
                   std::wstring pathAndQuery);
    // The same for a built path. A request that changes data (any method but GET) whose path has
    // an id filled empty is never sent: the empty segment would address the collection or another
    // resource.
    ServiceRequest(const std::wstring& serviceKey, web::http::method method,
                   const RequestPath& path);
    // A request under a full URL handed to the operation (signed storage URLs).
    static ServiceRequest ToBaseUrl(std::wstring baseUrl, web::http::method method,
                                    std::wstring pathAndQuery);

    ServiceRequest& Body(web::json::value body);
    ServiceRequest& TextBody(std::wstring text);
    ServiceRequest& Header(const std::wstring& name, const std::wstring& value);
    // A client made with a configuration holding this timeout instead of the default client.
    ServiceRequest& Timeout(std::chrono::seconds timeout);
    // Timeout(GetHttpTimeout()).
    ServiceRequest& CachedTimeout();

    // Creates the client and the request and executes it. A transport failure or an error
    // status leaves the network library's HttpError in `err`; the status can always be read.
    // A refused empty id leaves FAILED with the GenericError "<id> is empty", a placeholder left
    // unfilled the GenericError "<name> is not filled"; either gives status 0, nothing sent. A
    // success answer's body is read before the response is handed back, bounded by
    // ZelNetworkControl::SetAnswerSizeLimit: a larger one throws AnswerTooLarge (ResponseBody.h),
    // a body that breaks off the transport's exception.
    web::http::http_response Send(ErrorCode& err) const;

private:
    struct UrlTag {};
    ServiceRequest(UrlTag, std::wstring baseUrl, web::http::method method,
                   std::wstring pathAndQuery);

    std::wstring m_baseUrl;
    web::http::method m_method;
    std::wstring m_path;
    web::json::value m_body;
    std::optional<std::wstring> m_textBody;
    std::vector<std::pair<std::wstring, std::wstring>> m_headers;
    std::optional<std::chrono::seconds> m_timeout;
    std::optional<std::wstring> m_emptyId;
    std::optional<std::wstring> m_unfilled;
};

// Status test: true when the status is 200; otherwise logs at error level `logName` + " - code:" +
// status ("[ZELSDK]ZelWebService::GetAllProjects - code:404") and gives false.
bool CheckStatus(const web::http::http_response& response, const std::wstring& logName);
// The failure line of the status test alone.
void LogFailureCode(const std::wstring& logName, int status);

// Answer (a): the body as JSON (null when empty). The content-type test of the REST SDK stays on
// in ReadJson, so a non-JSON answer throws its http_exception.
web::json::value ReadJson(const web::http::http_response& response);
web::json::value ReadJsonAnyContentType(const web::http::http_response& response);
// The success mark ("code" an integer equal to 10000) and the envelope test are the network
// library's HasSuccessMark and ExtractSuccData; ServiceAnswer.h applies them by rule.

}  // namespace core
}  // namespace ZelWebService
}  // namespace zel
