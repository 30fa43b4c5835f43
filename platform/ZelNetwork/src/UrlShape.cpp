/*
 * Renders a URL for a log line piece by piece, putting lengths where values could be secret.
 * UrlShape emits the parts in URL order and hands the path to PathShape and the query to
 * QueryShape. Both split their text at separators and put Shape's length marker in place of what
 * must not show. Lengths count the characters of the URL as it is written, so an escape such as
 * %20 counts as three.
 */
#include "UrlShape.h"

#include <cstddef>

#include "zelcompat/StringT.h"

namespace zel::network {
namespace {

// Path segments at least this long that are not plain lower-case words are taken for tokens or
// identifiers that may be secrets.
constexpr std::size_t kSecretSegmentLength = 16;

std::wstring Shape(std::size_t length) {
    return L"<" + std::to_wstring(length) + L" chars>";
}

bool IsPlainWordChar(wchar_t c) {
    return (c >= L'a' && c <= L'z') || c == L'_' || c == L'-' || c == L'.';
}

// Both tests must hold. "report-final.bin" has 16 characters but only plain ones, so it stays;
// "a1b2c3d4e5f6a7b8" also has 16 but holds digits, so it becomes "<16 chars>". Cut to 15
// characters, it would stay.
bool LooksSecret(const std::wstring& segment) {
    if (segment.size() < kSecretSegmentLength) {
        return false;
    }
    for (wchar_t c : segment) {
        if (!IsPlainWordChar(c)) {
            return true;
        }
    }
    return false;
}

std::wstring PathShape(const std::wstring& path) {
    std::wstring out;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find(L'/', start);
        const std::size_t end = slash == std::wstring::npos ? path.size() : slash;
        const std::wstring segment = path.substr(start, end - start);
        out += LooksSecret(segment) ? Shape(segment.size()) : segment;
        if (slash == std::wstring::npos) {
            break;
        }
        out += L'/';
        start = slash + 1;
    }
    return out;
}

std::wstring QueryShape(const std::wstring& query) {
    std::wstring out;
    std::size_t start = 0;
    while (start < query.size()) {
        const std::size_t amp = query.find(L'&', start);
        const std::size_t end = amp == std::wstring::npos ? query.size() : amp;
        const std::wstring pair = query.substr(start, end - start);
        const std::size_t eq = pair.find(L'=');
        if (!out.empty()) {
            out += L'&';
        }
        // Only the first '=' splits a pair, so "a=b=c" gives "a=<3 chars>". A pair without '='
        // could be all value, so it is masked whole: "sig=abc&flag" gives "sig=<3 chars>&<4
        // chars>".
        out += eq == std::wstring::npos ? Shape(pair.size())
                                        : pair.substr(0, eq) + L"=" + Shape(pair.size() - eq - 1);
        start = end + 1;
    }
    return out;
}

}  // namespace

std::wstring UrlShape(const web::uri& url) {
    std::wstring out;
    if (!url.scheme().empty()) {
        out += fromStringT(url.scheme()) + L"://";
    }
    if (!url.user_info().empty()) {
        out += Shape(url.user_info().size()) + L"@";
    }
    out += fromStringT(url.host());
    if (url.port() > 0) {
        out += L":" + std::to_wstring(url.port());
    }
    out += PathShape(fromStringT(url.path()));
    if (!url.query().empty()) {
        out += L"?" + QueryShape(fromStringT(url.query()));
    }
    return out;
}

}  // namespace zel::network
