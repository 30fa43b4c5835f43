#pragma once

#include <string>

#include "ZelSDKExport.h"

namespace zel {

// The numbers a team's status is held as.
enum class TeamStatus : int { Working = 0, Paused = 1 };

// A collaboration team of a project.
struct ZELSDK_API CollaborationTeamInfo {
    std::wstring description;
    std::wstring id;
    std::wstring name;
    std::wstring linkedFolderId;  // the folder linked to this team
    std::wstring projectId;
    int status = static_cast<int>(TeamStatus::Working);  // a TeamStatus number

    CollaborationTeamInfo();
    CollaborationTeamInfo(const CollaborationTeamInfo& other);
    CollaborationTeamInfo(CollaborationTeamInfo&& other) noexcept;
    CollaborationTeamInfo& operator=(const CollaborationTeamInfo& other);
    CollaborationTeamInfo& operator=(CollaborationTeamInfo&& other) noexcept;
    ~CollaborationTeamInfo();
};

}  // namespace zel
