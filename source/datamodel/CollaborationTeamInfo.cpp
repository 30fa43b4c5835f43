/*
 * Defines the memberwise special members of CollaborationTeamInfo.
 */
#include "CollaborationTeamInfo.h"

namespace zel {

CollaborationTeamInfo::CollaborationTeamInfo() = default;
CollaborationTeamInfo::CollaborationTeamInfo(const CollaborationTeamInfo& other) = default;
// Being noexcept lets std::vector move elements when it grows; otherwise it would copy a copyable
// type.
CollaborationTeamInfo::CollaborationTeamInfo(CollaborationTeamInfo&& other) noexcept = default;
CollaborationTeamInfo& CollaborationTeamInfo::operator=(const CollaborationTeamInfo& other) =
    default;
CollaborationTeamInfo& CollaborationTeamInfo::operator=(CollaborationTeamInfo&& other) noexcept =
    default;
CollaborationTeamInfo::~CollaborationTeamInfo() = default;

}  // namespace zel
