/*
 * Defaults the constructor and both assignments of ResourceStatus, the latter working member by
 * member.
 */
#include "ResourceStatus.h"

namespace zel {

ResourceStatus::ResourceStatus() = default;
ResourceStatus& ResourceStatus::operator=(const ResourceStatus& other) = default;
ResourceStatus& ResourceStatus::operator=(ResourceStatus&& other) noexcept = default;

}  // namespace zel
