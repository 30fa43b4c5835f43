/*
 * Defines the memberwise special members of CollaborationSharedDatasetInfo.
 */
#include "CollaborationSharedDatasetInfo.h"

namespace zel {

CollaborationSharedDatasetInfo::CollaborationSharedDatasetInfo() = default;
CollaborationSharedDatasetInfo::CollaborationSharedDatasetInfo(
    const CollaborationSharedDatasetInfo& other) = default;
// A declared destructor or copy suppresses the implicit moves, so without this declared move
// std::move would quietly copy the object.
CollaborationSharedDatasetInfo::CollaborationSharedDatasetInfo(
    CollaborationSharedDatasetInfo&& other) noexcept = default;
CollaborationSharedDatasetInfo& CollaborationSharedDatasetInfo::operator=(
    const CollaborationSharedDatasetInfo& other) = default;
CollaborationSharedDatasetInfo& CollaborationSharedDatasetInfo::operator=(
    CollaborationSharedDatasetInfo&& other) noexcept = default;
CollaborationSharedDatasetInfo::~CollaborationSharedDatasetInfo() = default;

}  // namespace zel
