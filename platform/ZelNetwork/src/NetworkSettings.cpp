#include "NetworkSettings.h"

namespace zel::network {

NetworkSettings& NetworkSettings::Get() {
    // Never destroyed: the library's statics may still make requests while the process exits.
    static NetworkSettings* settings = new NetworkSettings();
    return *settings;
}

SettingsValues NetworkSettings::Snapshot() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_values;
}

void NetworkSettings::CountGenericRetry() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_genericRetries;
}

std::size_t NetworkSettings::GenericRetryCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_genericRetries;
}

void NetworkSettings::ResetGenericRetryCount() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_genericRetries = 0;
}

}  // namespace zel::network
