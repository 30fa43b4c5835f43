#include "ZelNetwork/Sanitizer.h"

#include <cpprest/json.h>

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "Bedrock/Utils.h"
#include "CurrentSession.h"
#include "zelcompat/StringT.h"

namespace zel::ZelWebService {
namespace {

// JSON members whose string values are the service's own status and identifiers.
constexpr std::wstring_view kHarmlessMembers[] = {L"code", L"msg", L"message", L"id"};

// Characters that end a URL inside a text.
constexpr std::wstring_view kUrlEnds = L" \t\r\n\"'<>\\";

// Words that name a secret wherever they head a parameter name ("X-Amz-Signature", "sig",
// "access_token", "AccountKey", "Credential"): the value given to such a name is masked in free
// text too.
constexpr std::wstring_view kSecretNameWords[] = {L"signature",  L"token",    L"key",
                                                  L"credential", L"password", L"secret"};
constexpr std::wstring_view kSecretNames[] = {L"sig", L"pwd", L"bearer"};

// A run this long of token characters mixing upper case, lower case and digits is taken for a
// credential wherever it stands; identifiers (lower-case hex, GUIDs, words) never mix all three.
constexpr std::size_t kTokenRunLength = 24;

constexpr std::wstring_view kMaskHead = L"<";
constexpr std::wstring_view kMaskTail = L" chars>";

using Echoes = std::vector<std::wstring>;

class KnownPathWords {
public:
    static KnownPathWords& Get() {
        static KnownPathWords words;
        return words;
    }

    void Add(std::wstring word) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_words.insert(std::move(word));
    }

    bool Holds(const std::wstring& word) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_words.count(word) > 0;
    }

private:
    mutable std::mutex m_mutex;
    std::set<std::wstring> m_words;
};

std::wstring Mask(std::size_t length) {
    return std::wstring(kMaskHead) + std::to_wstring(length) + std::wstring(kMaskTail);
}

bool IsMask(std::wstring_view text) {
    if (text.size() <= kMaskHead.size() + kMaskTail.size() ||
        text.substr(0, kMaskHead.size()) != kMaskHead ||
        text.substr(text.size() - kMaskTail.size()) != kMaskTail) {
        return false;
    }
    const auto digits =
        text.substr(kMaskHead.size(), text.size() - kMaskHead.size() - kMaskTail.size());
    return std::all_of(digits.begin(), digits.end(),
                       [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

template <typename Piece>
void ForEachPiece(const std::wstring& text, wchar_t separator, Piece&& piece) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        piece(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start),
              end == std::wstring::npos);
        if (end == std::wstring::npos) {
            return;
        }
        start = end + 1;
    }
}

std::wstring PathShape(const std::wstring& path) {
    std::wstring out;
    ForEachPiece(path, L'/', [&](const std::wstring& segment, bool last) {
        const bool kept =
            segment.empty() || IsMask(segment) || KnownPathWords::Get().Holds(segment);
        out += kept ? segment : Mask(segment.size());
        if (!last) {
            out += L'/';
        }
    });
    return out;
}

std::wstring QueryShape(const std::wstring& query) {
    std::wstring out;
    ForEachPiece(query, L'&', [&](const std::wstring& member, bool last) {
        const std::size_t eq = member.find(L'=');
        if (eq == std::wstring::npos) {
            out += IsMask(member) ? member : Mask(member.size());
        } else {
            const std::wstring value = member.substr(eq + 1);
            const bool kept = value.empty() || IsMask(value);
            out += member.substr(0, eq + 1) + (kept ? value : Mask(value.size()));
        }
        if (!last) {
            out += L'&';
        }
    });
    return out;
}

bool IsAsciiAlnum(wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// Every whole-word occurrence of an echoed value becomes its mask; longer values first, so a
// value holding a shorter one is masked whole.
std::wstring MaskEchoes(std::wstring text, const Echoes& echoes) {
    for (const auto& echo : echoes) {
        std::size_t at = 0;
        while ((at = text.find(echo, at)) != std::wstring::npos) {
            const std::size_t end = at + echo.size();
            const bool whole = (at == 0 || !IsAsciiAlnum(text[at - 1])) &&
                               (end == text.size() || !IsAsciiAlnum(text[end]));
            if (!whole) {
                ++at;
                continue;
            }
            const std::wstring mask = Mask(echo.size());
            text.replace(at, echo.size(), mask);
            at += mask.size();
        }
    }
    return text;
}

bool IsNameChar(wchar_t c) {
    return IsAsciiAlnum(c) || c == L'_' || c == L'-' || c == L'.';
}

bool IsTokenChar(wchar_t c) {
    return IsAsciiAlnum(c) || c == L'_' || c == L'-' || c == L'+' || c == L'/' || c == L'=' ||
           c == L'%' || c == L'.' || c == L'~';
}

std::wstring Lower(std::wstring_view text) {
    std::wstring lower(text);
    for (auto& c : lower) {
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c - L'A' + L'a');
        }
    }
    return lower;
}

bool IsSecretName(std::wstring_view name) {
    const std::wstring lower = Lower(name);
    const auto contains = [&](std::wstring_view word) {
        return lower.find(word) != std::wstring::npos;
    };
    return std::any_of(std::begin(kSecretNameWords), std::end(kSecretNameWords), contains) ||
           std::find(std::begin(kSecretNames), std::end(kSecretNames), lower) !=
               std::end(kSecretNames);
}

// Where the value given to the name that ends at `nameEnd` begins: after "=", ":" or the closing
// of an XML element ("<Signature>"), blanks and an opening quote skipped; npos when no value
// follows.
std::size_t ValueStart(const std::wstring& text, std::size_t nameEnd, bool element) {
    std::size_t at = nameEnd;
    if (element) {
        return at < text.size() && text[at] == L'>' ? at + 1 : std::wstring::npos;
    }
    while (at < text.size() && text[at] == L' ') {
        ++at;
    }
    if (at >= text.size() || (text[at] != L'=' && text[at] != L':')) {
        return std::wstring::npos;
    }
    ++at;
    while (at < text.size() && (text[at] == L' ' || text[at] == L'"' || text[at] == L'\'')) {
        ++at;
    }
    return at;
}

// The value a secret name is given, up to the first character that ends a value: a blank, a
// quote, a separator or the start of the next element.
std::size_t ValueEnd(const std::wstring& text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && kUrlEnds.find(text[end]) == std::wstring_view::npos &&
           text[end] != L'&' && text[end] != L',' && text[end] != L';') {
        ++end;
    }
    return end;
}

bool HasCharIn(std::wstring_view text, wchar_t from, wchar_t to) {
    return std::any_of(text.begin(), text.end(), [&](wchar_t c) { return c >= from && c <= to; });
}

// A word that is no word of a sentence: it holds a digit, or upper case past its first letter.
bool LooksLikeCredential(std::wstring_view word) {
    return word.size() >= 4 &&
           (HasCharIn(word, L'0', L'9') || HasCharIn(word.substr(1), L'A', L'Z'));
}

// Free text that gives a secret name a value ("sig=..", "token: ..", "<Signature>..</Signature>"):
// the value becomes its mask.
std::wstring MaskSecretValues(const std::wstring& text) {
    std::wstring out;
    std::size_t at = 0;
    while (at < text.size()) {
        if (!IsNameChar(text[at]) || (at > 0 && IsNameChar(text[at - 1]))) {
            out += text[at++];
            continue;
        }
        std::size_t nameEnd = at;
        while (nameEnd < text.size() && IsNameChar(text[nameEnd])) {
            ++nameEnd;
        }
        out.append(text, at, nameEnd - at);
        const bool element = at > 0 && text[at - 1] == L'<';
        const bool secret = IsSecretName(std::wstring_view(text).substr(at, nameEnd - at));
        std::size_t value = secret ? ValueStart(text, nameEnd, element) : std::wstring::npos;
        std::size_t end = value == std::wstring::npos ? value : ValueEnd(text, value);
        if (secret && value == std::wstring::npos) {
            // "token Ab3dE9 refused": a word after the name that looks like a credential.
            value = std::min(text.find_first_not_of(L' ', nameEnd), text.size());
            end = value;
            while (end < text.size() && IsTokenChar(text[end])) {
                ++end;
            }
            if (value == nameEnd ||
                !LooksLikeCredential(std::wstring_view(text).substr(value, end - value))) {
                value = std::wstring::npos;
            }
        }
        at = nameEnd;
        if (value == std::wstring::npos || (value < text.size() && text[value] == L'<')) {
            continue;
        }
        out.append(text, at, value - at);
        if (end > value) {
            out += Mask(end - value);
        }
        at = end;
    }
    return out;
}

bool LooksLikeToken(std::wstring_view run) {
    return run.size() >= kTokenRunLength && HasCharIn(run, L'A', L'Z') &&
           HasCharIn(run, L'a', L'z') && HasCharIn(run, L'0', L'9');
}

// Characters of one run: a path or a dotted name is looked at piece by piece.
bool IsRunChar(wchar_t c) {
    return IsTokenChar(c) && c != L'/' && c != L'.';
}

// Every long token-shaped run of free text becomes its mask.
std::wstring MaskTokenRuns(const std::wstring& text) {
    std::wstring out;
    std::size_t at = 0;
    while (at < text.size()) {
        if (!IsRunChar(text[at])) {
            out += text[at++];
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && IsRunChar(text[end])) {
            ++end;
        }
        const std::wstring_view run = std::wstring_view(text).substr(at, end - at);
        out += LooksLikeToken(run) ? Mask(run.size()) : std::wstring(run);
        at = end;
    }
    return out;
}

// Text between URLs: echoed values, the values of secret names and token-shaped runs masked.
std::wstring MaskPlainText(const std::wstring& text, const Echoes& echoes) {
    return MaskTokenRuns(MaskSecretValues(MaskEchoes(text, echoes)));
}

// A URL as text: what stays of its origin (user info masked), its path and its query; the
// fragment is dropped.
struct UrlText {
    std::wstring origin;
    std::wstring path;
    std::optional<std::wstring> query;
};

UrlText SplitUrl(const std::wstring& url) {
    const std::size_t separator = url.find(L"://");
    const std::size_t authorityStart = separator == std::wstring::npos ? 0 : separator + 3;
    const std::size_t pathStart = std::min(url.find_first_of(L"/?#", authorityStart), url.size());
    const std::wstring authority = url.substr(authorityStart, pathStart - authorityStart);
    UrlText parts;
    parts.origin = url.substr(0, authorityStart);
    const std::size_t at = authority.rfind(L'@');
    if (at == std::wstring::npos) {
        parts.origin += authority;
    } else {
        const std::wstring userInfo = authority.substr(0, at);
        parts.origin +=
            (IsMask(userInfo) ? userInfo : Mask(userInfo.size())) + authority.substr(at);
    }
    std::wstring rest = url.substr(pathStart);
    rest.erase(std::min(rest.find(L'#'), rest.size()));
    const std::size_t question = rest.find(L'?');
    parts.path = rest.substr(0, question);
    if (question != std::wstring::npos) {
        parts.query = rest.substr(question + 1);
    }
    return parts;
}

// The URL with the first `keptPath` characters of its path in the clear.
std::wstring RenderUrl(const UrlText& url, std::size_t keptPath) {
    return url.origin + url.path.substr(0, keptPath) + PathShape(url.path.substr(keptPath)) +
           (url.query ? L"?" + QueryShape(*url.query) : L"");
}

// The end of a URL that runs on from `from`: the first character that cannot be part of one.
// The masks of an already sanitized URL are part of it.
std::size_t UrlEnd(const std::wstring& text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size()) {
        if (text[end] == L'<') {
            const std::size_t close = text.find(L'>', end);
            if (close != std::wstring::npos &&
                IsMask(std::wstring_view(text).substr(end, close - end + 1))) {
                end = close + 1;
                continue;
            }
        }
        if (kUrlEnds.find(text[end]) != std::wstring_view::npos) {
            break;
        }
        ++end;
    }
    return end;
}

std::size_t SchemeStart(const std::wstring& text, std::size_t separator, std::size_t floor) {
    std::size_t start = separator;
    while (start > floor && (IsAsciiAlnum(text[start - 1]) || text[start - 1] == L'+' ||
                             text[start - 1] == L'.' || text[start - 1] == L'-')) {
        --start;
    }
    return start;
}

// Free text: each URL by its shape, echoed values masked in the rest.
std::wstring SanitizeFreeText(const std::wstring& text, const Echoes& echoes) {
    std::wstring out;
    std::size_t position = 0;
    for (;;) {
        const std::size_t separator = text.find(L"://", position);
        if (separator == std::wstring::npos) {
            break;
        }
        const std::size_t start = SchemeStart(text, separator, position);
        const std::size_t end = UrlEnd(text, separator + 3);
        out += MaskPlainText(text.substr(position, start - position), echoes);
        const std::wstring url = text.substr(start, end - start);
        out += start == separator || end == separator + 3 ? url : RenderUrl(SplitUrl(url), 0);
        position = end;
    }
    return out + MaskPlainText(text.substr(position), echoes);
}

bool IsHarmlessMember(const std::wstring& name) {
    return std::find(std::begin(kHarmlessMembers), std::end(kHarmlessMembers), name) !=
           std::end(kHarmlessMembers);
}

bool IsWholeUrl(const std::wstring& text) {
    const std::size_t separator = text.find(L"://");
    return separator != std::wstring::npos && separator > 0 &&
           SchemeStart(text, separator, 0) == 0 && UrlEnd(text, separator + 3) == text.size();
}

std::wstring JsonStringValue(const std::wstring& member, const std::wstring& content,
                             const Echoes& echoes) {
    if (content.empty() || IsMask(content)) {
        return content;
    }
    if (IsHarmlessMember(member)) {
        return SanitizeFreeText(content, echoes);
    }
    if (IsWholeUrl(content)) {
        return SanitizeFreeText(content, {});
    }
    return Mask(content.size());
}

// Index of the quote that closes the string opened at `open`.
std::size_t StringEnd(const std::wstring& text, std::size_t open) {
    std::size_t at = open + 1;
    while (at < text.size() && text[at] != L'"') {
        at += text[at] == L'\\' ? 2 : 1;
    }
    return std::min(at, text.size());
}

struct Container {
    bool object = false;
    bool expectName = false;
    std::wstring member;  // the member a value belongs to; an array's values share its own
};

bool IsJsonDocument(const std::wstring& text) {
    const std::size_t first = text.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos || (text[first] != L'{' && text[first] != L'[')) {
        return false;
    }
    try {
        web::json::value::parse(toStringT(text));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A JSON document with its layout kept: member names as they are, string values masked unless
// known to be harmless; numbers, true, false and null are left.
std::wstring SanitizeJson(const std::wstring& text, const Echoes& echoes) {
    std::wstring out;
    out.reserve(text.size());
    std::vector<Container> open;
    std::size_t at = 0;
    while (at < text.size()) {
        const wchar_t c = text[at];
        if (c == L'"') {
            const std::size_t close = StringEnd(text, at);
            const std::wstring content = text.substr(at + 1, close - at - 1);
            if (!open.empty() && open.back().object && open.back().expectName) {
                open.back().member = content;
                open.back().expectName = false;
                out += L'"' + content + L'"';
            } else {
                const std::wstring member = open.empty() ? L"" : open.back().member;
                out += L'"' + JsonStringValue(member, content, echoes) + L'"';
            }
            at = close + 1;
            continue;
        }
        if (c == L'{' || c == L'[') {
            open.push_back({c == L'{', c == L'{', open.empty() ? L"" : open.back().member});
        } else if ((c == L'}' || c == L']') && !open.empty()) {
            open.pop_back();
        } else if (c == L',' && !open.empty() && open.back().object) {
            open.back().expectName = true;
        }
        out += c;
        ++at;
    }
    return out;
}

void SortLongestFirst(Echoes& echoes) {
    std::sort(echoes.begin(), echoes.end(),
              [](const std::wstring& a, const std::wstring& b) { return a.size() > b.size(); });
}

// The signed-in user's access token is masked in every text, sent or not.
std::wstring SanitizeWith(const std::wstring& text, Echoes echoes) {
    const std::string accessToken = network::CurrentAccessToken();
    if (!accessToken.empty()) {
        echoes.push_back(utils::Utf8ToUnicode(accessToken));
        SortLongestFirst(echoes);
    }
    return IsJsonDocument(text) ? SanitizeJson(text, echoes) : SanitizeFreeText(text, echoes);
}

void AddEcho(Echoes& echoes, const utility::string_t& raw) {
    if (raw.empty()) {
        return;
    }
    echoes.push_back(fromStringT(raw));
    const auto decoded = fromStringT(web::uri::decode(raw));
    if (decoded != echoes.back()) {
        echoes.push_back(decoded);
    }
}

// The values a request carried: its path values, query values, user info and bearer token.
Echoes SentValues(const web::http::http_request& request) {
    Echoes echoes;
    const web::uri relative = request.relative_uri();
    for (const auto& segment : web::uri::split_path(relative.path())) {
        if (!KnownPathWords::Get().Holds(fromStringT(segment))) {
            AddEcho(echoes, segment);
        }
    }
    const web::uri absolute = request.absolute_uri();
    const auto query = absolute.query().empty() ? relative.query() : absolute.query();
    for (const auto& member : web::uri::split_query(query)) {
        AddEcho(echoes, member.second);
    }
    AddEcho(echoes, absolute.user_info());
    utility::string_t authorization;
    if (request.headers().match(web::http::header_names::authorization, authorization)) {
        const utility::string_t bearer = ZSTR("Bearer ");
        AddEcho(echoes, authorization.rfind(bearer, 0) == 0 ? authorization.substr(bearer.size())
                                                            : authorization);
    }
    return echoes;
}

}  // namespace

void AddKnownPathWords(const std::wstring& pathTemplate) {
    ForEachPiece(pathTemplate.substr(0, pathTemplate.find(L'?')), L'/',
                 [](const std::wstring& segment, bool) {
                     if (!segment.empty() && segment.find(L'{') == std::wstring::npos) {
                         KnownPathWords::Get().Add(segment);
                     }
                 });
}

std::wstring SanitizeUrl(const web::uri& url) {
    return RenderUrl(SplitUrl(fromStringT(url.to_string())), 0);
}

std::wstring SanitizeTarget(const web::uri& absolute, const web::uri& relative) {
    const UrlText url = SplitUrl(fromStringT(absolute.to_string()));
    std::wstring relativePath = fromStringT(relative.path());
    if (relativePath == L"/") {
        relativePath.clear();
    }
    const bool split = url.path.size() >= relativePath.size() &&
                       url.path.compare(url.path.size() - relativePath.size(), std::wstring::npos,
                                        relativePath) == 0;
    return RenderUrl(url, split ? url.path.size() - relativePath.size() : 0);
}

std::wstring SanitizeText(const std::wstring& text) {
    return SanitizeWith(text, {});
}

std::wstring SanitizeAnswerText(const std::wstring& text, const web::http::http_request& request) {
    return SanitizeWith(text, SentValues(request));
}

std::wstring SanitizedWhat(const std::exception& e) {
    return SanitizeText(utils::toWstringTrimTrailingCarriageReturn(e.what()));
}

}  // namespace zel::ZelWebService
