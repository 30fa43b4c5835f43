#pragma once

// One request as the scripted service received it, for tests to assert what a client sent.

#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace zel::test {

// Header names compare without regard to ASCII case, as HTTP defines them.
struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

using HeaderMap = std::multimap<std::string, std::string, CaseInsensitiveLess>;

struct RecordedRequest {
    std::size_t sequence = 0;  // 0 for the first request the service received, then 1, 2, ...
    std::string method;
    std::string target;   // the raw request target: path and query exactly as sent
    std::string rawPath;  // target before '?', percent-encoding intact
    std::string path;     // rawPath percent-decoded
    std::string query;    // raw text after '?', empty when there is none
    std::multimap<std::string, std::string> queryParams;  // decoded names and values
    HeaderMap headers;                                    // as sent
    std::string body;                                     // bytes as received
    // The inflated body when the request said "Content-Encoding: gzip" and the bytes inflate.
    std::optional<std::string> gunzippedBody;

    bool HasHeader(const std::string& name) const;
    // The first value of the header, empty when absent.
    std::string Header(const std::string& name) const;
    std::size_t HeaderCount(const std::string& name) const;
    // The first value of a decoded query parameter, empty when absent.
    std::string QueryParam(const std::string& name) const;
    // The first path segment: the service key the client's base URL carried ("project", ...).
    std::string Key() const;
    // The body a server would act on: inflated when gzip, otherwise as received.
    const std::string& Payload() const;
};

}  // namespace zel::test
