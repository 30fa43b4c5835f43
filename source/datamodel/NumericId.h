#pragma once

// The text of an identifier the service sends as a JSON number.

#include <cpprest/json.h>

#include <optional>
#include <string>

namespace zel::ZelPayloadProcessor {

// The decimal text of a number that is an integer of the 64-bit range, signed or unsigned; a
// fraction is cut toward zero first. A number outside that range (1e308) is no identifier:
// nothing, as for any value that is no number.
std::optional<std::wstring> NumericIdText(const web::json::value& value);

}  // namespace zel::ZelPayloadProcessor
