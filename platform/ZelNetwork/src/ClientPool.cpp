/*
 * Finds or makes an HTTP client under a text key built from the URL and the settings. A list keeps
 * the entries in order of use and a map points into it; both change together under one mutex.
 * Where PoolKey gives no key, Acquire makes a client that never enters the pool.
 */
#include "ClientPool.h"

#include <string>

namespace zel::network {
namespace {

constexpr std::size_t kMaxPooledClients = 64;

// The "at:" prefix keeps an address from ever equalling one of the fixed words.
std::string ProxyKey(const web::web_proxy& proxy) {
    if (proxy.is_disabled()) {
        return "off";
    }
    if (proxy.is_auto_discovery()) {
        return "auto";
    }
    if (proxy.is_specified()) {
        return "at:" + utility::conversions::to_utf8string(proxy.address().to_string());
    }
    return "default";
}

// Credentials and callbacks have no text form to compare, and a shared client would send one
// caller's requests with another's sign-in.
bool Comparable(const web::http::client::http_client_config& config) {
    return !config.credentials().is_set() && !config.proxy().credentials().is_set() &&
           !config.oauth1() && !config.oauth2() && !config.get_ssl_context_callback();
}

}  // namespace

// Built by appending: a string stream would set up its locale on every request.
std::optional<std::string> PoolKey(const web::uri& url,
                                   const web::http::client::http_client_config& config) {
    if (!url.query().empty() || !Comparable(config)) {
        return std::nullopt;
    }
    const auto flag = [](bool on) { return on ? '1' : '0'; };
    std::string key = utility::conversions::to_utf8string(url.to_string());
    // A URL's text holds no raw newline, so it cannot run into the settings. With a 30 s timeout,
    // default chunks, only certificate and SNI flags on, no redirects and the default proxy, the
    // rest reads "30000000 0 01100 0 default".
    key += '\n';
    key += std::to_string(config.timeout<std::chrono::microseconds>().count());
    key += ' ';
    // Zero stands for the default, so a chunk size set explicitly gets a key of its own.
    key += std::to_string(config.is_default_chunksize() ? 0 : config.chunksize());
    key += ' ';
    key += {flag(config.request_compressed_response()), flag(config.validate_certificates()),
            flag(config.is_tlsext_sni_enabled()), flag(config.guarantee_order()),
            flag(config.https_to_http_redirects())};
    key += ' ';
    key += std::to_string(config.max_redirects());
    key += ' ';
    key += ProxyKey(config.proxy());
    return key;
}

// Never destroyed: pooled connections torn down during exit can crash inside the TLS layer.
ClientPool& ClientPool::Services() {
    static ClientPool* pool = new ClientPool();
    return *pool;
}

ClientPool& ClientPool::Storage() {
    static ClientPool* pool = new ClientPool();
    return *pool;
}

std::shared_ptr<web::http::client::http_client> ClientPool::Acquire(
    const web::uri& url, const web::http::client::http_client_config& config) {
    const auto key = PoolKey(url, config);
    if (!key) {
        return std::make_shared<web::http::client::http_client>(url, config);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_index.find(*key);
    if (found != m_index.end()) {
        // Splicing relinks the node without moving it, so the iterator stored in the index stays
        // valid.
        m_entries.splice(m_entries.begin(), m_entries, found->second);
        return found->second->second;
    }
    // Made under the lock, so two threads asking for the same key cannot each add a client.
    auto client = std::make_shared<web::http::client::http_client>(url, config);
    m_entries.emplace_front(*key, client);
    m_index[*key] = m_entries.begin();
    if (m_entries.size() > kMaxPooledClients) {
        // The index goes first because its key is read from the entry about to be removed. Callers
        // still holding the evicted client keep it alive.
        m_index.erase(m_entries.back().first);
        m_entries.pop_back();
    }
    return client;
}

std::size_t ClientPool::Size() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.size();
}

void ClientPool::Clear() {
    // Declared outside the locked block, so the clients are released after the mutex is free.
    std::list<Entry> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        dropped.swap(m_entries);
        m_index.clear();
    }
}

}  // namespace zel::network
