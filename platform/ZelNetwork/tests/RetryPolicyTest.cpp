/*
 * Pins down which failures http::CalculateIsNeedRetryRequest wants repeated, and the settings that
 * steer retries. Limit, interval and decision are set through static calls on ZelNetworkControl
 * and so are shared by the whole process. The fixture therefore restores the defaults both before
 * and after each test, and tests that change a setting rely on that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZelNetwork/HttpRetry.h"
#include "ZelNetwork/Testing.h"

namespace zel {
namespace {

class RetryPolicyTest : public ::testing::Test {
protected:
    void SetUp() override { ZelNetworkControl::ResetToDefaults(); }
    void TearDown() override { ZelNetworkControl::ResetToDefaults(); }
};

struct PolicyCase {
    std::wstring name;
    int code;
    bool retried;
};

TEST_F(RetryPolicyTest, RetriesTransportAndServerFailuresOnly) {
    // The error's name decides how its code is read. Code 500 is repeated under "http status
    // error" but not under "httpError", and code 0 is repeated under "connection error" but not
    // under "generic exception". Among the statuses, 500, 503 and 599 are repeated, while 429 is
    // final like the other client errors.
    const std::vector<PolicyCase> cases = {
        {L"connection error", 111, true},
        {L"connection error", 0, true},
        {L"http status error", 500, true},
        {L"http status error", 503, true},
        {L"http status error", 599, true},
        {L"http status error", 400, false},
        {L"http status error", 404, false},
        {L"http status error", 429, false},
        {L"http status error", 302, false},
        // Exceptions caught around an attempt: a REST SDK transport exception carries its
        // system error; parse failures (5555), unknown ones (5556) and refused content types
        // (no system error) would fail again.
        {L"generic exception", 104, true},
        {L"generic exception", 0, false},
        {L"generic exception", 5555, false},
        {L"unknown exception", 5556, false},
        {L"Invalid argument", 400, false},
        {L"httpError", 500, false},
        {L"HttpError", 5555, false},
    };
    for (const PolicyCase& c : cases) {
        // Narrowing character by character is enough here because the names are plain ASCII.
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()) + " " + std::to_string(c.code));
        ErrorCode err;
        EXPECT_EQ(http::CalculateIsNeedRetryRequest(
                      std::make_shared<HttpError>(c.name, L"text", c.code, 0), err),
                  c.retried);
    }
}

TEST_F(RetryPolicyTest, NoErrorIsNotRetried) {
    ErrorCode err;
    // A null error is a valid argument and stands for an attempt that did not fail.
    EXPECT_FALSE(http::CalculateIsNeedRetryRequest(nullptr, err));
}

TEST_F(RetryPolicyTest, LimitAndIntervalAreSettable) {
    // These are the defaults restored by SetUp; changing either one has to be matched here.
    EXPECT_EQ(http::getRetryLimitation(), 3u);
    EXPECT_EQ(http::getRetryInterval(), 1u);
    // Zero is taken as a real value, not as a request for the default.
    ZelNetworkControl::SetRetryLimitation(0);
    ZelNetworkControl::SetRetryInterval(0);
    EXPECT_EQ(http::getRetryLimitation(), 0u);
    EXPECT_EQ(http::getRetryInterval(), 0u);
}

TEST_F(RetryPolicyTest, DecisionCanBeOverriddenAndReset) {
    const auto transport = std::make_shared<HttpError>(L"connection error", L"x", 111, 0);
    const auto notFound = std::make_shared<HttpError>(L"http status error", L"x", 404, 0);
    int asked = 0;
    // The override replaces the built-in rule altogether: 404 is now repeated and the transport
    // error is not. It refers to the local variable asked, so it must not stay installed after
    // this test.
    ZelNetworkControl::SetRetryDecision([&](const HttpError& error, ErrorCode&) {
        ++asked;
        return error.GetCode() == 404;
    });
    ErrorCode err;
    EXPECT_FALSE(http::CalculateIsNeedRetryRequest(transport, err));
    EXPECT_TRUE(http::CalculateIsNeedRetryRequest(notFound, err));
    // Once per question, so the decision is neither cached nor skipped for errors the built-in
    // rule would repeat.
    EXPECT_EQ(asked, 2);
    ZelNetworkControl::ResetRetryDecision();
    // With the override gone, both answers turn round again.
    EXPECT_TRUE(http::CalculateIsNeedRetryRequest(transport, err));
    EXPECT_FALSE(http::CalculateIsNeedRetryRequest(notFound, err));
}

}  // namespace
}  // namespace zel
