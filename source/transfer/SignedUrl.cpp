/*
 * Judges a storage address by cheap character checks first and a full parse after.
 */
#include "transfer/SignedUrl.h"

#include <cpprest/base_uri.h>

#include <algorithm>

#include "Bedrock/Utils.h"
#include "zelcompat/StringT.h"

namespace zel::transfer {
namespace {

const std::wstring kAllowedSchemes[] = {L"http", L"https"};

bool IsControl(wchar_t c) {
    return c < 0x20 || c == 0x7F;
}

std::wstring BlanksEncoded(std::wstring url) {
    // The loop can end because the replacement itself holds no blank.
    while (utils::strReplace(url, L" ", L"%20")) {
    }
    return url;
}

}  // namespace

bool IsUsableStorageUrl(const std::wstring& url) {
    if (url.empty() || std::any_of(url.begin(), url.end(), IsControl)) {
        return false;
    }
    const auto text = toStringT(BlanksEncoded(url));
    // Checked before the parse, since the web::uri constructor throws on malformed text.
    if (!web::uri::validate(text)) {
        return false;
    }
    const web::uri parsed(text);
    // Lower-cased because the list is compared exactly: "HTTPS" has to match "https".
    const auto scheme = utils::LowerString(fromStringT(parsed.scheme()));
    return !parsed.host().empty() &&
           std::find(std::begin(kAllowedSchemes), std::end(kAllowedSchemes), scheme) !=
               std::end(kAllowedSchemes);
}

}  // namespace zel::transfer
