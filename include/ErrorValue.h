#pragma once

#include <cstdint>

namespace zel {

/// The values the library assigns to an ErrorCode.
namespace ErrorValue {
constexpr int64_t NONE = 0xE8000000;
constexpr int64_t FAILED = 0xE8000001;
constexpr int64_t HTTP_ERROR = 0xE8000002;
constexpr int64_t INVALID_PARAMETER = 0xE8000005;

/// True for HTTP_ERROR in either of its two forms: positive when no answer came (transport
/// failure), sign-extended and so negative when an answer came with an error status.
constexpr bool IsHttpError(int64_t value) {
    return value == HTTP_ERROR || value == (HTTP_ERROR | ~int64_t{0xFFFFFFFF});
}
}  // namespace ErrorValue

}  // namespace zel
