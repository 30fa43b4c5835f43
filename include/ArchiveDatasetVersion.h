#pragma once

#include <string>

#include "ZelSDKExport.h"

namespace zel {

// One dataset version an archive unit holds.
struct ZELSDK_API ArchiveDatasetVersion {
    std::wstring datasetId;
    int version = -1;    // the version number of the dataset
    int versionId = -1;  // the id of that dataset version
    int suiteCount = 0;  // the number of suites the version holds

    ArchiveDatasetVersion();
    ArchiveDatasetVersion(const ArchiveDatasetVersion& other);
    ArchiveDatasetVersion(ArchiveDatasetVersion&& other) noexcept;
    ArchiveDatasetVersion& operator=(const ArchiveDatasetVersion& other);
    ArchiveDatasetVersion& operator=(ArchiveDatasetVersion&& other) noexcept;
    ~ArchiveDatasetVersion();
};

}  // namespace zel
