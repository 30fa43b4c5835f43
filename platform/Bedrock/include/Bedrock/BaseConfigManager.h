#pragma once

// Settings that Bedrock keeps for the product line; here only the default remote path prefix
// of uploads (set through Bedrock/Control.h).

#include <mutex>
#include <string>

#include "Bedrock/BedrockExport.h"

namespace zel {

class BEDROCK_API BaseConfigManager {
public:
    static BaseConfigManager* Get();

    std::string GetDefaultPathPrefix() const;
    void SetDefaultPathPrefix(const std::string& prefix);

    BaseConfigManager(const BaseConfigManager&) = delete;
    BaseConfigManager& operator=(const BaseConfigManager&) = delete;

private:
    BaseConfigManager();
    ~BaseConfigManager();

    mutable std::mutex m_mutex;
    std::string m_defaultPathPrefix;
};

}  // namespace zel
