#pragma once

#include <string>

#include "ZelSDKExport.h"

namespace zel {

// One standard property of a project, as the host sees it.
struct ZELSDK_API ProjectStandardProperty {
    std::string propertyId;
    int valueType = -1;  // PropertyValueType number, -1 when the type name is unknown
    std::wstring value;

    ProjectStandardProperty();
    ProjectStandardProperty(const ProjectStandardProperty& other);
    ProjectStandardProperty(ProjectStandardProperty&& other) noexcept;
    ProjectStandardProperty& operator=(const ProjectStandardProperty& other);
    ProjectStandardProperty& operator=(ProjectStandardProperty&& other) noexcept;
    ~ProjectStandardProperty();
};

}  // namespace zel
