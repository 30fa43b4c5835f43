#pragma once

#include <string>
#include <vector>

#include "ZelSDKExport.h"

namespace zel {

// One dataset a shared record hands over, with the version numbers shared.
struct ZELSDK_API CollaborationSharedDatasetInfo {
    std::wstring id;
    std::wstring name;
    std::vector<int> versions;

    CollaborationSharedDatasetInfo();
    CollaborationSharedDatasetInfo(const CollaborationSharedDatasetInfo& other);
    CollaborationSharedDatasetInfo(CollaborationSharedDatasetInfo&& other) noexcept;
    CollaborationSharedDatasetInfo& operator=(const CollaborationSharedDatasetInfo& other);
    CollaborationSharedDatasetInfo& operator=(CollaborationSharedDatasetInfo&& other) noexcept;
    ~CollaborationSharedDatasetInfo();
};

}  // namespace zel
