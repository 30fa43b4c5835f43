#include "Bedrock/Utils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <system_error>

#include <utf8.h>

static_assert(sizeof(wchar_t) == 4, "wide texts hold one code point per wchar_t");

namespace zel {
namespace utils {
namespace {

constexpr char32_t kReplacementChar = 0xFFFD;
constexpr char32_t kMaxCodePoint = 0x10FFFF;
// The longest start of an ill-formed sequence that a well-formed one could still begin with.
constexpr size_t kLongestIllFormedPiece = 3;
// Texts up to this many bytes are decoded on the stack.
constexpr size_t kShortText = 256;

// How many bytes at `pos`, where utfcpp found an ill-formed sequence, one U+FFFD stands for:
// the longest start of them that some well-formed sequence begins with, at least one byte. A
// start is tried by completing it with continuation bytes and asking utfcpp whether the first
// sequence of the result is well formed; the byte that broke the sequence is then read again as
// the start of the next one.
size_t illFormedPieceLength(const unsigned char* pos, const unsigned char* end) {
    const size_t available = std::min(static_cast<size_t>(end - pos), kLongestIllFormedPiece);
    for (size_t length = available; length > 1; --length) {
        std::array<unsigned char, 4> completed{{0x80, 0x80, 0x80, 0x80}};
        std::copy(pos, pos + length, completed.begin());
        const auto* firstInvalid = utf8::find_invalid(completed.begin(), completed.end());
        if (firstInvalid - completed.begin() >= static_cast<std::ptrdiff_t>(length)) {
            return length;
        }
    }
    return 1;
}

// The end of the ASCII run that `pos` starts, read a word at a time.
const unsigned char* asciiRunEnd(const unsigned char* pos, const unsigned char* last) {
    constexpr uint64_t kHighBits = 0x8080808080808080ULL;
    for (; last - pos >= 8; pos += 8) {
        uint64_t word = 0;
        std::memcpy(&word, pos, sizeof(word));
        if ((word & kHighBits) != 0) {
            break;
        }
    }
    return std::find_if(pos, last, [](unsigned char byte) { return byte >= 0x80; });
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed two- or three-byte sequence at `pos` (the most frequent
// non-ASCII text the service sends: CJK is three bytes), checked as the Unicode table of
// well-formed sequences says; 0 for anything else, which utfcpp then reads.
size_t wellFormedTwoOrThreeByteLength(const unsigned char* pos, const unsigned char* last) {
    const unsigned char lead = pos[0];
    const auto available = last - pos;
    if (lead >= 0xC2 && lead <= 0xDF) {
        return available >= 2 && isContinuation(pos[1]) ? 2 : 0;
    }
    if (lead < 0xE0 || lead > 0xEF || available < 3 || !isContinuation(pos[2])) {
        return 0;
    }
    // E0 must not start an overlong form, ED must not start a surrogate.
    const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
    return pos[1] >= low && pos[1] <= high ? 3 : 0;
}

char32_t twoOrThreeByteCodePoint(const unsigned char* pos, size_t length) {
    if (length == 2) {
        return static_cast<char32_t>((pos[0] & 0x1F) << 6 | (pos[1] & 0x3F));
    }
    return static_cast<char32_t>((pos[0] & 0x0F) << 12 | (pos[1] & 0x3F) << 6 | (pos[2] & 0x3F));
}

// Decodes [first, last), whose bytes before `ascii` are ASCII, into `out`; the end of what it
// wrote.
wchar_t* decodeUtf8(const unsigned char* first, const unsigned char* ascii,
                    const unsigned char* last, wchar_t* out) {
    out = std::copy(first, ascii, out);
    const unsigned char* pos = ascii;
    while (pos != last) {
        if (*pos < 0x80) {
            *out++ = static_cast<wchar_t>(*pos++);
            continue;
        }
        if (const auto length = wellFormedTwoOrThreeByteLength(pos, last)) {
            *out++ = static_cast<wchar_t>(twoOrThreeByteCodePoint(pos, length));
            pos += length;
            continue;
        }
        uint32_t codePoint = 0;
        if (utf8::internal::validate_next(pos, last, codePoint) == utf8::internal::UTF8_OK) {
            *out++ = static_cast<wchar_t>(codePoint);
        } else {
            *out++ = static_cast<wchar_t>(kReplacementChar);
            pos += illFormedPieceLength(pos, last);
        }
    }
    return out;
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

std::wstring widenAscii(const char* first, const char* last) {
    return std::wstring(first, last);
}

template <typename Integer>
std::wstring integerText(Integer value) {
    std::array<char, 32> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return widenAscii(buffer.data(), result.ptr);
}

constexpr size_t kFixedDecimals = 6;
constexpr double kMillionths = 1e6;
// Below 2^52 the product value * 1e6 is rounded by at most a quarter, so when it comes out
// whole it is what the exact value rounds to at six decimals.
constexpr double kExactMillionthsLimit = 4503599627370496.0;

// |value| in millionths when value * 1e6 comes out whole and below kExactMillionthsLimit:
// the digits of the fixed form without a conversion that rounds (most doubles the service
// sends, such as 99.5, have few decimals).
std::optional<uint64_t> wholeMillionths(double value) {
    const double scaled = std::fabs(value * kMillionths);
    if (!(scaled < kExactMillionthsLimit) || scaled != std::floor(scaled)) {
        return std::nullopt;
    }
    return static_cast<uint64_t>(scaled);
}

// The fixed form with six decimals of (negative ? -1 : 1) * millionths / 1e6.
std::wstring fixedSixFromMillionths(uint64_t millionths, bool negative) {
    std::array<char, 32> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), millionths).ptr;
    const auto count = static_cast<size_t>(end - digits.data());
    const size_t whole = count > kFixedDecimals ? count - kFixedDecimals : 0;
    std::array<char, 40> text;
    char* out = text.data();
    if (negative) {
        *out++ = '-';
    }
    if (whole == 0) {
        *out++ = '0';
    } else {
        out = std::copy(digits.data(), digits.data() + whole, out);
    }
    *out++ = '.';
    out = std::fill_n(out, kFixedDecimals - (count - whole), '0');
    out = std::copy(digits.data() + whole, end, out);
    return widenAscii(text.data(), out);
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
    if (const auto millionths = wholeMillionths(value)) {
        return fixedSixFromMillionths(*millionths, std::signbit(value));
    }
    // Large enough for the longest fixed form of a double (309 integer digits) plus decimals.
    std::array<char, 400> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, static_cast<int>(kFixedDecimals));
    if (result.ec != std::errc()) {
        return std::wstring();
    }
    return widenAscii(buffer.data(), result.ptr);
}

std::string toString(const std::wstring& text) {
    return UnicodeToUtf8(text);
}

std::string UnicodeToUtf8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    auto next = std::back_inserter(out);
    for (size_t pos = 0; pos < text.size();) {
        next = utf8::unchecked::append(readWide(text, pos), next);
    }
    return out;
}

bool IsValidUtf8(const std::string& text) {
    const auto* first = reinterpret_cast<const unsigned char*>(text.data());
    const auto* last = first + text.size();
    return utf8::is_valid(asciiRunEnd(first, last), last);
}

// Each byte gives at most one code point, so the size of the input bounds the output. One pass:
// ASCII, most of what the service sends, is widened eight bytes at a time; every other sequence
// is decoded and checked by utfcpp as it comes, and each ill-formed piece becomes U+FFFD. A
// short text is decoded on the stack first, so that its wide form takes no more room than it
// needs (a reader of a long list keeps hundreds of thousands of them).
std::wstring Utf8ToUnicode(const std::string& utf8) {
    const auto* first = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* last = first + utf8.size();
    const auto* ascii = asciiRunEnd(first, last);
    if (ascii == last) {
        return std::wstring(first, last);
    }
    if (utf8.size() <= kShortText) {
        std::array<wchar_t, kShortText> decoded;
        wchar_t* end = decodeUtf8(first, ascii, last, decoded.data());
        return std::wstring(decoded.data(), end);
    }
    std::wstring out(utf8.size(), L'\0');
    out.resize(static_cast<size_t>(decodeUtf8(first, ascii, last, out.data()) - out.data()));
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
