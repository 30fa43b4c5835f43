#pragma once

#include <map>
#include <string>
#include <vector>

#include "ZelSDKExport.h"

namespace zel {

// One component of a project's component library. Each operation fills the members its answer
// carries; the others keep what they held.
struct ZELSDK_API Component {
    std::wstring id;
    std::wstring publicComponentId;
    int version = -1;
    std::wstring name;
    int source = -1;
    int categoryId = -1;
    std::wstring categoryCode;
    std::wstring status;
    std::vector<std::wstring> familyTypeNames;
    std::wstring thumbnail;
    // Thumbnail size ("64") to the thumbnails of that size, in the order the service gave them.
    std::map<std::wstring, std::vector<std::wstring>> thumbnailSizes;
    std::wstring updateStatus;

    Component();
    Component(const Component& other);
    Component(Component&& other) noexcept;
    Component& operator=(const Component& other);
    Component& operator=(Component&& other) noexcept;
    ~Component();
};

}  // namespace zel
