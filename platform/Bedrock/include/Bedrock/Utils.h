#pragma once

// Text and number helpers. Narrow texts are UTF-8; wide texts hold one wchar_t per code point.
// No conversion throws: a malformed sequence becomes U+FFFD. Numbers are written and read
// without regard to the process locale.

#include <cstdint>
#include <string>
#include <vector>

#include "Bedrock/BedrockExport.h"

namespace zel {
namespace utils {

// UTF-8 -> wide.
BEDROCK_API std::wstring toWstring(const std::string& utf8);
// Decimal texts. Both long and long long are here because int64_t is long on this platform.
BEDROCK_API std::wstring toWstring(int value);
BEDROCK_API std::wstring toWstring(unsigned int value);
BEDROCK_API std::wstring toWstring(long value);
BEDROCK_API std::wstring toWstring(unsigned long value);
BEDROCK_API std::wstring toWstring(long long value);
BEDROCK_API std::wstring toWstring(unsigned long long value);
// Fixed notation with six decimals ("2.500000"), always with a '.' decimal point.
BEDROCK_API std::wstring toWstring(double value);

// Wide -> UTF-8.
BEDROCK_API std::string toString(const std::wstring& text);

BEDROCK_API std::string UnicodeToUtf8(const std::wstring& text);
BEDROCK_API std::wstring Utf8ToUnicode(const std::string& utf8);
// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
BEDROCK_API bool IsValidUtf8(const std::string& text);

// Widens and drops one trailing line break ("\r\n", "\n" or "\r"), as system error texts carry.
BEDROCK_API std::wstring toWstringTrimTrailingCarriageReturn(const std::string& utf8);

// Replaces every occurrence of `from` in `text` by `to`, scanning left to right and never
// rescanning inserted text. Returns whether anything was replaced; an empty `from` replaces
// nothing.
BEDROCK_API bool strReplace(std::wstring& text, const std::wstring& from, const std::wstring& to);

// Appends the pieces of `text` between occurrences of `separator` to `out` (empty pieces
// included). An empty text appends nothing; an empty separator appends the text whole.
BEDROCK_API void SplitString(std::vector<std::string>& out, const std::string& text,
                             const std::string& separator);

// The leading decimal number of the text (leading blanks and one sign allowed), saturated to
// the type's range; 0 when the text does not start with a number.
BEDROCK_API int toInt(const std::wstring& text);
BEDROCK_API int64_t toInt64(const std::wstring& text);

// ASCII letters lower-cased; everything else unchanged.
BEDROCK_API std::wstring LowerString(const std::wstring& text);

}  // namespace utils
}  // namespace zel
