/*
 * Defines the memberwise special members of TeamSharedDatasetInfo.
 */
#include "TeamSharedDatasetInfo.h"

namespace zel {

TeamSharedDatasetInfo::TeamSharedDatasetInfo() = default;
TeamSharedDatasetInfo::TeamSharedDatasetInfo(const TeamSharedDatasetInfo& other) = default;
TeamSharedDatasetInfo::TeamSharedDatasetInfo(TeamSharedDatasetInfo&& other) noexcept = default;
// If copying a member throws partway, the members assigned before it keep their new values, so the
// target may be left mixed.
TeamSharedDatasetInfo& TeamSharedDatasetInfo::operator=(const TeamSharedDatasetInfo& other) =
    default;
TeamSharedDatasetInfo& TeamSharedDatasetInfo::operator=(TeamSharedDatasetInfo&& other) noexcept =
    default;
TeamSharedDatasetInfo::~TeamSharedDatasetInfo() = default;

}  // namespace zel
