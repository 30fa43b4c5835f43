#pragma once

// What a host sets on the configuration: the base URL of each service key and the timeout of
// the transfer clients. Library code never calls these.

#include <string>

#include "ZelCommon/ZelCommonExport.h"

namespace zel {
namespace config {

// Sets the base URL of a service key. The URL must begin with "http://" or "https://" and
// name a host; trailing "/" are dropped, since the library appends paths beginning with "/".
// False, and nothing changed, for an empty key or such a URL.
ZELCOMMON_API bool SetServiceUrl(const std::wstring& serviceKey, const std::wstring& baseUrl);
// Seconds, above 0. False, and nothing changed, otherwise. Bounds each attempt of the byte
// transfers to storage addresses, the dataset permission calls, the dataset version and meta
// calls and project creation; read once, at the first such call (project creation reads it at
// each call). Every other service call follows ZelNetworkControl::SetDefaultClientTimeout.
ZELCOMMON_API bool SetHttpTimeout(int seconds);
// No base URLs, timeout 30 seconds, read counts zero.
ZELCOMMON_API void ResetConfig();

}  // namespace config
}  // namespace zel
