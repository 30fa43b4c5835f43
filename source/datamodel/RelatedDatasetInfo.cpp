/*
 * Defines the special members of RelatedDatasetInfo; after a move the source can still be assigned
 * or destroyed, but its contents should not be relied on.
 */
#include "RelatedDatasetInfo.h"

namespace zel {

RelatedDatasetInfo::RelatedDatasetInfo() = default;
RelatedDatasetInfo::RelatedDatasetInfo(const RelatedDatasetInfo& other) = default;
RelatedDatasetInfo::RelatedDatasetInfo(RelatedDatasetInfo&& other) noexcept = default;
RelatedDatasetInfo& RelatedDatasetInfo::operator=(const RelatedDatasetInfo& other) = default;
RelatedDatasetInfo& RelatedDatasetInfo::operator=(RelatedDatasetInfo&& other) noexcept = default;
RelatedDatasetInfo::~RelatedDatasetInfo() = default;

}  // namespace zel
