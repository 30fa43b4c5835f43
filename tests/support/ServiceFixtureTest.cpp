/*
 * Checks that what the fixture sets up before a test takes effect inside the library: the service
 * URLs, the retry interval and the cleared log capture, plus one request sent through the
 * library's own client.
 */
#include <gtest/gtest.h>

#include "ServiceFixture.h"
#include "ZelCommon/ZelConfigManager.h"
#include "ZelLogging/ILogManager.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/HttpRetry.h"
#include "ZelNetwork/ZelWebService.h"

namespace zel::test {
namespace {

class ServiceFixtureTest : public ServiceFixture {};

TEST_F(ServiceFixtureTest, PointsEveryKeyAtTheServiceAndShortensRetries) {
    for (const auto& key : ScriptedService::ServiceKeys()) {
        EXPECT_EQ(ZelConfigManager::Get()->GetServiceUrl(utils::toWstring(key)), WideBaseUrl(key));
    }
    EXPECT_EQ(http::getRetryInterval(), 0u);
}

// The configured URL already ends in "/project", so the request names only "/v2/projects/p1" and
// the service sees the two joined. ExtractSuccData hands back the inner "data" object of the
// reply, which is why "id" is read directly from it.
TEST_F(ServiceFixtureTest, LibraryClientsReachTheScriptedService) {
    Service().Script("GET", "/project/v2/projects/p1",
                     ScriptedAnswer::Json(200, R"({"code":10000,"data":{"id":"p1"}})"));
    const auto url = ZelConfigManager::Get()->GetServiceUrl(L"project");
    auto client = ZelWebService::CreateClient(url);
    auto request = ZelWebService::CreateRequest(web::http::methods::GET, L"/v2/projects/p1",
                                                web::json::value());
    ErrorCode err;
    auto response = ZelWebService::ExecuteRequest(client, request, err);
    EXPECT_EQ(response.status_code(), 200);
    web::json::value data;
    ASSERT_TRUE(ZelWebService::ExtractSuccData(response, data));
    EXPECT_EQ(data.at("id").as_string(), "p1");
    const auto recorded = Service().LastRequest();
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->Key(), "project");
    EXPECT_EQ(recorded->target, "/project/v2/projects/p1");
}

// Two tests in order: a line logged in one is gone at the start of the next.
TEST_F(ServiceFixtureTest, CaptureStartsEmptyA) {
    EXPECT_FALSE(logging::ContainsText(L"left by an earlier test"));
    ILogManager::Get()->Error(L"left by an earlier test");
}

// Both tests check first and log the same line afterwards, so whichever runs second would find the
// other's line if the capture were not cleared.
TEST_F(ServiceFixtureTest, CaptureStartsEmptyB) {
    EXPECT_FALSE(logging::ContainsText(L"left by an earlier test"));
    ILogManager::Get()->Error(L"left by an earlier test");
}

}  // namespace
}  // namespace zel::test
