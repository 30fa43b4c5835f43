#pragma once

#include <string>

#include "ZelSDKExport.h"

namespace zel {

// A dataset bound to a file version, as the host sees it.
struct ZELSDK_API RelatedDatasetInfo {
    std::wstring datasetId;
    std::wstring datasetName;
    int datasetVersion = -1;
    std::wstring displayVersion;
    bool mainDataset = false;

    RelatedDatasetInfo();
    RelatedDatasetInfo(const RelatedDatasetInfo& other);
    RelatedDatasetInfo(RelatedDatasetInfo&& other) noexcept;
    RelatedDatasetInfo& operator=(const RelatedDatasetInfo& other);
    RelatedDatasetInfo& operator=(RelatedDatasetInfo&& other) noexcept;
    ~RelatedDatasetInfo();
};

}  // namespace zel
