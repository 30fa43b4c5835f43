#pragma once

#include <cstdint>
#include <string>

#include "ZelSDKExport.h"

namespace zel {

// One placeholder (cut line) of a component.
struct ZELSDK_API Cutline {
    int64_t id = 0;
    std::wstring name;
    std::wstring thumbnail;
    std::wstring placeholderType;

    Cutline();
    Cutline(const Cutline& other);
    Cutline(Cutline&& other) noexcept;
    Cutline& operator=(const Cutline& other);
    Cutline& operator=(Cutline&& other) noexcept;
    ~Cutline();
};

}  // namespace zel
