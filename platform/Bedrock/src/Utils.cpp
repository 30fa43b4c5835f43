#include "Bedrock/Utils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <limits>
#include <system_error>
#include <type_traits>

static_assert(sizeof(wchar_t) == 4, "wide texts hold one code point per wchar_t");

namespace zel {
namespace utils {
namespace {

constexpr char32_t kReplacementChar = 0xFFFD;
constexpr char32_t kMaxCodePoint = 0x10FFFF;

// Well-formed UTF-8 lead bytes: how many continuation bytes follow and the allowed range of the
// first one (the narrower ranges rule out overlong forms, surrogates and values past U+10FFFF).
struct LeadRange {
    unsigned char first;
    unsigned char last;
    int trailCount;
    unsigned char secondLow;
    unsigned char secondHigh;
};

constexpr std::array<LeadRange, 8> kLeadRanges{{
    {0xC2, 0xDF, 1, 0x80, 0xBF},
    {0xE0, 0xE0, 2, 0xA0, 0xBF},
    {0xE1, 0xEC, 2, 0x80, 0xBF},
    {0xED, 0xED, 2, 0x80, 0x9F},
    {0xEE, 0xEF, 2, 0x80, 0xBF},
    {0xF0, 0xF0, 3, 0x90, 0xBF},
    {0xF1, 0xF3, 3, 0x80, 0xBF},
    {0xF4, 0xF4, 3, 0x80, 0x8F},
}};

// Payload bits of a lead byte by number of continuation bytes.
constexpr std::array<unsigned char, 4> kLeadMasks{{0x7F, 0x1F, 0x0F, 0x07}};

// The first byte that may lead a sequence, and for it and each byte after it the index of its
// range in kLeadRanges (-1: it leads no well-formed sequence), so that a lead is found at once.
constexpr unsigned char kFirstLead = 0xC0;
constexpr std::array<int8_t, 0x100 - kFirstLead> kLeadIndex = [] {
    std::array<int8_t, 0x100 - kFirstLead> index{};
    for (auto& entry : index) {
        entry = -1;
    }
    for (size_t range = 0; range < kLeadRanges.size(); ++range) {
        for (int byte = kLeadRanges[range].first; byte <= kLeadRanges[range].last; ++byte) {
            index[static_cast<size_t>(byte - kFirstLead)] = static_cast<int8_t>(range);
        }
    }
    return index;
}();

const LeadRange* findLead(unsigned char byte) {
    if (byte < kFirstLead) {
        return nullptr;
    }
    const int8_t range = kLeadIndex[byte - kFirstLead];
    return range < 0 ? nullptr : &kLeadRanges[static_cast<size_t>(range)];
}

// Decodes one sequence starting at `pos` and advances `pos` past it. An ill-formed sequence
// gives U+FFFD and consumes only its maximal well-formed prefix, so the byte that broke it is
// read again as the start of the next sequence.
char32_t decodeOne(const unsigned char*& pos, const unsigned char* end) {
    const unsigned char lead = *pos++;
    if (lead < 0x80) {
        return lead;
    }
    const LeadRange* range = findLead(lead);
    if (range == nullptr) {
        return kReplacementChar;
    }
    // The second byte has the lead's own range, any later one 0x80-0xBF.
    if (pos == end || *pos < range->secondLow || *pos > range->secondHigh) {
        return kReplacementChar;
    }
    char32_t codePoint = ((lead & kLeadMasks[range->trailCount]) << 6) | (*pos++ & 0x3F);
    for (int index = 1; index < range->trailCount; ++index, ++pos) {
        if (pos == end || (*pos & 0xC0) != 0x80) {
            return kReplacementChar;
        }
        codePoint = (codePoint << 6) | (*pos & 0x3F);
    }
    return codePoint;
}

// The length of the well-formed sequence at `pos`; 0 when the bytes there are ill-formed.
size_t wellFormedLength(const unsigned char* pos, const unsigned char* end) {
    if (*pos < 0x80) {
        return 1;
    }
    const LeadRange* range = findLead(*pos);
    if (range == nullptr) {
        return 0;
    }
    const auto length = static_cast<size_t>(range->trailCount) + 1;
    if (static_cast<size_t>(end - pos) < length || pos[1] < range->secondLow ||
        pos[1] > range->secondHigh) {
        return 0;
    }
    for (size_t index = 2; index < length; ++index) {
        if ((pos[index] & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

bool isHighSurrogate(char32_t value) {
    return value >= 0xD800 && value <= 0xDBFF;
}

bool isLowSurrogate(char32_t value) {
    return value >= 0xDC00 && value <= 0xDFFF;
}

// Reads one code point of a wide text. A high/low surrogate pair (UTF-16 copied unit by unit)
// is joined into one code point; a lone surrogate or a value past U+10FFFF is U+FFFD.
char32_t readWide(const std::wstring& text, size_t& pos) {
    const auto value = static_cast<char32_t>(static_cast<uint32_t>(text[pos++]));
    if (isHighSurrogate(value) && pos < text.size()) {
        const auto next = static_cast<char32_t>(static_cast<uint32_t>(text[pos]));
        if (isLowSurrogate(next)) {
            ++pos;
            return 0x10000 + ((value - 0xD800) << 10) + (next - 0xDC00);
        }
    }
    if (isHighSurrogate(value) || isLowSurrogate(value) || value > kMaxCodePoint) {
        return kReplacementChar;
    }
    return value;
}

// Bytes of the UTF-8 form of a code point (U+10FFFF at most).
size_t utf8Length(char32_t codePoint) {
    return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

// Writes the UTF-8 form of a code point at `out` and returns the position after it.
char* writeUtf8(char* out, char32_t codePoint) {
    const size_t length = utf8Length(codePoint);
    if (length == 1) {
        *out = static_cast<char>(codePoint);
        return out + 1;
    }
    // Lead byte marks by sequence length.
    constexpr std::array<unsigned char, 5> kLeadMarks{{0x00, 0x00, 0xC0, 0xE0, 0xF0}};
    for (size_t index = length - 1; index > 0; --index) {
        out[index] = static_cast<char>(0x80 | (codePoint & 0x3F));
        codePoint >>= 6;
    }
    out[0] = static_cast<char>(kLeadMarks[length] | codePoint);
    return out + length;
}

// How many code units at the start of [first, last) are ASCII.
template <typename Unit>
size_t asciiPrefixLength(const Unit* first, const Unit* last) {
    const Unit* pos = first;
    while (pos != last && static_cast<std::make_unsigned_t<Unit>>(*pos) < 0x80) {
        ++pos;
    }
    return static_cast<size_t>(pos - first);
}

// The same for bytes, eight at a time while whole words remain.
template <>
size_t asciiPrefixLength(const unsigned char* first, const unsigned char* last) {
    constexpr uint64_t kHighBits = 0x8080808080808080ULL;
    const unsigned char* pos = first;
    for (uint64_t word = 0; last - pos >= 8; pos += 8) {
        std::memcpy(&word, pos, sizeof(word));
        if ((word & kHighBits) != 0) {
            break;
        }
    }
    while (pos != last && *pos < 0x80) {
        ++pos;
    }
    return static_cast<size_t>(pos - first);
}

// Writes the code points of [first, last), whose bytes before `asciiEnd` are ASCII, at `out`
// and returns the position after them.
// Three-byte sequences whose lead (E1-EC, EE-EF) takes any continuation byte second: most of
// the non-ASCII text the service sends (CJK), decoded here without the lead's table lookup.
bool isPlainThreeByte(const unsigned char* pos, const unsigned char* end) {
    const unsigned char lead = *pos;
    return lead >= 0xE1 && lead <= 0xEF && lead != 0xED && end - pos >= 3 &&
           (pos[1] & 0xC0) == 0x80 && (pos[2] & 0xC0) == 0x80;
}

wchar_t* decodeUtf8(const unsigned char* first, const unsigned char* asciiEnd,
                    const unsigned char* last, wchar_t* out) {
    out = std::copy(first, asciiEnd, out);
    for (const unsigned char* pos = asciiEnd; pos != last;) {
        if (isPlainThreeByte(pos, last)) {
            *out++ = static_cast<wchar_t>(((pos[0] & 0x0F) << 12) | ((pos[1] & 0x3F) << 6) |
                                          (pos[2] & 0x3F));
            pos += 3;
        } else {
            *out++ = static_cast<wchar_t>(decodeOne(pos, last));
        }
    }
    return out;
}

std::wstring widenAscii(const char* first, const char* last) {
    return std::wstring(first, last);
}

template <typename Integer>
std::wstring integerText(Integer value) {
    std::array<char, 32> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return widenAscii(buffer.data(), result.ptr);
}

bool isAsciiSpace(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

bool isAsciiDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

}  // namespace

std::wstring toWstring(const std::string& utf8) {
    return Utf8ToUnicode(utf8);
}

std::wstring toWstring(int value) {
    return integerText(value);
}

std::wstring toWstring(unsigned int value) {
    return integerText(value);
}

std::wstring toWstring(long value) {
    return integerText(value);
}

std::wstring toWstring(unsigned long value) {
    return integerText(value);
}

std::wstring toWstring(long long value) {
    return integerText(value);
}

std::wstring toWstring(unsigned long long value) {
    return integerText(value);
}

std::wstring toWstring(double value) {
    // Large enough for the longest fixed form of a double (309 integer digits) plus decimals.
    std::array<char, 400> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, 6);
    if (result.ec != std::errc()) {
        return std::wstring();
    }
    return widenAscii(buffer.data(), result.ptr);
}

std::string toString(const std::wstring& text) {
    return UnicodeToUtf8(text);
}

// Sized by a first pass, so the text is allocated once and exactly; ASCII is copied as it is.
std::string UnicodeToUtf8(const std::wstring& text) {
    const size_t ascii = asciiPrefixLength(text.data(), text.data() + text.size());
    if (ascii == text.size()) {
        return std::string(text.begin(), text.end());
    }
    size_t length = ascii;
    for (size_t pos = ascii; pos < text.size();) {
        length += utf8Length(readWide(text, pos));
    }
    std::string out(length, '\0');
    char* next =
        std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(ascii), &out[0]);
    for (size_t pos = ascii; pos < text.size();) {
        next = writeUtf8(next, readWide(text, pos));
    }
    return out;
}

// Each byte gives at most one code point, so the size of the input bounds the output. Short
// texts are decoded on the stack and copied once into a text of their exact length.
bool IsValidUtf8(const std::string& text) {
    const auto* pos = reinterpret_cast<const unsigned char*>(text.data());
    const auto* last = pos + text.size();
    pos += asciiPrefixLength(pos, last);
    while (pos != last) {
        const size_t length = wellFormedLength(pos, last);
        if (length == 0) {
            return false;
        }
        pos += length;
    }
    return true;
}

std::wstring Utf8ToUnicode(const std::string& utf8) {
    const auto* first = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* last = first + utf8.size();
    const size_t ascii = asciiPrefixLength(first, last);
    if (ascii == utf8.size()) {
        return std::wstring(first, last);
    }
    constexpr size_t kShortText = 256;
    if (utf8.size() <= kShortText) {
        std::array<wchar_t, kShortText> units;
        return std::wstring(units.data(), decodeUtf8(first, first + ascii, last, units.data()));
    }
    std::wstring out(utf8.size(), L'\0');
    out.resize(static_cast<size_t>(decodeUtf8(first, first + ascii, last, &out[0]) - out.data()));
    return out;
}

std::wstring toWstringTrimTrailingCarriageReturn(const std::string& utf8) {
    std::wstring text = toWstring(utf8);
    if (!text.empty() && text.back() == L'\n') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == L'\r') {
        text.pop_back();
    }
    return text;
}

bool strReplace(std::wstring& text, const std::wstring& from, const std::wstring& to) {
    if (from.empty()) {
        return false;
    }
    bool replaced = false;
    size_t pos = text.find(from);
    while (pos != std::wstring::npos) {
        text.replace(pos, from.size(), to);
        replaced = true;
        pos = text.find(from, pos + to.size());
    }
    return replaced;
}

void SplitString(std::vector<std::string>& out, const std::string& text,
                 const std::string& separator) {
    if (text.empty()) {
        return;
    }
    if (separator.empty()) {
        out.push_back(text);
        return;
    }
    size_t start = 0;
    size_t pos = text.find(separator);
    while (pos != std::string::npos) {
        out.push_back(text.substr(start, pos - start));
        start = pos + separator.size();
        pos = text.find(separator, start);
    }
    out.push_back(text.substr(start));
}

int64_t toInt64(const std::wstring& text) {
    size_t pos = 0;
    while (pos < text.size() && isAsciiSpace(text[pos])) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == L'+' || text[pos] == L'-')) {
        negative = text[pos] == L'-';
        ++pos;
    }
    // Magnitude limit: one more for negative numbers so that INT64_MIN is reachable.
    const uint64_t limit =
        static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
    uint64_t magnitude = 0;
    for (; pos < text.size() && isAsciiDigit(text[pos]); ++pos) {
        const auto digit = static_cast<uint64_t>(text[pos] - L'0');
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    if (!negative) {
        return static_cast<int64_t>(magnitude);
    }
    return magnitude == limit ? std::numeric_limits<int64_t>::min()
                              : -static_cast<int64_t>(magnitude);
}

int toInt(const std::wstring& text) {
    const int64_t value = toInt64(text);
    if (value > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (value < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

std::wstring LowerString(const std::wstring& text) {
    std::wstring lower = text;
    for (wchar_t& c : lower) {
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c - L'A' + L'a');
        }
    }
    return lower;
}

}  // namespace utils
}  // namespace zel
