#pragma once

// Clients kept for reuse. The REST SDK keeps its idle keep-alive connections per client object,
// so handing out one client per base URL and configuration lets successive calls share them.
// Service clients and storage clients are pooled apart, each pool bounded on its own, so that
// many storage hosts never push the service clients out.

#include <cpprest/http_client.h>

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace zel::network {

class ClientPool {
public:
    // Clients for the service's base URLs.
    static ClientPool& Services();
    // Clients for storage hosts, one per scheme, host and port: the path and query of a storage
    // address ride in the request.
    static ClientPool& Storage();

    // The pooled client for this URL and configuration, made on first use. A configuration
    // that cannot be compared safely (credentials, OAuth, custom TLS callback) and a URL with a
    // query (a signed, single-use address) get a client of their own, not kept.
    std::shared_ptr<web::http::client::http_client> Acquire(
        const web::uri& url, const web::http::client::http_client_config& config);

    std::size_t Size() const;
    void Clear();

private:
    ClientPool() = default;

    using Entry = std::pair<std::string, std::shared_ptr<web::http::client::http_client>>;

    mutable std::mutex m_mutex;
    // Most recently used first; bounded so that many distinct hosts cannot grow it without end.
    std::list<Entry> m_entries;
    std::unordered_map<std::string, std::list<Entry>::iterator> m_index;
};

// The text that tells two configurations apart; none when they cannot be told apart safely.
std::optional<std::string> PoolKey(const web::uri& url,
                                   const web::http::client::http_client_config& config);

}  // namespace zel::network
