#pragma once

// The one seam between wide texts of the public interface and the REST SDK's string type.
// On Linux utility::string_t is UTF-8 std::string; on Windows it is std::wstring.

#include <cpprest/details/basic_types.h>

#include <string>
#include <type_traits>
#include <utility>

#include "Bedrock/Utils.h"

// Member names and other literals in the REST SDK's string type.
#define ZSTR(text) _XPLATSTR(text)

namespace zel {

namespace detail {
// Overloads chosen by the target type: an `if constexpr` outside a template compiles both
// branches, and one of them never fits.
inline std::string convertText(const std::string& utf8, std::string*) {
    return utf8;
}
inline std::string convertText(const std::wstring& text, std::string*) {
    return utils::UnicodeToUtf8(text);
}
inline std::wstring convertText(const std::wstring& text, std::wstring*) {
    return text;
}
inline std::wstring convertText(const std::string& utf8, std::wstring*) {
    return utils::Utf8ToUnicode(utf8);
}

// Narrow text that is valid UTF-8 whatever came in: well-formed UTF-8 stays as it is (moved when
// it can be), anything else goes through the wide form, which puts U+FFFD for each ill-formed
// piece. Wide text is always written as valid UTF-8.
inline std::string validUtf8(const std::string& utf8) {
    return utils::IsValidUtf8(utf8) ? utf8 : utils::UnicodeToUtf8(utils::Utf8ToUnicode(utf8));
}
inline std::string validUtf8(std::string&& utf8) {
    return utils::IsValidUtf8(utf8) ? std::move(utf8)
                                    : utils::UnicodeToUtf8(utils::Utf8ToUnicode(utf8));
}
inline std::string validUtf8(const std::wstring& text) {
    return utils::toString(text);
}
}  // namespace detail

inline utility::string_t toStringT(const std::wstring& text) {
    return detail::convertText(text, static_cast<utility::string_t*>(nullptr));
}

inline utility::string_t toStringT(const std::string& utf8) {
    return detail::convertText(utf8, static_cast<utility::string_t*>(nullptr));
}

inline std::wstring fromStringT(const utility::string_t& text) {
    return detail::convertText(text, static_cast<std::wstring*>(nullptr));
}

// The REST SDK's text as valid UTF-8: text from outside that is not becomes U+FFFD where it
// breaks, never an exception.
inline std::string fromStringTUtf8(const utility::string_t& text) {
    return detail::validUtf8(text);
}

inline std::string fromStringTUtf8(utility::string_t&& text) {
    return detail::validUtf8(std::move(text));
}

// The same written into `out`: text that is valid UTF-8 already is copied into out's own storage
// without a text in between.
inline void AssignUtf8(std::string& out, const std::string& utf8) {
    if (utils::IsValidUtf8(utf8)) {
        out.assign(utf8);
    } else {
        out = detail::validUtf8(utf8);
    }
}

inline void AssignUtf8(std::string& out, const std::wstring& text) {
    out = detail::validUtf8(text);
}

}  // namespace zel
