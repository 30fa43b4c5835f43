#pragma once

// How often the library read the configuration, for tests. Not installed with the package.

#include <cstddef>
#include <string>

#include "ZelCommon/Control.h"
#include "ZelCommon/ZelCommonExport.h"

namespace zel {
namespace config {

// How often GetServiceUrl was asked for `serviceKey` (set or not) and httpTimeout was read.
ZELCOMMON_API std::size_t ServiceUrlReadCount(const std::wstring& serviceKey);
ZELCOMMON_API std::size_t HttpTimeoutReadCount();
ZELCOMMON_API void ResetReadCounts();

}  // namespace config
}  // namespace zel
