#pragma once

// The configuration the library reads before its requests: a base URL per service key and the
// HTTP timeout. Values come from the host (ZelCommon/Control.h); nothing is built in.
// Safe from any thread.

#include <string>

#include "ZelCommon/ZelCommonExport.h"

namespace zel {

class ZELCOMMON_API ZelConfigManager {
public:
    // Never null; lives until the process ends.
    static ZelConfigManager* Get();

    ZelConfigManager(const ZelConfigManager&) = delete;
    ZelConfigManager& operator=(const ZelConfigManager&) = delete;

    // The base URL set for `serviceKey`, without a trailing "/"; empty when none is set.
    std::wstring GetServiceUrl(const std::wstring& serviceKey) const;
    // The HTTP timeout in seconds (30 until the host sets one).
    int httpTimeout() const;

private:
    ZelConfigManager() = default;
};

}  // namespace zel
