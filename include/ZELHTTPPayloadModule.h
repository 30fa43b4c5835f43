#pragma once

#include <string>
#include <vector>

#include "ZelSDKExport.h"

namespace zel {

// One node of a module category tree.
struct ZELSDK_API ModuleCategoryData {
    std::wstring id;
    std::wstring name;
    std::vector<ModuleCategoryData> children;  // in answer order

    ModuleCategoryData();
    ModuleCategoryData(const ModuleCategoryData& other);
    ModuleCategoryData(ModuleCategoryData&& other) noexcept;
    ModuleCategoryData& operator=(const ModuleCategoryData& other);
    ModuleCategoryData& operator=(ModuleCategoryData&& other) noexcept;
    ~ModuleCategoryData();
};

}  // namespace zel
