#pragma once

// What a host or a test sets on the configuration, and how often the library read it.
// Library code never calls these.

#include <cstddef>
#include <string>

#include "ZelCommon/ZelCommonExport.h"

namespace zel {
namespace config {

// Sets the base URL of a service key. The URL must begin with "http://" or "https://" and
// name a host; trailing "/" are dropped, since the library appends paths beginning with "/".
// False, and nothing changed, for an empty key or such a URL.
ZELCOMMON_API bool SetServiceUrl(const std::wstring& serviceKey, const std::wstring& baseUrl);
// Seconds, above 0. False, and nothing changed, otherwise.
ZELCOMMON_API bool SetHttpTimeout(int seconds);
// No base URLs, timeout 30 seconds, read counts zero.
ZELCOMMON_API void ResetConfig();

// How often GetServiceUrl was asked for `serviceKey` (set or not) and httpTimeout was read.
ZELCOMMON_API std::size_t ServiceUrlReadCount(const std::wstring& serviceKey);
ZELCOMMON_API std::size_t HttpTimeoutReadCount();
ZELCOMMON_API void ResetReadCounts();

}  // namespace config
}  // namespace zel
