#pragma once

// Common set-up of ZelNetwork's tests: loopback only, no retry waits, nobody signed in, an
// empty log capture and a scripted service per test.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "Bedrock/Utils.h"
#include "ScriptedService.h"
#include "ZelAuth/Control.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/Testing.h"

namespace zel::testing_network {

class NetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZelNetworkControl::ResetToDefaults();
        ZelNetworkControl::RestrictToLoopback(true);
        ZelNetworkControl::SetRetryInterval(0);
        ZelNetworkControl::SetDefaultClientTimeout(std::chrono::seconds(5));
        auth::SignOut();
        logging::SetStandInDiagnosticsMuted(false);
        logging::ClearCapture();
    }

    void TearDown() override {
        auth::SignOut();
        ZelNetworkControl::ResetToDefaults();
    }

    std::wstring BaseUrl(const std::string& key = "project") const {
        return utils::toWstring(service.BaseUrl(key));
    }

    test::ScriptedService service;
};

}  // namespace zel::testing_network
