#pragma once

#include <string>

#include "ConfigType.h"
#include "ZelSDKExport.h"

namespace zel {

// One stored version of a building item or of one of its configurations.
struct ZELSDK_API ProjectItemConfig {
    ConfigType configType = ConfigType::SubItem;
    std::wstring id;  // the building item, or the scope entity the service reports
    int version = 0;  // 0 until an answer gives one
    std::wstring birthTime;
    std::wstring creationTime;
    std::wstring configValue;  // JSON text of the "data" member of the stored document

    ProjectItemConfig();
    ProjectItemConfig(const ProjectItemConfig& other);
    ProjectItemConfig(ProjectItemConfig&& other) noexcept;
    ProjectItemConfig& operator=(const ProjectItemConfig& other);
    ProjectItemConfig& operator=(ProjectItemConfig&& other) noexcept;
    ~ProjectItemConfig();
};

}  // namespace zel
