#pragma once

namespace zel {

// Keys of the meta entries of a dataset version; each enumerator bears the text that travels in
// requests for it.
enum DatasetMetaKey : int {
    SpaceConfigVersion = 0,
    AxisGridVersions = 1,
    BuildingItemVersions = 2,
    BuildingItemElevationSetVersions = 3,
    BuildingItemAxisGridVersions = 4,
    BuildingItemCoordinateVersions = 5,
};

}  // namespace zel
