#pragma once

#include <string>

#include "ZelSDKExport.h"

namespace zel {

// One dataset an issue refers to, as the host gives it or as a listed issue names it.
struct ZELSDK_API IssuedDataSet {
    bool isCurrent = false;  // the current dataset
    std::string datasetId;   // UTF-8
    std::wstring datasetName;
    int version = -1;  // a negative number means the latest version when the issue is posted

    IssuedDataSet();
    IssuedDataSet(const IssuedDataSet& other);
    IssuedDataSet(IssuedDataSet&& other) noexcept;
    IssuedDataSet& operator=(const IssuedDataSet& other);
    IssuedDataSet& operator=(IssuedDataSet&& other) noexcept;
    ~IssuedDataSet();
};

}  // namespace zel
