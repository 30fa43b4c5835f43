/*
 * Checks when two requests for a client yield the same one, and which settings a caller cannot
 * switch on. The tests run against the fixture's local service and compare the returned handles,
 * so equality means one shared client and not merely equal settings. Two pools are counted
 * separately: one for clients made by CreateClient, one for storage clients. Most tests only
 * create clients; those that send requests also check how many reached the service.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "NetworkTestFixture.h"
#include "ZelNetwork/Control.h"
#include "ZelNetwork/ZelWebService.h"

namespace zel::testing_network {
namespace {

using test::ScriptedAnswer;
using web::http::client::http_client_config;
namespace ws = ZelWebService;

http_client_config WithTimeout(std::chrono::seconds timeout) {
    http_client_config config;
    config.set_timeout(timeout);
    return config;
}

class ClientPoolTest : public NetworkTest {};

TEST_F(ClientPoolTest, SameBaseUrlAndConfigurationGiveTheSameClient) {
    const auto first = ws::CreateClient(BaseUrl("project"));
    EXPECT_EQ(ws::CreateClient(BaseUrl("project")), first);
    const auto configured =
        ws::CreateClient(BaseUrl("project"), WithTimeout(std::chrono::seconds(7)));
    EXPECT_EQ(ws::CreateClient(BaseUrl("project"), WithTimeout(std::chrono::seconds(7))),
              configured);
    // Four calls leave two entries: the default configuration and the one with seven seconds.
    EXPECT_EQ(ZelNetworkControl::ClientPoolSize(), 2u);
}

// The project client is the baseline; each further client differs from it in URL, in configuration
// or in the default timeout in force when it was made.
TEST_F(ClientPoolTest, DifferentUrlOrConfigurationGiveDifferentClients) {
    const auto project = ws::CreateClient(BaseUrl("project"));
    EXPECT_NE(ws::CreateClient(BaseUrl("structure")), project);
    EXPECT_NE(ws::CreateClient(BaseUrl("project"), WithTimeout(std::chrono::seconds(9))), project);
    http_client_config compressed = WithTimeout(std::chrono::seconds(5));
    compressed.set_request_compressed_response(true);
    const auto withCompression = ws::CreateClient(BaseUrl("project"), compressed);
    EXPECT_NE(withCompression, project);
    // Reads the setting back from the client, to show that the configuration was applied and not
    // just used to tell clients apart.
    EXPECT_TRUE(withCompression->client_config().request_compressed_response());
    // The default form follows the default timeout setting.
    ZelNetworkControl::SetDefaultClientTimeout(std::chrono::seconds(11));
    const auto longer = ws::CreateClient(BaseUrl("project"));
    EXPECT_NE(longer, project);
    EXPECT_EQ(longer->client_config().timeout(), std::chrono::seconds(11));
}

// The same signed URL and configuration twice give two clients, and the pool stays empty, so
// signatures do not pile up in it. The query must still be on the client's base address.
TEST_F(ClientPoolTest, SignedAddressesAreNotKept) {
    const std::wstring url = utils::toWstring(service.StorageUrl("a.bin", "sig=abc"));
    const auto first = ws::CreateClient(url, WithTimeout(std::chrono::seconds(5)));
    EXPECT_NE(ws::CreateClient(url, WithTimeout(std::chrono::seconds(5))), first);
    EXPECT_EQ(ZelNetworkControl::ClientPoolSize(), 0u);
    EXPECT_EQ(first->base_uri().query(), "sig=abc");
}

// The client is bound to the origin alone, while path and query travel in the endpoint's target.
// That split lets three different addresses share one client.
TEST_F(ClientPoolTest, StorageClientsAreSharedPerHostWhateverThePathAndSignature) {
    // Each address is paired with the target expected for it. The second one shows that %20 stays
    // escaped and is not decoded on the way.
    const std::vector<std::pair<std::string, std::string>> addresses = {
        {service.StorageUrl("a.bin", "sig=1"), "/storage/a.bin?sig=1"},
        {service.StorageUrl("b/c%20d.bin", "sig=2&se=3"), "/storage/b/c%20d.bin?sig=2&se=3"},
        {service.StorageUrl("plain.bin"), "/storage/plain.bin"},
    };
    const auto config = WithTimeout(std::chrono::seconds(5));
    const auto first = ws::CreateStorageClient(utils::toWstring(addresses[0].first), config);
    for (const auto& [url, target] : addresses) {
        const auto endpoint = ws::CreateStorageClient(utils::toWstring(url), config);
        EXPECT_EQ(endpoint.client, first.client) << url;
        EXPECT_EQ(endpoint.target.to_string(), target);
    }
    EXPECT_EQ(first.client->base_uri().to_string(), service.Origin() + "/");
    EXPECT_EQ(ZelNetworkControl::StorageClientPoolSize(), 1u);
    // Storage clients must not show up in the other pool's count.
    EXPECT_EQ(ZelNetworkControl::ClientPoolSize(), 0u);

    // Another port or another configuration is another client.
    EXPECT_NE(ws::CreateStorageClient(L"http://127.0.0.1:1/storage/a.bin?sig=1", config).client,
              first.client);
    EXPECT_NE(ws::CreateStorageClient(utils::toWstring(addresses[0].first),
                                      WithTimeout(std::chrono::seconds(6)))
                  .client,
              first.client);
}

// A hundred ports count as a hundred storage hosts, more than the 64 the storage pool may hold.
// The two service clients made beforehand must still be the ones handed out afterwards.
TEST_F(ClientPoolTest, ManyStorageHostsLeaveTheServiceClientsPooled) {
    const auto project = ws::CreateClient(BaseUrl("project"));
    const auto structure = ws::CreateClient(BaseUrl("structure"));
    const auto config = WithTimeout(std::chrono::seconds(5));
    for (int port = 1; port <= 100; ++port) {
        ws::CreateStorageClient(L"http://127.0.0.1:" + std::to_wstring(port) + L"/s/" +
                                    std::to_wstring(port) + L".bin?sig=x",
                                config);
    }
    EXPECT_EQ(ws::CreateClient(BaseUrl("project")), project);
    EXPECT_EQ(ws::CreateClient(BaseUrl("structure")), structure);
    EXPECT_EQ(ZelNetworkControl::ClientPoolSize(), 2u);
    // Bounded on its own.
    EXPECT_LE(ZelNetworkControl::StorageClientPoolSize(), 64u);
    // Without this, a pool that kept nothing would also meet the upper bound.
    EXPECT_GT(ZelNetworkControl::StorageClientPoolSize(), 0u);
    ZelNetworkControl::ClearClientPool();
    // One clear call empties the storage pool too.
    EXPECT_EQ(ZelNetworkControl::StorageClientPoolSize(), 0u);
}

// A pooled storage client serves every address of its host: it follows no redirect, so an
// answer naming another host is handed back, never acted on with the request's headers.
TEST_F(ClientPoolTest, NoClientFollowsRedirectsAndCertificateChecksStayOn) {
    // Asks for the opposite of every setting checked below, so a client that simply took over the
    // caller's configuration would fail.
    http_client_config asked;
    asked.set_validate_certificates(false);
    asked.set_max_redirects(5);
    asked.set_https_to_http_redirects(true);
    // One client from each route: a plain base URL, a signed address through CreateClient, and a
    // storage client.
    const std::vector<web::http::client::http_client_config> made = {
        ws::CreateClient(BaseUrl(), asked)->client_config(),
        ws::CreateClient(utils::toWstring(service.StorageUrl("a.bin", "sig=x")), asked)
            ->client_config(),
        ws::CreateStorageClient(utils::toWstring(service.StorageUrl("a.bin", "sig=x")), asked)
            .client->client_config(),
    };
    for (const auto& config : made) {
        EXPECT_TRUE(config.validate_certificates());
        EXPECT_EQ(config.max_redirects(), 0u);
        EXPECT_FALSE(config.https_to_http_redirects());
    }
}

// An empty address, a scheme other than HTTP and a malformed host each still give a client that
// can be called. The failure appears only when a request is executed, as status 0 with
// kTransportFailure in err, so callers need no separate check for a bad address.
TEST_F(ClientPoolTest, AnUnusableStorageAddressGivesAClientThatFailsAtOnce) {
    for (const std::wstring url : {L"", L"ftp://127.0.0.1/a.bin", L"http://[bad/a?b"}) {
        const auto endpoint = ws::CreateStorageClient(url, WithTimeout(std::chrono::seconds(5)));
        ASSERT_TRUE(endpoint.client);
        auto request = std::make_shared<web::http::http_request>(web::http::methods::GET);
        request->set_request_uri(endpoint.target);
        ErrorCode err;
        EXPECT_EQ(ws::ExecuteRequest(endpoint.client, request, err).status_code(), 0);
        EXPECT_EQ(err.GetValue(), ws::kTransportFailure);
    }
    // None of the three requests may have reached the local service.
    EXPECT_EQ(service.RequestCount(), 0u);
}

// Covers a configuration that turns the checks off as well as the default one.
TEST_F(ClientPoolTest, CertificateChecksStayOn) {
    http_client_config unchecked;
    unchecked.set_validate_certificates(false);
    EXPECT_TRUE(ws::CreateClient(BaseUrl(), unchecked)->client_config().validate_certificates());
    EXPECT_TRUE(ws::CreateClient(BaseUrl())->client_config().validate_certificates());
}

TEST_F(ClientPoolTest, PooledClientServesSuccessiveAndParallelCalls) {
    service.Script("GET", "/project/ping", ScriptedAnswer::Json(200, R"({"code":10000})"));
    // Each call has its own ErrorCode and request, so the parallel calls share only the pooled
    // client.
    auto call = [this] {
        ErrorCode err;
        const auto response = ws::ExecuteRequest(
            *ws::CreateClient(BaseUrl()),
            ws::CreateRequest(web::http::methods::GET, L"/ping", web::json::value::null()), err);
        return response.status_code();
    };
    std::vector<std::future<web::http::status_code>> parallel;
    for (int i = 0; i < 8; ++i) {
        parallel.push_back(std::async(std::launch::async, call));
    }
    for (auto& result : parallel) {
        // A result that is not ready within 30 seconds fails here, before get() could wait without
        // limit.
        ASSERT_EQ(result.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        EXPECT_EQ(result.get(), 200);
    }
    EXPECT_EQ(call(), 200);
    // Eight parallel calls plus the single one after them make nine requests, all through one
    // pooled client.
    EXPECT_EQ(service.RequestCount(), 9u);
    EXPECT_EQ(ZelNetworkControl::ClientPoolSize(), 1u);
}

// A client obtained before the clear must not be handed out again for the same URL.
TEST_F(ClientPoolTest, ClearingThePoolMakesFreshClients) {
    const auto before = ws::CreateClient(BaseUrl());
    ZelNetworkControl::ClearClientPool();
    EXPECT_EQ(ZelNetworkControl::ClientPoolSize(), 0u);
    EXPECT_NE(ws::CreateClient(BaseUrl()), before);
}

}  // namespace
}  // namespace zel::testing_network
