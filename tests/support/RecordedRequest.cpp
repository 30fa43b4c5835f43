/*
 * Lookup helpers over a recorded request. Header lookups share the ordering of
 * CaseInsensitiveLess, while query parameter names compare exactly.
 */
#include "RecordedRequest.h"

#include <algorithm>

namespace zel::test {
namespace {

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

// Names differing only in ASCII case are equivalent because neither is less: "Content-Type" and
// "content-type" share one key.
bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return LowerAscii(x) < LowerAscii(y);
    });
}

bool RecordedRequest::HasHeader(const std::string& name) const {
    return headers.count(name) > 0;
}

std::string RecordedRequest::Header(const std::string& name) const {
    // lower_bound, not find: a repeated header answers with its first value.
    const auto it = headers.lower_bound(name);
    // lower_bound may land on the next greater name, so the second test rules out a header that is
    // absent.
    return it == headers.end() || headers.key_comp()(name, it->first) ? std::string() : it->second;
}

std::size_t RecordedRequest::HeaderCount(const std::string& name) const {
    return headers.count(name);
}

std::string RecordedRequest::QueryParam(const std::string& name) const {
    const auto it = queryParams.lower_bound(name);
    return it == queryParams.end() || it->first != name ? std::string() : it->second;
}

std::string RecordedRequest::Key() const {
    // For "/project/v2", start is 1 and end is 8, giving "project"; "/" gives an empty key.
    const std::size_t start = path.empty() || path[0] != '/' ? 0 : 1;
    const std::size_t end = path.find('/', start);
    return path.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

const std::string& RecordedRequest::Payload() const {
    // Returns a reference into this request, so it must not outlive it. An inflated body that is
    // empty still wins over the raw bytes.
    return gunzippedBody ? *gunzippedBody : body;
}

}  // namespace zel::test
