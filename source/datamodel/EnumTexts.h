#pragma once

// The service's texts of the library's enumerations. Each enumeration has one table here; where
// the library turns texts both ways, both directions read that one table.

#include <cpprest/details/basic_types.h>

#include <cstddef>
#include <optional>
#include <string>

#include "ICollaborationSharedRecord.h"
#include "ISpaceConfigItem.h"
#include "ProjectModelTypes.h"

namespace zel {

// One value of an enumeration and the service's text of it, for the tables below and the
// tables of other components.
template <typename Enum>
struct EnumText {
    Enum value;
    const wchar_t* text;
};

// The text of `value` in `table`; empty when the table does not hold it.
template <typename Enum, std::size_t N>
std::wstring TextOf(const EnumText<Enum> (&table)[N], Enum value) {
    for (const auto& entry : table) {
        if (entry.value == value) {
            return entry.text;
        }
    }
    return std::wstring();
}

// Sets `out` to the value whose text is exactly `text`; false, `out` untouched, for none.
template <typename Enum, std::size_t N>
bool ValueOf(const EnumText<Enum> (&table)[N], const std::wstring& text, Enum& out) {
    for (const auto& entry : table) {
        if (text == entry.text) {
            out = entry.value;
            return true;
        }
    }
    return false;
}

// The owner kinds of the configuration service's records; the project model uses the project's.
enum class ConfigScope : int {
    Project = 0,
};

// The name of a scope in configuration paths: "Project" for 0, empty for any other value.
std::wstring GetScopeName(ConfigScope scope);

// Texts of the project status numbers 0, 1 and 2, shared by the reader and project creation.
inline constexpr const utility::char_t* ProjectStatusNames[] = {
    _XPLATSTR("Ongoing"), _XPLATSTR("Suspended"), _XPLATSTR("Completed")};

// The text of a project status number; none for a number that names none.
std::optional<std::wstring> ProjectStatusName(int status);

// "Site" 0, "Building" 1, "Region" 2, "Floor" 3 (exact names); 0 for any other text.
SpaceType SpaceTypeFromString(const std::wstring& name);
// The "spaceType" text of a space type number; empty for a number outside the table.
std::wstring SpaceTypeName(SpaceType spaceType);

// "draft" and "committed"; empty for any other state.
std::wstring DatasetStatusToString(DatasetStatus status);

// The number of the service's "Temporary", "Shared" and "Consumed", compared exactly;
// Temporary for any other text.
ShareStatus ShareStatusFromString(const std::wstring& text);

}  // namespace zel
