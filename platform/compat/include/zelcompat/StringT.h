#pragma once

// The one seam between wide texts of the public interface and the REST SDK's string type.
// On Linux utility::string_t is UTF-8 std::string; on Windows it is std::wstring.

#include <cpprest/details/basic_types.h>

#include <string>
#include <type_traits>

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
    return utils::toString(text);
}
inline std::wstring convertText(const std::wstring& text, std::wstring*) {
    return text;
}
inline std::wstring convertText(const std::string& utf8, std::wstring*) {
    return utils::toWstring(utf8);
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

inline std::string fromStringTUtf8(const utility::string_t& text) {
    return detail::convertText(text, static_cast<std::string*>(nullptr));
}

}  // namespace zel
