#pragma once

#include <cpprest/base_uri.h>

#include <string>

namespace zel::network {

// A URL fit for a log line: scheme, host, port and path, with every query value, any user info
// and every secret-looking path segment (a token placed in the path) replaced by its length,
// e.g. "https://store.example/bucket/a.bin?sig=<43 chars>&se=<20 chars>". The fragment is left
// out.
std::wstring UrlShape(const web::uri& url);

}  // namespace zel::network
