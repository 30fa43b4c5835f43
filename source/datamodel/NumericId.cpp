/*
 * Writes a JSON number as decimal text, trying the exact integer forms before the floating one,
 * since a double is exact for every integer only up to 2^53.
 */
#include "datamodel/NumericId.h"

#include <cmath>
#include <cstdint>

#include "Bedrock/Utils.h"

namespace zel::ZelPayloadProcessor {
namespace {

// 2^63 and 2^64, exact as doubles.
constexpr double kSignedEnd = 9223372036854775808.0;
// Used as an exclusive end, because 2^64 - 1 has no exact double.
constexpr double kUnsignedEnd = 18446744073709551616.0;

}  // namespace

std::optional<std::wstring> NumericIdText(const web::json::value& value) {
    if (!value.is_number()) {
        return std::nullopt;
    }
    const auto& number = value.as_number();
    if (number.is_int64()) {
        return utils::toWstring(static_cast<long long>(number.to_int64()));
    }
    if (number.is_uint64()) {
        return utils::toWstring(static_cast<unsigned long long>(number.to_uint64()));
    }
    const double whole = std::trunc(value.as_double()) + 0.0;  // -0 becomes 0
    // Written as a negation so that NaN, which fails every comparison, is rejected too.
    if (!(whole >= -kSignedEnd && whole < kUnsignedEnd)) {
        return std::nullopt;
    }
    // 1e19 lies above 2^63 and takes the unsigned cast; casting it to long long would be
    // undefined.
    if (whole < kSignedEnd) {
        return utils::toWstring(static_cast<long long>(whole));
    }
    return utils::toWstring(static_cast<unsigned long long>(whole));
}

}  // namespace zel::ZelPayloadProcessor
