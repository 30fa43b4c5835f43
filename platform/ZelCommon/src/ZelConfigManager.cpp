/*
 * Keeps the base URLs, the timeout and the read counts in one store under one mutex. The host's
 * setters check a value before they lock and store it, so a refused value changes nothing.
 * ZelConfigManager holds no state of its own: its getters go to the same store, where each read is
 * counted and returns a copy. A change thus reaches the next read, from whichever thread it comes.
 */
#include "ZelCommon/ZelConfigManager.h"

#include <map>
#include <mutex>

#include "Bedrock/Utils.h"
#include "ZelCommon/Testing.h"
#include "ZelLogging/Control.h"

namespace zel {

namespace {

constexpr int kDefaultHttpTimeoutSeconds = 30;

constexpr const wchar_t* kAcceptedSchemes[] = {L"http://", L"https://"};

// The length of the scheme part of `url` when it is an accepted one (any letter case), else 0.
std::size_t AcceptedSchemeLength(const std::wstring& url) {
    // Copied into a wstring to get size() and comparison by content, which a bare pointer lacks.
    for (const std::wstring scheme : kAcceptedSchemes) {
        // substr stops at the end of a shorter URL, so such a URL simply compares unequal.
        if (utils::LowerString(url.substr(0, scheme.size())) == scheme) {
            return scheme.size();
        }
    }
    return 0;
}

std::wstring TrimTrailingSlashes(std::wstring url) {
    while (!url.empty() && url.back() == L'/') {
        url.pop_back();
    }
    return url;
}

bool IsUsableBaseUrl(const std::wstring& url) {
    const std::size_t schemeLength = AcceptedSchemeLength(url);
    return schemeLength > 0 && url.size() > schemeLength && url[schemeLength] != L'/';
}

class ConfigStore {
public:
    static ConfigStore& Get() {
        static ConfigStore* const store = new ConfigStore();
        return *store;
    }

    bool SetServiceUrl(const std::wstring& key, const std::wstring& url) {
        const std::wstring trimmed = TrimTrailingSlashes(url);
        if (key.empty() || !IsUsableBaseUrl(trimmed)) {
            return false;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_urls[key] = trimmed;
        return true;
    }

    // The URL, or none; counts the read either way.
    bool ReadServiceUrl(const std::wstring& key, std::wstring& url) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // operator[] starts a new key at zero, so keys without a URL are counted too.
        ++m_urlReads[key];
        const auto found = m_urls.find(key);
        if (found == m_urls.end()) {
            return false;
        }
        url = found->second;
        return true;
    }

    bool SetHttpTimeout(int seconds) {
        if (seconds <= 0) {
            return false;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_httpTimeout = seconds;
        return true;
    }

    int ReadHttpTimeout() {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_timeoutReads;
        return m_httpTimeout;
    }

    std::size_t UrlReads(const std::wstring& key) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Uses find, as operator[] would insert an entry and cannot be called on a const map.
        const auto found = m_urlReads.find(key);
        return found == m_urlReads.end() ? 0 : found->second;
    }

    std::size_t TimeoutReads() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_timeoutReads;
    }

    void ResetCounts() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_urlReads.clear();
        m_timeoutReads = 0;
    }

    void Reset() {
        // One lock covers all four fields, so no reader sees the URLs gone but the old timeout
        // still there.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_urls.clear();
        m_httpTimeout = kDefaultHttpTimeoutSeconds;
        m_urlReads.clear();
        m_timeoutReads = 0;
    }

private:
    ConfigStore() = default;

    mutable std::mutex m_mutex;
    std::map<std::wstring, std::wstring> m_urls;
    int m_httpTimeout = kDefaultHttpTimeoutSeconds;
    std::map<std::wstring, std::size_t> m_urlReads;
    std::size_t m_timeoutReads = 0;
};

}  // namespace

ZelConfigManager* ZelConfigManager::Get() {
    static ZelConfigManager* const manager = new ZelConfigManager();
    return manager;
}

std::wstring ZelConfigManager::GetServiceUrl(const std::wstring& serviceKey) const {
    std::wstring url;
    // The store's lock is already released when this returns, so the diagnostic is logged without
    // holding it.
    if (!ConfigStore::Get().ReadServiceUrl(serviceKey, url)) {
        logging::Diagnostic(logging::StandIn::ZelCommon,
                            L"no base URL is set for service key \"" + serviceKey + L"\"");
    }
    return url;
}

int ZelConfigManager::httpTimeout() const {
    return ConfigStore::Get().ReadHttpTimeout();
}

namespace config {

bool SetServiceUrl(const std::wstring& serviceKey, const std::wstring& baseUrl) {
    return ConfigStore::Get().SetServiceUrl(serviceKey, baseUrl);
}

bool SetHttpTimeout(int seconds) {
    return ConfigStore::Get().SetHttpTimeout(seconds);
}

void ResetConfig() {
    ConfigStore::Get().Reset();
}

std::size_t ServiceUrlReadCount(const std::wstring& serviceKey) {
    return ConfigStore::Get().UrlReads(serviceKey);
}

std::size_t HttpTimeoutReadCount() {
    return ConfigStore::Get().TimeoutReads();
}

void ResetReadCounts() {
    ConfigStore::Get().ResetCounts();
}

}  // namespace config
}  // namespace zel
