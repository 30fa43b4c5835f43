// Which failed attempts the retry wrapper sends again, per operation: an operation that makes
// something whose id the service assigns is sent once after any failure its request may have
// survived, and again only when the connection was refused; every other operation keeps its
// retries.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ConfigType.h"
#include "IIssue.h"
#include "OperationTestSupport.h"
#include "RefusingPort.h"
#include "ZelCommon/Control.h"
#include "ZelNetwork/Control.h"
#include "ZelNetwork/HttpRetry.h"
#include "ZelNetwork/ZelWebService.h"
#include "webservice/NetworkCommon.h"

namespace zel {
namespace {

using test::ScriptedAnswer;

constexpr unsigned int kRetries = 2;
constexpr wchar_t kGuid[] = L"3f2504e0-4f89-11d3-9a0c-0305e82c3301";

// One operation run under the retry wrapper with arguments it accepts, and whether it makes
// something the service names.
struct Operation {
    const char* name;
    const char* method;
    std::string path;
    bool createsWhatTheServiceNames;
    std::function<void(ErrorCode&)> run;
};

void CreateProject(ErrorCode& err, const std::wstring& id) {
    http::ZELHTTPPayloadProject request;
    request.name = L"新项目";
    request.status = 0;
    request.id = id;
    http::ZELHTTPPayloadProject answer;
    http::SendNormalRequestWithRetry(&ZelWebService::CreateProject, false, err, request, answer);
}

void CreateDataset(ErrorCode& err, const std::string& id) {
    http::ZELHTTPPayloadDataSet request;
    request.name = L"模型";
    request.teamId = L"t1";
    request.id = id;
    http::ZELHTTPPayloadDataSet answer;
    http::SendNormalRequestWithRetry(&ZelWebService::CreateDataset, false, err, request, answer);
}

std::vector<Operation> Operations() {
    const std::wstring none;
    return {
        {"project creation by name", "POST", "/project/v3/projects", true,
         [](ErrorCode& err) { CreateProject(err, L""); }},
        {"dataset creation", "POST", "/project/v2/dataSets", true,
         [](ErrorCode& err) { CreateDataset(err, ""); }},
        {"team creation", "POST", "/project/v2/teams", true,
         [none](ErrorCode& err) {
             http::SendNormalRequestWithRetry(&ZelWebService::CreateTeam, none, err, L"结构组",
                                              L"p1");
         }},
        {"specialty creation", "POST", "/project/specialties", true,
         [none](ErrorCode& err) {
             http::SendNormalRequestWithRetry(&ZelWebService::CreateSpecialty, none, err, L"p1",
                                              L"VYN", L"结构");
         }},
        {"building-item add", "POST", "/project/v2/p1/sub_item/3", true,
         [](ErrorCode& err) {
             std::wstring newItemId;
             http::SendNormalRequestWithRetry(&ZelWebService::AddBuildingItem, false, err,
                                              newItemId, L"p1", 3, L"{}");
         }},
        {"item-configuration creation", "POST", "/project/v2/p1/sub_item/s1/config/type/Coordinate",
         true,
         [](ErrorCode& err) {
             http::SendNormalRequestWithRetry(&ZelWebService::CreateProjectItemConfig, false, err,
                                              L"s1", ConfigType::Coordinate, L"{}", L"p1");
         }},
        {"issue post", "PUT", "/project/issue", true,
         [](ErrorCode& err) {
             const auto issue = IIssue::Create(L"t1", L"u1", L"梁柱碰撞", L"三层 B 轴", {},
                                               EZELIssueType::Comments);
             http::SendNormalRequestWithRetry(&ZelWebService::PostIssue, false, err, *issue);
         }},
        {"template creation", "POST", "/project/project_templates", true,
         [none](ErrorCode& err) {
             http::SendNormalRequestWithRetry(&ZelWebService::CreateTemplate, none, err, L"p1",
                                              L"模板");
         }},
        // A request that names what it makes, and an operation that makes nothing new.
        {"project creation with its own id", "POST", "/project/v3/projects", false,
         [](ErrorCode& err) { CreateProject(err, kGuid); }},
        {"dataset creation with its own id", "POST", "/project/v2/dataSets", false,
         [](ErrorCode& err) { CreateDataset(err, "d-own"); }},
        {"adding a user to a team", "POST", "/project/teams/t1/users/u1", false,
         [](ErrorCode& err) {
             http::SendNormalRequestWithRetry(&ZelWebService::AddUserToTeam, false, err, L"t1",
                                              L"u1");
         }},
    };
}

class ResendTest : public test::ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        ZelNetworkControl::SetRetryLimitation(kRetries);
        ASSERT_TRUE(ZelNetworkControl::SetDefaultClientTimeout(std::chrono::seconds(1)));
        ASSERT_TRUE(config::SetHttpTimeout(1));
    }
    void TearDown() override {
        config::ResetConfig();
        ServiceFixture::TearDown();
    }

    size_t Sends(const Operation& operation) {
        return Service().RequestsTo(operation.method, operation.path).size();
    }

    // A creation is sent once; any other operation as often as the retry policy lets its failure
    // through. (Some operations read a cut answer as an unreadable one, which no retry mends.)
    void ExpectSends(const Operation& operation, const ErrorCode& err, const char* failure) {
        const auto error = test::HeldCategory<HttpError>(err);
        if (error) {
            EXPECT_FALSE(http::NeverReachedService(*error)) << operation.name << ", " << failure;
        }
        const bool retried =
            !operation.createsWhatTheServiceNames && error && http::IsTransientFailure(*error);
        EXPECT_EQ(Sends(operation), retried ? kRetries + 1 : 1u)
            << operation.name << ", " << failure;
    }
};

// Each failure may follow a request that arrived and did its work.
TEST_F(ResendTest, AFailureThatMayHaveArrivedIsSentAgainOnlyWhenTheOperationMakesNothingNew) {
    const struct {
        const char* name;
        ScriptedAnswer answer;
    } failures[] = {
        {"server error", ScriptedAnswer::Text(503, "busy")},
        {"timeout", ScriptedAnswer::Json(200, R"({"code": 10000, "data": {"id": "x"}})")
                        .Delayed(std::chrono::milliseconds(2500))},
        {"connection cut mid-answer",
         ScriptedAnswer::Json(200, R"({"code": 10000, "data": {"id": "x", "name": "n"}})")
             .CutShort()},
        {"connection lost after sending", ScriptedAnswer::Dropped()},
    };
    const auto operations = Operations();
    for (const auto& failure : failures) {
        // One operation at a time per path: two share theirs with a kept one.
        for (const bool creations : {true, false}) {
            Service().ClearRequests();
            // Fresh connections: the REST SDK sends a request again by itself when a kept-alive
            // connection turns out closed, which would blur the count.
            ZelNetworkControl::ClearClientPool();
            std::vector<const Operation*> batch;
            for (const auto& operation : operations) {
                if (operation.createsWhatTheServiceNames == creations) {
                    Service().Script(operation.method, operation.path, failure.answer);
                    batch.push_back(&operation);
                }
            }
            // Side by side, so that the timeouts pass together.
            std::vector<std::future<ErrorCode>> runs;
            for (const Operation* operation : batch) {
                runs.push_back(std::async(std::launch::async, [operation] {
                    ErrorCode err;
                    operation->run(err);
                    return err;
                }));
            }
            for (size_t i = 0; i < batch.size(); ++i) {
                ExpectSends(*batch[i], runs[i].get(), failure.name);
            }
        }
    }
}

TEST_F(ResendTest, EveryOperationIsSentAgainWhenTheConnectionWasRefused) {
    const test::RefusingPort refusing;
    ASSERT_NE(refusing.Port(), 0);
    ASSERT_TRUE(config::SetServiceUrl(L"project", refusing.BaseUrl(L"project")));
    for (const auto& operation : Operations()) {
        logging::ClearCapture();
        ErrorCode err;
        operation.run(err);
        const auto error = test::HeldCategory<HttpError>(err);
        ASSERT_TRUE(error) << operation.name;
        EXPECT_TRUE(http::NeverReachedService(*error)) << operation.name;
        EXPECT_TRUE(test::AnyLogLineHolds(L"retry attempts[" + std::to_wstring(kRetries) + L"]"))
            << operation.name;
        EXPECT_TRUE(test::AnyLogLineHolds(L"max retry attempts exceeded")) << operation.name;
    }
}

// The judgement behind the two tests above.
TEST(ReachedService, OnlyAFailedConnectionKeepsTheRequestFromTheService) {
    const struct {
        const wchar_t* name;
        int code;
        bool neverReached;
    } cases[] = {
        {ZelWebService::kConnectionErrorName, static_cast<int>(std::errc::connection_refused),
         true},
        {ZelWebService::kConnectionErrorName, static_cast<int>(std::errc::host_unreachable), true},
        {ZelWebService::kConnectionErrorName, static_cast<int>(std::errc::network_unreachable),
         true},
        {ZelWebService::kConnectionErrorName, static_cast<int>(std::errc::timed_out), false},
        {ZelWebService::kConnectionErrorName, static_cast<int>(std::errc::connection_reset), false},
        {ZelWebService::kStatusErrorName, 503, false},
        {ZelWebService::kGenericExceptionName, static_cast<int>(std::errc::connection_refused),
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(http::NeverReachedService(HttpError(c.name, L"", c.code, 0)), c.neverReached)
            << utils::toString(c.name) << " " << c.code;
    }
}

}  // namespace
}  // namespace zel
