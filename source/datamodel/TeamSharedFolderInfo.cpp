/*
 * Defines the memberwise special members of TeamSharedFolderInfo.
 */
#include "TeamSharedFolderInfo.h"

namespace zel {

TeamSharedFolderInfo::TeamSharedFolderInfo() = default;
TeamSharedFolderInfo::TeamSharedFolderInfo(const TeamSharedFolderInfo& other) = default;
// An exception escaping a member's move would end the program through std::terminate, because this
// move is declared noexcept.
TeamSharedFolderInfo::TeamSharedFolderInfo(TeamSharedFolderInfo&& other) noexcept = default;
TeamSharedFolderInfo& TeamSharedFolderInfo::operator=(const TeamSharedFolderInfo& other) = default;
TeamSharedFolderInfo& TeamSharedFolderInfo::operator=(TeamSharedFolderInfo&& other) noexcept =
    default;
TeamSharedFolderInfo::~TeamSharedFolderInfo() = default;

}  // namespace zel
