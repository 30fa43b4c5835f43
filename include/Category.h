#pragma once

#include <string>

#include "ZelSDKExport.h"

namespace zel {

// One node of a component category tree. The tree travels flat: each node names its parent by
// parentId and parentCode.
struct ZELSDK_API Category {
    int id = -1;
    int parentId = -1;
    std::wstring name;
    double weight = -1.0;
    int count = -1;
    int level = -1;
    std::wstring code;
    std::wstring parentCode;

    Category();
    Category(const Category& other);
    Category(Category&& other) noexcept;
    Category& operator=(const Category& other);
    Category& operator=(Category&& other) noexcept;
    ~Category();
};

}  // namespace zel
