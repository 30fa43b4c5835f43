#pragma once

// The service's texts of the library's enumerations. Each enumeration has one table here; where
// the library turns texts both ways, both directions read that one table.

#include <cpprest/details/basic_types.h>

#include <optional>
#include <string>

#include "ICollaborationSharedRecord.h"
#include "ISpaceConfigItem.h"
#include "ProjectModelTypes.h"

namespace zel {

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
