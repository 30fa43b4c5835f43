/*
 * Looks up a configuration type's name by using its number as a table index, so the table order
 * must follow the enumeration.
 */
#include "ConfigType.h"

#include <iterator>

namespace zel {

namespace {

// By ConfigType value.
constexpr const wchar_t* kConfigTypeNames[] = {
    L"SpaceConfig", L"GridConfig", L"SubItem", L"SpaceConfig", L"GridConfig", L"Coordinate",
};

}  // namespace

std::wstring GetConfigTypeName(ConfigType type) {
    const auto index = static_cast<int32_t>(type);
    // 5 gives "Coordinate"; 6 and -1 give an empty string.
    if (index < 0 || index >= static_cast<int32_t>(std::size(kConfigTypeNames))) {
        return std::wstring();
    }
    return kConfigTypeNames[index];
}

}  // namespace zel
