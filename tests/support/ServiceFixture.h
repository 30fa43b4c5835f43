#pragma once

// A test fixture with a fresh scripted service that every service key points at:
//
//   class ProjectOpsTest : public zel::test::ServiceFixture {};
//
//   TEST_F(ProjectOpsTest, GetsTheProject) {
//       Service().Script("GET", "/project/v2/projects/p1", ScriptedAnswer::Json(200, "{}"));
//       ... call the library ...
//       EXPECT_EQ(Service().LastRequest()->target, "/project/v2/projects/p1");
//   }
//
// Before each test: ZelNetwork back to its defaults (client pool emptied), no wait between
// retries, clients held to loopback, the base URL of every key set to Service().BaseUrl(key),
// the configuration's read counts zeroed and the log capture cleared. After it the service
// stops. A fixture that overrides SetUp or TearDown calls these first.

#include <gtest/gtest.h>

#include <memory>

#include "Bedrock/Utils.h"
#include "ScriptedService.h"
#include "ZelCommon/Testing.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/Testing.h"

namespace zel::test {

class ServiceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        service_ = std::make_unique<ScriptedService>();
        ZelNetworkControl::ResetToDefaults();
        ZelNetworkControl::SetRetryInterval(0);
        ZelNetworkControl::RestrictToLoopback(true);
        for (const auto& key : ScriptedService::ServiceKeys()) {
            ASSERT_TRUE(config::SetServiceUrl(utils::toWstring(key),
                                              utils::toWstring(service_->BaseUrl(key))))
                << key;
        }
        config::ResetReadCounts();
        logging::ClearCapture();
    }

    void TearDown() override {
        if (service_) {
            service_->Stop();
        }
    }

    ScriptedService& Service() { return *service_; }
    // The base URL of a key as the library's configuration holds it.
    std::wstring WideBaseUrl(const std::string& key) const {
        return utils::toWstring(service_->BaseUrl(key));
    }

private:
    std::unique_ptr<ScriptedService> service_;
};

}  // namespace zel::test
