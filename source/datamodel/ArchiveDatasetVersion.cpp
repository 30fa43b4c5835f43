/*
 * Defines the version record's special members in one place, each copying, moving or destroying
 * member by member.
 */
#include "ArchiveDatasetVersion.h"

namespace zel {

ArchiveDatasetVersion::ArchiveDatasetVersion() = default;
ArchiveDatasetVersion::ArchiveDatasetVersion(const ArchiveDatasetVersion& other) = default;
// The noexcept promise lets std::vector move elements when it grows instead of copying them.
ArchiveDatasetVersion::ArchiveDatasetVersion(ArchiveDatasetVersion&& other) noexcept = default;
ArchiveDatasetVersion& ArchiveDatasetVersion::operator=(const ArchiveDatasetVersion& other) =
    default;
ArchiveDatasetVersion& ArchiveDatasetVersion::operator=(ArchiveDatasetVersion&& other) noexcept =
    default;
ArchiveDatasetVersion::~ArchiveDatasetVersion() = default;

}  // namespace zel
