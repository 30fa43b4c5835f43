#pragma once

// The one rule by which outside text reaches a log line, a handler's text or an error message.
// It is an allow-list: what is kept is the shape (scheme, host and port of a URL, its path
// structure, the names of query members and of JSON members) and the values known to be
// harmless; every other value becomes its length, "<N chars>". Nothing is guessed from how a
// value looks, so a short or lower-case token is masked like a long one.
//
// Known to be harmless:
// - in a URL path, the words of the service's routes (AddKnownPathWords); in a request target
//   also the path of the client's base URL, which is the host's configuration or the address
//   the client was made for;
// - in a JSON text, numbers, true, false and null, and the strings of the members "code", "msg",
//   "message" and "id" (which still pass the free-text rule); a string that is a URL keeps its
//   shape;
// - in other text, everything but URLs, which keep their shape, the signed-in user's access
//   token, and the values a request sent (path values, query values, its bearer token), masked
//   wherever the answer echoes them.
// The masks are stable: sanitizing a sanitized text changes nothing.

#include <cpprest/base_uri.h>
#include <cpprest/http_msg.h>

#include <exception>
#include <string>

#include "ZelNetwork/ZelNetworkExport.h"

namespace zel::ZelWebService {

// Adds every segment of a path template that holds no placeholder ("{id}") to the route words
// kept in the clear. The library calls it for each template it builds a request path from.
ZELNETWORK_API void AddKnownPathWords(const std::wstring& pathTemplate);

// "https://host:port/<route words or N chars>?name=<N chars>": user info masked, fragment left
// out.
ZELNETWORK_API std::wstring SanitizeUrl(const web::uri& url);

// The URL a request went to, given the full URL and the request's relative part: the base URL's
// path is kept, the relative path and every query value as in SanitizeUrl.
ZELNETWORK_API std::wstring SanitizeTarget(const web::uri& absolute, const web::uri& relative);

// Any text for a log line, a handler or an error message: a JSON object or array keeps its
// layout with its values masked as above; in any other text each URL keeps its shape only.
ZELNETWORK_API std::wstring SanitizeText(const std::wstring& text);

// An answer's text: SanitizeText, and besides every value the request sent is masked wherever
// the text echoes it as a whole word.
ZELNETWORK_API std::wstring SanitizeAnswerText(const std::wstring& text,
                                               const web::http::http_request& request);

// An exception's text for a log line or a message: what() as wide text, trailing CR and LF
// dropped, then SanitizeText.
ZELNETWORK_API std::wstring SanitizedWhat(const std::exception& e);

}  // namespace zel::ZelWebService
