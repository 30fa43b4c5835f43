#pragma once

#include <cstdint>

namespace zel {

// The values the library assigns to an ErrorCode.
namespace ErrorValue {
constexpr int64_t NONE = 0xE8000000;
constexpr int64_t FAILED = 0xE8000001;
constexpr int64_t HTTP_ERROR = 0xE8000002;
constexpr int64_t INVALID_PARAMETER = 0xE8000005;
}  // namespace ErrorValue

}  // namespace zel
