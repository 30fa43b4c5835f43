// The project operations against the scripted service: what each sends, what it reads, and what
// each failure leaves in the out-parameter and the ErrorCode.

#include <gtest/gtest.h>

#include <cpprest/http_msg.h>

#include <chrono>
#include <string>
#include <vector>

#include "ErrorValue.h"
#include "OperationTestSupport.h"
#include "ServiceFixture.h"
#include "ZelCommon/Control.h"
#include "ZelLogging/Control.h"
#include "ZelNetwork/Control.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkProject.h"

namespace zel {
namespace {

using http::ZELHTTPPayloadProject;
using http::ZELHTTPPayloadResourceLimit;
using test::ScriptedAnswer;

const char* const kProjectJson = R"({
    "id": "p1", "name": "滨江商务中心", "description": "综合体", "owner": "u-1",
    "creationTime": "2026-03-14T09:30:00Z", "status": "Suspended", "gridType": "TYPE_TWO",
    "size": 1099511627776,
    "standardProperties": [
        {"propertyId": "code", "valueType": "String", "stringValue": "ZJ-001"},
        {"propertyId": "floors", "valueType": "Integer", "intValue": 32},
        {"propertyId": "height", "valueType": "Double", "doubleValue": 99.5}
    ]})";

std::string Envelope(const std::string& data, int code = 10000) {
    return R"({"code":)" + std::to_string(code) + R"(,"msg":"ok","data":)" + data + "}";
}

std::string ProjectArray(const std::vector<std::string>& ids) {
    std::string array = "[";
    for (const auto& id : ids) {
        array += (array.size() > 1 ? "," : "") + std::string(R"({"id":")") + id + R"(","name":"项目)" +
                 id + R"(","status":"Ongoing"})";
    }
    return array + "]";
}

// An output that a failed call must leave exactly as it was.
ZELHTTPPayloadProject Sentinel() {
    ZELHTTPPayloadProject project;
    project.id = L"untouched";
    project.status = 2;
    project.size = 7;
    return project;
}

std::vector<ZELHTTPPayloadProject> TwoSentinels() {
    std::vector<ZELHTTPPayloadProject> projects(2, Sentinel());
    projects[1].id = L"untouched-2";
    return projects;
}

class ProjectOpsTest : public test::ServiceFixture {};

// ----- GetProject ------------------------------------------------------------------------------

TEST_F(ProjectOpsTest, GetProjectReadsThePayload) {
    Service().Script("GET", "/project/v2/projects/p1",
                     ScriptedAnswer::Json(200, Envelope(kProjectJson)));
    ErrorCode err;
    ZELHTTPPayloadProject project = Sentinel();

    ASSERT_TRUE(ZelWebService::GetProject(err, L"p1", project));

    const auto request = Service().LastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
    EXPECT_EQ(request->target, "/project/v2/projects/p1");
    EXPECT_TRUE(request->body.empty());
    EXPECT_EQ(project.id, L"p1");
    EXPECT_EQ(project.name, L"滨江商务中心");
    EXPECT_EQ(project.description, L"综合体");
    EXPECT_EQ(project.owner, L"u-1");
    EXPECT_EQ(project.creationTime, L"2026-03-14T09:30:00Z");
    EXPECT_EQ(project.status, 1);
    EXPECT_EQ(project.gridType, 1);
    EXPECT_EQ(project.size, int64_t{1} << 40);
    ASSERT_EQ(project.standardProperties.size(), 3u);
    EXPECT_EQ(project.standardProperties[0].value, L"ZJ-001");
    EXPECT_EQ(project.standardProperties[1].value, L"32");
    EXPECT_EQ(project.standardProperties[2].valueType, "Double");
    EXPECT_EQ(project.standardProperties[2].value, L"99.500000");
    EXPECT_TRUE(test::ErrorLines().empty());
}

struct FailedAnswer {
    const char* label;
    ScriptedAnswer answer;
    bool httpError;  // whether the ErrorCode holds the network library's HttpError
};

class GetProjectFailureTest : public ProjectOpsTest,
                              public ::testing::WithParamInterface<FailedAnswer> {};

TEST_P(GetProjectFailureTest, LeavesTheOutputUntouchedWithoutALog) {
    ZelNetworkControl::SetRetryLimitation(0);
    Service().Script("GET", "/project/v2/projects/p1", GetParam().answer);
    ErrorCode err;
    ZELHTTPPayloadProject project = Sentinel();

    EXPECT_FALSE(ZelWebService::GetProject(err, L"p1", project));

    EXPECT_EQ(project.id, L"untouched");
    EXPECT_EQ(project.size, 7);
    EXPECT_EQ(static_cast<bool>(test::HeldCategory<HttpError>(err)), GetParam().httpError);
    EXPECT_TRUE(test::ErrorLines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, GetProjectFailureTest,
    ::testing::Values(
        FailedAnswer{"RefusedMark", ScriptedAnswer::Json(200, Envelope(kProjectJson, 10001)),
                     false},
        FailedAnswer{"NoEnvelope", ScriptedAnswer::Json(200, kProjectJson), false},
        FailedAnswer{"NotJson", ScriptedAnswer::Text(200, "<html>"), false},
        FailedAnswer{"ServerError", ScriptedAnswer::Json(500, Envelope(kProjectJson)), true},
        FailedAnswer{"NotFound", ScriptedAnswer::Json(404, "{}"), true},
        FailedAnswer{"Dropped", ScriptedAnswer::Dropped(), true}),
    [](const ::testing::TestParamInfo<FailedAnswer>& info) { return info.param.label; });

TEST_F(ProjectOpsTest, IdentifierCannotChangeTheEndpoint) {
    Service().ScriptPrefix("*", "/", ScriptedAnswer::Json(200, Envelope(kProjectJson)));
    ErrorCode err;
    ZELHTTPPayloadProject project;

    ZelWebService::GetProject(err, L"../../structure/x?scenario=1#frag/y", project);

    const auto request = Service().LastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->rawPath,
              "/project/v2/projects/..%2F..%2Fstructure%2Fx%3Fscenario%3D1%23frag%2Fy");
    EXPECT_EQ(request->path, "/project/v2/projects/../../structure/x?scenario=1#frag/y");
    EXPECT_TRUE(request->query.empty());
    EXPECT_EQ(request->Key(), "project");
}

TEST_F(ProjectOpsTest, DotSegmentIdentifierStaysOneSegment) {
    Service().ScriptPrefix("*", "/", ScriptedAnswer::Json(200, "{}"));
    ErrorCode err;

    ZelWebService::DeleteProject(err, L"..");

    const auto request = Service().LastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "DELETE");
    EXPECT_EQ(request->rawPath, "/project/v2/projects/%2E%2E");
}

// ----- The whole road: frame, retry wrapper, core, reader ------------------------------------

TEST_F(ProjectOpsTest, RetryWrapperRunsGetProjectAgainAfterPassingFailures) {
    Service().Script("GET", "/project/v2/projects/p1",
                     {ScriptedAnswer::Dropped(), ScriptedAnswer::Text(503, "busy"),
                      ScriptedAnswer::Json(200, Envelope(kProjectJson))});
    ErrorCode err;
    ZELHTTPPayloadProject project = Sentinel();

    const bool loaded = ApiImplementationGuard(ZEL_API_SITE("zel::Test::Load"), err, false, [&] {
        return http::SendNormalRequestWithRetry(&ZelWebService::GetProject, false, err,
                                                std::wstring(L"p1"), project);
    });

    EXPECT_TRUE(loaded);
    EXPECT_FALSE(err.GetCategory());
    EXPECT_EQ(project.name, L"滨江商务中心");
    EXPECT_EQ(Service().RequestsTo("GET", "/project/v2/projects/p1").size(), 3u);
    const std::wstring warning =
        L"[ZELSDK]ZelNetworkRetry::SendNormalRequestWithRetry - retry attempts[";
    EXPECT_EQ(logging::CountLines(logging::LogLevel::Warn, warning + L"1]"), 1u);
    EXPECT_EQ(logging::CountLines(logging::LogLevel::Warn, warning + L"2]"), 1u);
}

TEST_F(ProjectOpsTest, RetryWrapperDoesNotRepeatARefusal) {
    Service().Script("GET", "/project/v2/projects/p1", ScriptedAnswer::Json(404, "{}"));
    ErrorCode err;
    ZELHTTPPayloadProject project = Sentinel();

    EXPECT_FALSE(http::SendNormalRequestWithRetry(&ZelWebService::GetProject, false, err,
                                                  std::wstring(L"p1"), project));

    EXPECT_EQ(Service().RequestCount(), 1u);
    const auto error = test::HeldCategory<HttpError>(err);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetCode(), 404);
    EXPECT_EQ(project.id, L"untouched");
}

}  // namespace
}  // namespace zel
