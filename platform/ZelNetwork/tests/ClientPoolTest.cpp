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
    EXPECT_EQ(ZelNetworkControl::ClientPoolSize(), 2u);
}

TEST_F(ClientPoolTest, DifferentUrlOrConfigurationGiveDifferentClients) {
    const auto project = ws::CreateClient(BaseUrl("project"));
    EXPECT_NE(ws::CreateClient(BaseUrl("structure")), project);
    EXPECT_NE(ws::CreateClient(BaseUrl("project"), WithTimeout(std::chrono::seconds(9))), project);
    http_client_config compressed = WithTimeout(std::chrono::seconds(5));
    compressed.set_request_compressed_response(true);
    const auto withCompression = ws::CreateClient(BaseUrl("project"), compressed);
    EXPECT_NE(withCompression, project);
    EXPECT_TRUE(withCompression->client_config().request_compressed_response());
    // The default form follows the default timeout setting.
    ZelNetworkControl::SetDefaultClientTimeout(std::chrono::seconds(11));
    const auto longer = ws::CreateClient(BaseUrl("project"));
    EXPECT_NE(longer, project);
    EXPECT_EQ(longer->client_config().timeout(), std::chrono::seconds(11));
}

TEST_F(ClientPoolTest, SignedAddressesAreNotKept) {
    const std::wstring url = utils::toWstring(service.StorageUrl("a.bin", "sig=abc"));
    const auto first = ws::CreateClient(url, WithTimeout(std::chrono::seconds(5)));
    EXPECT_NE(ws::CreateClient(url, WithTimeout(std::chrono::seconds(5))), first);
    EXPECT_EQ(ZelNetworkControl::ClientPoolSize(), 0u);
    EXPECT_EQ(first->base_uri().query(), "sig=abc");
}

TEST_F(ClientPoolTest, CertificateChecksStayOn) {
    http_client_config unchecked;
    unchecked.set_validate_certificates(false);
    EXPECT_TRUE(ws::CreateClient(BaseUrl(), unchecked)->client_config().validate_certificates());
    EXPECT_TRUE(ws::CreateClient(BaseUrl())->client_config().validate_certificates());
}

TEST_F(ClientPoolTest, PooledClientServesSuccessiveAndParallelCalls) {
    service.Script("GET", "/project/ping", ScriptedAnswer::Json(200, R"({"code":10000})"));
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
        ASSERT_EQ(result.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        EXPECT_EQ(result.get(), 200);
    }
    EXPECT_EQ(call(), 200);
    EXPECT_EQ(service.RequestCount(), 9u);
    EXPECT_EQ(ZelNetworkControl::ClientPoolSize(), 1u);
}

TEST_F(ClientPoolTest, ClearingThePoolMakesFreshClients) {
    const auto before = ws::CreateClient(BaseUrl());
    ZelNetworkControl::ClearClientPool();
    EXPECT_EQ(ZelNetworkControl::ClientPoolSize(), 0u);
    EXPECT_NE(ws::CreateClient(BaseUrl()), before);
}

}  // namespace
}  // namespace zel::testing_network
