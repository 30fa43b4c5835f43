/*
 * Turns a service key, a method, a path and a body into one HTTP exchange on the caller's thread.
 * RequestPath encodes path values as they are placed and keeps query members raw until Text()
 * joins them. ServiceRequest only collects its parts; Send first refuses a path with an empty id
 * or an open placeholder, then creates client and request, executes, and waits for the body.
 * Callers test the status before they read the answer, since refusals come back as status 0 with
 * the reason in `err`.
 */
#include "webservice/RequestCore.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "Bedrock/Utils.h"
#include "ErrorValue.h"
#include "ZelCommon/ZelConfigManager.h"
#include "ZelLogging/ILogManager.h"
#include "ZelNetwork/ResponseBody.h"
#include "ZelNetwork/Sanitizer.h"
#include "webservice/NetworkEndpoints.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {
namespace core {

namespace {

// Explicit ASCII ranges keep the result independent of the locale, and bytes from 0x80 up, the
// parts of multi-byte UTF-8 characters, are always encoded.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Characters a query value may hold as they are: those the REST SDK's URI builder leaves
// unencoded. "&", "=", "+", ";", "#" and "%" are always encoded.
bool IsQueryValueChar(unsigned char c) {
    // The characters left out matter: a raw "&" would start a new member, "#" would end the query,
    // "%" would read as an escape and "+" is often decoded as a blank.
    switch (c) {
        case '/':
        case '?':
        case ':':
        case '@':
        case '!':
        case '$':
        case '\'':
        case '(':
        case ')':
        case '*':
        case ',':
            return true;
        default:
            return IsUnreserved(c);
    }
}

// Works byte by byte on UTF-8: a blank (0x20) becomes "%20", and "é" (0xC3 0xA9) becomes "%C3%A9".
// `keepAsIs` decides which bytes pass unchanged.
template <typename KeepAsIs>
std::string PercentEncode(const std::string& utf8, KeepAsIs keepAsIs) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(utf8.size());
    for (const char ch : utf8) {
        // Where char is signed, 0xC3 would be negative and the shift below would index before the
        // digit table.
        const auto c = static_cast<unsigned char>(ch);
        if (keepAsIs(c)) {
            encoded.push_back(ch);
        } else {
            encoded.push_back('%');
            encoded.push_back(kHex[c >> 4]);
            encoded.push_back(kHex[c & 0x0F]);
        }
    }
    return encoded;
}

// A whole segment "." or ".." would be resolved as a dot-segment; its dots are encoded too.
std::string EncodeSegmentUtf8(const std::string& utf8) {
    // Only the exact segments are special: ".." becomes "%2E%2E", while "a.b" and "..." keep their
    // dots.
    if (utf8 == "." || utf8 == "..") {
        return PercentEncode(utf8, [](unsigned char) { return false; });
    }
    return PercentEncode(utf8, IsUnreserved);
}

std::string EncodeQueryUtf8(const std::string& utf8) {
    return PercentEncode(utf8, IsQueryValueChar);
}

// "{datasetId}" -> "datasetId".
std::wstring PlaceholderName(const std::wstring& placeholder) {
    // The size test comes first because front() and back() need a non-empty text, and a single
    // brace is no pair. Text without braces is returned unchanged.
    if (placeholder.size() >= 2 && placeholder.front() == L'{' && placeholder.back() == L'}') {
        return placeholder.substr(1, placeholder.size() - 2);
    }
    return placeholder;
}

// The name of the first "{name}" in `path` (letters, digits and "_" between the braces).
std::optional<std::wstring> FirstPlaceholderIn(const std::wstring& path) {
    // After a pair that holds no name the search resumes one character past its opening brace, not
    // past the closing one: in "{{id}" the first try yields "{id", the second "id".
    for (auto open = path.find(L'{'); open != std::wstring::npos;
         open = path.find(L'{', open + 1)) {
        const auto close = path.find(L'}', open + 1);
        // With no closing brace after this position there is none for a later opening brace
        // either.
        if (close == std::wstring::npos) {
            return std::nullopt;
        }
        const std::wstring name = path.substr(open + 1, close - open - 1);
        // all_of is true for an empty range, so without the first test "{}" would count as a
        // placeholder.
        const bool isName = !name.empty() && std::all_of(name.begin(), name.end(), [](wchar_t c) {
            return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') ||
                   (c >= L'0' && c <= L'9') || c == L'_';
        });
        if (isName) {
            return name;
        }
    }
    return std::nullopt;
}

}  // namespace

// ----- argument check ----------------------------------------------------------------------------

void AssignGenericError(ErrorCode& err, int64_t value, const std::wstring& message) {
    err.Assign(value, std::make_shared<GenericError>(message));
}

void AssignGenericError(ErrorCode& err, int64_t value, const std::wstring& name,
                        const std::wstring& message) {
    err.Assign(value, std::make_shared<GenericError>(name, message));
}

void AssignHttpError(ErrorCode& err, int64_t value, const std::wstring& name,
                     const std::wstring& message, int code, int subCode) {
    err.Assign(value, std::make_shared<HttpError>(name, message, code, subCode));
}

// ----- base URL, timeout -------------------------------------------------------------------------

std::wstring GetServiceBaseUrl(const std::wstring& serviceKey) {
    return ZelConfigManager::Get()->GetServiceUrl(serviceKey);
}

std::chrono::seconds GetHttpTimeout() {
    // A function-local static is initialised once even when several threads arrive together; a
    // later change of the configuration has no effect on it.
    static const std::chrono::seconds timeout(
        static_cast<int64_t>(ZelConfigManager::Get()->httpTimeout()));
    return timeout;
}

web::http::client::http_client_config ClientConfigWithTimeout(std::chrono::seconds timeout) {
    web::http::client::http_client_config config;
    // 30 seconds become 30,000,000 microseconds.
    config.set_timeout(std::chrono::microseconds(timeout.count() * 1000000));
    return config;
}

// ----- path --------------------------------------------------------------------------------------

std::wstring EncodePathSegment(const std::wstring& value) {
    // The encoding works on UTF-8 bytes and yields plain ASCII, so widening it again loses
    // nothing. "a/b" becomes "a%2Fb" and stays one segment.
    return utils::toWstring(EncodeSegmentUtf8(utils::UnicodeToUtf8(value)));
}

std::wstring EncodeQueryValue(const std::wstring& value) {
    return utils::toWstring(EncodeQueryUtf8(utils::UnicodeToUtf8(value)));
}

// The words are registered before any value is filled in, so identifiers do not become known
// words. It reads `m_path` because the parameter has been moved from.
RequestPath::RequestPath(std::wstring pathTemplate) : m_path(std::move(pathTemplate)) {
    // The template's own words are the service's routes: log lines may show them.
    AddKnownPathWords(m_path);
}

void RequestPath::NoteIfEmpty(const std::wstring& name, bool empty) {
    // The first empty value wins; later ones do not replace its name.
    if (empty && !m_emptyId) {
        m_emptyId = name;
    }
}

RequestPath& RequestPath::Fill(const std::wstring& placeholder, const std::wstring& value) {
    // Noted before the replacement, because afterwards an empty value is only a doubled slash in
    // the path. The encoding turns braces into "%7B" and "%7D", so a value reading "{dsVersion}"
    // is not taken for a placeholder by a later Fill.
    NoteIfEmpty(PlaceholderName(placeholder), value.empty());
    utils::strReplace(m_path, placeholder, EncodePathSegment(value));
    return *this;
}

RequestPath& RequestPath::Fill(const std::wstring& placeholder, const std::string& utf8Value) {
    NoteIfEmpty(PlaceholderName(placeholder), utf8Value.empty());
    // The value is UTF-8 already and is encoded directly, without a detour through wide text.
    utils::strReplace(m_path, placeholder, utils::toWstring(EncodeSegmentUtf8(utf8Value)));
    return *this;
}

RequestPath& RequestPath::Segment(const std::wstring& name, const std::wstring& value) {
    NoteIfEmpty(name, value.empty());
    m_path += L"/" + EncodePathSegment(value);
    return *this;
}

RequestPath& RequestPath::Literal(const std::wstring& text) {
    // Its words become known to the log as well, so only constant text belongs here.
    AddKnownPathWords(text);
    m_path += text;
    return *this;
}

RequestPath& RequestPath::Query(const std::wstring& name, const std::wstring& value) {
    return AddQuery(name, utils::UnicodeToUtf8(value));
}

RequestPath& RequestPath::Query(const std::wstring& name, const std::string& utf8Value) {
    return AddQuery(name, utf8Value);
}

RequestPath& RequestPath::AddQuery(const std::wstring& name, std::string utf8Value) {
    // Stored raw; Text() encodes names and values once, so a caller must not encode them
    // beforehand.
    m_query.emplace_back(utils::UnicodeToUtf8(name), std::move(utf8Value));
    return *this;
}

std::optional<std::wstring> RequestPath::UnfilledPlaceholder() const {
    return FirstPlaceholderIn(m_path);
}

std::wstring RequestPath::Text() const {
    if (m_query.empty()) {
        return m_path;
    }
    std::string query;
    for (const auto& [name, value] : m_query) {
        // Each member adds at least "=", so an empty `query` reliably means the first member,
        // which gets no "&".
        query += query.empty() ? "" : "&";
        query += EncodeQueryUtf8(name) + "=" + EncodeQueryUtf8(value);
    }
    // A template may bring a query of its own: "/a?x=1" with y=2 gives "/a?x=1&y=2". A "?" inside
    // a filled value is already "%3F" and does not count.
    const wchar_t* separator = m_path.find(L'?') == std::wstring::npos ? L"?" : L"&";
    return m_path + separator + utils::toWstring(query);
}

// ----- request, send -----------------------------------------------------------------------------

ServiceRequest::ServiceRequest(const std::wstring& serviceKey, web::http::method method,
                               std::wstring pathAndQuery)
    : ServiceRequest(UrlTag{}, GetServiceBaseUrl(serviceKey), std::move(method),
                     std::move(pathAndQuery)) {
    // Runs after the delegated constructor has set `m_path`. The scan covers the query too, so a
    // plain text with a raw "{name}" in it is refused by Send; Text() encodes such braces.
    m_unfilled = FirstPlaceholderIn(m_path);
}

ServiceRequest::ServiceRequest(UrlTag, std::wstring baseUrl, web::http::method method,
                               std::wstring pathAndQuery)
    : m_baseUrl(std::move(baseUrl)),
      m_method(std::move(method)),
      m_path(std::move(pathAndQuery)),
      m_body(web::json::value::null()) {}

ServiceRequest::ServiceRequest(const std::wstring& serviceKey, web::http::method method,
                               const RequestPath& path)
    : ServiceRequest(serviceKey, std::move(method), path.Text()) {
    // Tests `m_method`, as the parameter has been moved from. A GET with an empty id is let
    // through, so operations that mind must check it themselves.
    if (m_method != web::http::methods::GET) {
        m_emptyId = path.EmptyId();
    }
}

ServiceRequest ServiceRequest::ToBaseUrl(std::wstring baseUrl, web::http::method method,
                                         std::wstring pathAndQuery) {
    // Skips the placeholder scan: a path from outside is no template, and braces in it must not
    // stop the request.
    return ServiceRequest(UrlTag{}, std::move(baseUrl), std::move(method), std::move(pathAndQuery));
}

ServiceRequest& ServiceRequest::Body(web::json::value body) {
    m_body = std::move(body);
    // Send prefers a text body, so an earlier one has to go for this JSON body to take effect. The
    // last of Body and TextBody wins.
    m_textBody.reset();
    return *this;
}

ServiceRequest& ServiceRequest::TextBody(std::wstring text) {
    m_textBody = std::move(text);
    return *this;
}

ServiceRequest& ServiceRequest::Header(const std::wstring& name, const std::wstring& value) {
    m_headers.emplace_back(name, value);
    return *this;
}

ServiceRequest& ServiceRequest::Timeout(std::chrono::seconds timeout) {
    m_timeout = timeout;
    return *this;
}

ServiceRequest& ServiceRequest::CachedTimeout() {
    return Timeout(GetHttpTimeout());
}

web::http::http_response ServiceRequest::Send(ErrorCode& err) const {
    // An empty id is reported before an open placeholder. The message holds the name alone, for
    // example "datasetId is empty".
    const auto refusal = m_emptyId    ? std::optional<std::wstring>(*m_emptyId + L" is empty")
                         : m_unfilled ? std::optional<std::wstring>(*m_unfilled + L" is not filled")
                                      : std::nullopt;
    if (refusal) {
        const std::wstring& message = *refusal;
        ILogManager::Get()->Error(L"[ZELSDK]ZelWebService - " + fromStringT(m_method) +
                                  L" refused: " + message);
        AssignGenericError(err, ErrorValue::FAILED, L"GenericError", message);
        // Status 0 fails a test for 200, so callers need no separate branch for a refused request.
        return web::http::http_response(0);
    }
    // The stored parts are only read, so the same object can be sent again.
    const auto client = m_timeout ? CreateClient(m_baseUrl, ClientConfigWithTimeout(*m_timeout))
                                  : CreateClient(m_baseUrl);
    const auto request = m_textBody ? CreateRequest(m_method, m_path, *m_textBody)
                                    : CreateRequest(m_method, m_path, m_body);
    for (const auto& [name, value] : m_headers) {
        // Added to whatever CreateRequest has set. The REST SDK joins a repeated name into one
        // comma-separated value instead of replacing it.
        request->headers().add(toStringT(name), toStringT(value));
    }
    // Every answer of the service is JSON or a short text: its body is bounded and read ahead.
    request->set_response_stream(BoundedAnswerStream());
    auto response = ExecuteRequest(client, request, err);
    // Blocks until the body has been read and rethrows what went wrong on the way, such as
    // AnswerTooLarge, so Send can throw besides filling `err`.
    SettleAnswerBody(response).get();
    return response;
}

// ----- status test -------------------------------------------------------------------------------

void LogFailureCode(const std::wstring& logName, int status) {
    ILogManager::Get()->Error(logName + L" - code:" + utils::toWstring(status));
}

bool CheckStatus(const web::http::http_response& response, const std::wstring& logName) {
    // Only 200 passes; 201 or 204 count as failures, and a refused request is logged as "code:0".
    if (response.status_code() == web::http::status_codes::OK) {
        return true;
    }
    LogFailureCode(logName, response.status_code());
    return false;
}

// ----- answer and envelope -----------------------------------------------------------------------

web::json::value ReadJson(const web::http::http_response& response) {
    // Extraction consumes the body, so read it once per response. get() throws on malformed JSON
    // or on another content type.
    return response.extract_json().get();
}

web::json::value ReadJsonAnyContentType(const web::http::http_response& response) {
    // `true` drops the content-type test only; text that is not JSON still throws.
    return response.extract_json(true).get();
}

}  // namespace core
}  // namespace ZelWebService
}  // namespace zel
