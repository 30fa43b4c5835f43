/*
 * Pairs a team with a single shared folder, so several folders of one team take several records
 * with the team's id and name repeated.
 */
#pragma once

#include <string>

#include "ZelSDKExport.h"

namespace zel {

// One folder a team shares.
struct ZELSDK_API TeamSharedFolderInfo {
    std::wstring teamId;
    std::wstring teamName;
    // The folder's id, a single one.
    std::wstring resourceId;

    TeamSharedFolderInfo();
    TeamSharedFolderInfo(const TeamSharedFolderInfo& other);
    TeamSharedFolderInfo(TeamSharedFolderInfo&& other) noexcept;
    TeamSharedFolderInfo& operator=(const TeamSharedFolderInfo& other);
    TeamSharedFolderInfo& operator=(TeamSharedFolderInfo&& other) noexcept;
    ~TeamSharedFolderInfo();
};

}  // namespace zel
