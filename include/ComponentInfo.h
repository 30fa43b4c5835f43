#pragma once

#include <cstdint>
#include <type_traits>

#include "ZelSDKExport.h"

namespace zel {

// A component the host already holds, sent to ask which components have a newer version.
struct ZELSDK_API ComponentInfo {
    int64_t id = 0;
    int version = -1;

    ComponentInfo();
    // Defaulted here so that the struct stays trivially copyable.
    ComponentInfo(const ComponentInfo& other) = default;
    ComponentInfo(ComponentInfo&& other) noexcept = default;
    ComponentInfo& operator=(const ComponentInfo& other) = default;
    ComponentInfo& operator=(ComponentInfo&& other) noexcept = default;
};

static_assert(std::is_trivially_copyable_v<ComponentInfo>);

}  // namespace zel
