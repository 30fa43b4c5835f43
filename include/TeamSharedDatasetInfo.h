/*
 * Groups what a team shares into one record: the team's id and name stand once, beside the ids of
 * its datasets.
 */
#pragma once

#include <string>
#include <vector>

#include "ZelSDKExport.h"

namespace zel {

// The datasets one team shares.
struct ZELSDK_API TeamSharedDatasetInfo {
    std::wstring teamId;
    std::wstring teamName;
    // The dataset ids; empty in a default-built record, and names or versions are not carried
    // here.
    std::vector<std::wstring> resourceIds;

    TeamSharedDatasetInfo();
    TeamSharedDatasetInfo(const TeamSharedDatasetInfo& other);
    TeamSharedDatasetInfo(TeamSharedDatasetInfo&& other) noexcept;
    TeamSharedDatasetInfo& operator=(const TeamSharedDatasetInfo& other);
    TeamSharedDatasetInfo& operator=(TeamSharedDatasetInfo&& other) noexcept;
    ~TeamSharedDatasetInfo();
};

}  // namespace zel
