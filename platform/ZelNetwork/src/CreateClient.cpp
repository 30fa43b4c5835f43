#include <cpprest/http_client.h>

#include <string>

#include "ClientPool.h"
#include "ClosedLoopbackPort.h"
#include "Diagnostics.h"
#include "NetworkSettings.h"
#include "ZelNetwork/Sanitizer.h"
#include "ZelNetwork/ZelWebService.h"
#include "zelcompat/StringT.h"

namespace zel::ZelWebService {
namespace {

using web::http::client::http_client;
using web::http::client::http_client_config;

bool IsHttpUrl(const web::uri& url) {
    return (url.scheme() == ZSTR("http") || url.scheme() == ZSTR("https")) && !url.host().empty();
}

bool IsLoopbackHost(const utility::string_t& host) {
    static const utility::string_t kNames[] = {ZSTR("localhost"), ZSTR("::1"), ZSTR("[::1]")};
    for (const auto& name : kNames) {
        if (host == name) {
            return true;
        }
    }
    return host.rfind(ZSTR("127."), 0) == 0;
}

web::uri ClosedLoopbackUrl() {
    return web::uri(ZSTR("http://127.0.0.1:") + utility::conversions::to_string_t(
                                                    std::to_string(network::ClosedLoopbackPort())));
}

// The URL the client is made for: the caller's, or a closed loopback port when the caller's
// cannot be used or must not be reached.
web::uri TargetUrl(const std::wstring& baseUrl) {
    const utility::string_t text = toStringT(baseUrl);
    if (HoldsControlCharacter(baseUrl) || !web::uri::validate(text)) {
        network::LogDiagnostic(L"unusable base URL (" + std::to_wstring(baseUrl.size()) +
                               L" chars); requests will fail without leaving the machine");
        return ClosedLoopbackUrl();
    }
    web::uri url(text);
    if (!IsHttpUrl(url)) {
        network::LogDiagnostic(L"base URL is not http or https: " + SanitizeUrl(url));
        return ClosedLoopbackUrl();
    }
    if (network::NetworkSettings::Get().Snapshot().restrictToLoopback &&
        !IsLoopbackHost(url.host())) {
        network::LogDiagnostic(L"loopback only: not reaching " + SanitizeUrl(url));
        return ClosedLoopbackUrl();
    }
    return url;
}

// Certificate checks always on, and redirects never followed: the REST SDK re-sends every header
// of the request, Authorization included, to whatever host a redirect names, and a pooled
// storage client serves many addresses. A redirect answer is handed back as it came.
http_client_config SafeConfig(const http_client_config& config) {
    http_client_config safe = config;
    if (!safe.validate_certificates()) {
        network::LogDiagnostic(L"certificate checks requested off; kept on");
        safe.set_validate_certificates(true);
    }
    safe.set_max_redirects(0);
    safe.set_https_to_http_redirects(false);
    return safe;
}

// Scheme, user info, host and port of the URL: what one storage client serves.
web::uri Origin(const web::uri& url) {
    web::uri_builder origin;
    origin.set_scheme(url.scheme()).set_user_info(url.user_info()).set_host(url.host());
    if (url.port() > 0) {
        origin.set_port(url.port());
    }
    return origin.to_uri();
}

}  // namespace

bool HoldsControlCharacter(const std::wstring& text) {
    for (const wchar_t c : text) {
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<http_client> CreateClient(const std::wstring& baseUrl) {
    http_client_config config;
    config.set_timeout(network::NetworkSettings::Get().Snapshot().defaultClientTimeout);
    return CreateClient(baseUrl, config);
}

std::shared_ptr<http_client> CreateClient(const std::wstring& baseUrl,
                                          const http_client_config& config) {
    const web::uri url = TargetUrl(baseUrl);
    return network::ClientPool::Services().Acquire(url, SafeConfig(config));
}

StorageEndpoint CreateStorageClient(const std::wstring& url, const http_client_config& config) {
    const web::uri target = TargetUrl(url);
    StorageEndpoint endpoint;
    endpoint.client = network::ClientPool::Storage().Acquire(Origin(target), SafeConfig(config));
    // A fragment names a place inside the resource for the reader: it is never sent.
    endpoint.target =
        web::uri_builder(target.resource()).set_fragment(utility::string_t()).to_uri();
    return endpoint;
}

}  // namespace zel::ZelWebService
