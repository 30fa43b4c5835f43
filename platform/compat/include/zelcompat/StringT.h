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

inline utility::string_t toStringT(const std::wstring& text) {
    if constexpr (std::is_same_v<utility::string_t, std::wstring>) {
        return text;
    } else {
        return utils::toString(text);
    }
}

inline utility::string_t toStringT(const std::string& utf8) {
    if constexpr (std::is_same_v<utility::string_t, std::string>) {
        return utf8;
    } else {
        return utils::toWstring(utf8);
    }
}

inline std::wstring fromStringT(const utility::string_t& text) {
    if constexpr (std::is_same_v<utility::string_t, std::wstring>) {
        return text;
    } else {
        return utils::toWstring(text);
    }
}

inline std::string fromStringTUtf8(const utility::string_t& text) {
    if constexpr (std::is_same_v<utility::string_t, std::string>) {
        return text;
    } else {
        return utils::toString(text);
    }
}

}  // namespace zel
