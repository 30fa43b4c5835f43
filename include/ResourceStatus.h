#pragma once

#include <cstdint>

#include "ZelSDKExport.h"

namespace zel {

// What the signed-in user owns beside what the account may own.
struct ZELSDK_API ResourceStatus {
    int projectCount = 0;   // projects the user owns
    int projectNumber = 0;  // projects the account may own
    int64_t usedSpace = 0;  // sum of the sizes of the owned projects
    int spaceSize = 0;      // storage the account may use

    ResourceStatus();
    ResourceStatus(const ResourceStatus& other) = default;
    ResourceStatus(ResourceStatus&& other) noexcept = default;
    ResourceStatus& operator=(const ResourceStatus& other);
    ResourceStatus& operator=(ResourceStatus&& other) noexcept;
};

}  // namespace zel
