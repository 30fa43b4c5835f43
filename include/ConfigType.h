#pragma once

#include <cstdint>
#include <string>

#include "ZelSDKExport.h"

namespace zel {

// The typed configuration documents the service keeps for a project and its building items.
enum class ConfigType : int32_t {
    SpaceConfig = 0,        // the project's space configuration
    GridConfig = 1,         // the project's axis-grid configuration
    SubItem = 2,            // a building item itself
    ElevationSet = 3,       // the elevation set of a building item
    SubItemGridConfig = 4,  // the axis-grid configuration of a building item
    Coordinate = 5,         // the coordinate configuration of a building item
};

// The name of a type in request paths and queries: "SpaceConfig", "GridConfig", "SubItem",
// "SpaceConfig", "GridConfig", "Coordinate" for 0 to 5 (a building item's elevation set and grid
// share the project's names); empty for any other value.
ZELSDK_API std::wstring GetConfigTypeName(ConfigType type);

}  // namespace zel
