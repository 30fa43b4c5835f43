#include "Bedrock/BaseConfigManager.h"

#include "Bedrock/Control.h"

namespace zel {

BaseConfigManager* BaseConfigManager::Get() {
    // Never destroyed: the library's statics may still read it while the process exits.
    static BaseConfigManager* instance = new BaseConfigManager();
    return instance;
}

BaseConfigManager::BaseConfigManager() = default;

BaseConfigManager::~BaseConfigManager() = default;

std::string BaseConfigManager::GetDefaultPathPrefix() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_defaultPathPrefix;
}

void BaseConfigManager::SetDefaultPathPrefix(const std::string& prefix) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_defaultPathPrefix = prefix;
}

namespace bedrock {

void SetDefaultPathPrefix(const std::string& prefix) {
    BaseConfigManager::Get()->SetDefaultPathPrefix(prefix);
}

}  // namespace bedrock
}  // namespace zel
