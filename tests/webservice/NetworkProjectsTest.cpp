// The project operations against the scripted service: what each sends, what it reads, and what
// each failure leaves in the out-parameter and the ErrorCode.

#include <gtest/gtest.h>

#include <cpprest/http_msg.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "Bedrock/ZelErrorInfoManager.h"
#include "ErrorValue.h"
#include "OperationTestSupport.h"
#include "RecordBuilders.h"
#include "ServiceFixture.h"
#include "ZelCommon/Testing.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/Control.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkProject.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace {

using http::ZELHTTPPayloadProject;
using http::ZELHTTPPayloadResourceLimit;
using test::Envelope;
using test::ScriptedAnswer;

// The values are picked to be telling: Suspended and TYPE_TWO both map to 1 and not to the zero of
// a fresh field, the size is 2^40 and so needs 64 bits, and each property keeps its value in a
// different typed member.
const char* const kProjectJson = R"({
    "id": "p1", "name": "滨江商务中心", "description": "综合体", "owner": "u-1",
    "creationTime": "2026-03-14T09:30:00Z", "status": "Suspended", "gridType": "TYPE_TWO",
    "size": 1099511627776,
    "standardProperties": [
        {"propertyId": "code", "valueType": "String", "stringValue": "ZJ-001"},
        {"propertyId": "floors", "valueType": "Integer", "intValue": 32},
        {"propertyId": "height", "valueType": "Double", "doubleValue": 99.5}
    ]})";

// Builds a bare JSON array with one small project for each id. The ids go in unescaped, so they
// must hold no quotes or backslashes.
std::string ProjectArray(const std::vector<std::string>& ids) {
    std::string array = "[";
    for (const auto& id : ids) {
        // The text starts as a single bracket, so a length above 1 means a project is already
        // there and a comma is due. For a1 this adds {"id":"a1","name":"项目a1","status":"Ongoing"}.
        array += (array.size() > 1 ? "," : "") + std::string(R"({"id":")") + id +
                 R"(","name":"项目)" + id + R"(","status":"Ongoing"})";
    }
    return array + "]";
}

// An output that a failed call must leave exactly as it was.
ZELHTTPPayloadProject Sentinel() {
    // Status 2 and size 7 differ from what kProjectJson gives, 1 and 2^40, so even a partial write
    // would be noticed.
    ZELHTTPPayloadProject project;
    project.id = L"untouched";
    project.status = 2;
    project.size = 7;
    return project;
}

// The two ids differ, so a test can tell whether the second entry is still the second and not just
// whether two entries are left.
std::vector<ZELHTTPPayloadProject> TwoSentinels() {
    std::vector<ZELHTTPPayloadProject> projects(2, Sentinel());
    projects[1].id = L"untouched-2";
    return projects;
}

// Does not limit the attempts by itself, so tests that script a failure set the retry limit where
// repeated sending would disturb them.
class ProjectOpsTest : public test::ServiceFixture {};

// ----- GetProject ------------------------------------------------------------------------------

TEST_F(ProjectOpsTest, GetProjectReadsThePayload) {
    Service().Script("GET", "/project/v2/projects/p1",
                     ScriptedAnswer::Json(200, Envelope(kProjectJson)));
    ErrorCode err;
    // Starting from the sentinel shows that the fields are really overwritten, since a fresh
    // project might already hold some expected values.
    ZELHTTPPayloadProject project = Sentinel();

    ASSERT_TRUE(ZelWebService::GetProject(err, L"p1", project));

    const auto request = Service().LastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
    // The target includes the query, so this also shows that no query is added.
    EXPECT_EQ(request->target, "/project/v2/projects/p1");
    EXPECT_TRUE(request->body.empty());
    EXPECT_EQ(project.id, L"p1");
    EXPECT_EQ(project.name, L"滨江商务中心");
    EXPECT_EQ(project.description, L"综合体");
    EXPECT_EQ(project.owner, L"u-1");
    EXPECT_EQ(project.creationTime, L"2026-03-14T09:30:00Z");
    // The service sends the status as text and the payload keeps a number: Ongoing is 0, Suspended
    // 1 and Completed 2.
    EXPECT_EQ(project.status, 1);
    EXPECT_EQ(project.gridType, 1);
    // 2^40 is 1099511627776, which a 32-bit field could not hold.
    EXPECT_EQ(project.size, int64_t{1} << 40);
    ASSERT_EQ(project.standardProperties.size(), 3u);
    EXPECT_EQ(project.standardProperties[0].value, L"ZJ-001");
    // Property values are kept as text whatever their type, so the integer 32 becomes "32".
    EXPECT_EQ(project.standardProperties[1].value, L"32");
    EXPECT_EQ(project.standardProperties[2].valueType, "Double");
    // Doubles are written with six decimals, so 99.5 reads 99.500000. Code that shows or compares
    // such a value has to expect the zeros.
    EXPECT_EQ(project.standardProperties[2].value, L"99.500000");
    // A successful load must leave the error log empty.
    EXPECT_TRUE(test::ErrorLines().empty());
}

struct FailedAnswer {
    // Forms the end of the test name, which allows only letters, digits and underscores.
    const char* label;
    ScriptedAnswer answer;
    bool httpError;  // whether the ErrorCode holds the network library's HttpError
};

class GetProjectFailureTest : public ProjectOpsTest,
                              public ::testing::WithParamInterface<FailedAnswer> {};

// GetProject reports failures only through its result and the ErrorCode. The list operations log
// an error line as well, so the empty log is part of what is checked.
TEST_P(GetProjectFailureTest, LeavesTheOutputUntouchedWithoutALog) {
    // With a limit of zero, no repeated attempt can come between the scripted answer and the
    // result.
    ZelNetworkControl::SetRetryLimitation(0);
    Service().Script("GET", "/project/v2/projects/p1", GetParam().answer);
    ErrorCode err;
    ZELHTTPPayloadProject project = Sentinel();

    EXPECT_FALSE(ZelWebService::GetProject(err, L"p1", project));

    EXPECT_EQ(project.id, L"untouched");
    EXPECT_EQ(project.size, 7);
    // HeldCategory returns something like a pointer. The cast turns it into a plain bool that can
    // be compared with the expected flag.
    EXPECT_EQ(static_cast<bool>(test::HeldCategory<HttpError>(err)), GetParam().httpError);
    EXPECT_TRUE(test::ErrorLines().empty());
}

// The first three answers arrive with status 200 but cannot be used, so they leave no HttpError.
// The last three fail by status or by connection and do leave one. NoEnvelope is the same project
// without the outer code and data members.
INSTANTIATE_TEST_SUITE_P(
    GetProjectAnswers, GetProjectFailureTest,
    ::testing::Values(FailedAnswer{"RefusedMark",
                                   ScriptedAnswer::Json(200, Envelope(kProjectJson, 10001)), false},
                      FailedAnswer{"NoEnvelope", ScriptedAnswer::Json(200, kProjectJson), false},
                      FailedAnswer{"NotJson", ScriptedAnswer::Text(200, "<html>"), false},
                      FailedAnswer{"ServerError", ScriptedAnswer::Json(500, Envelope(kProjectJson)),
                                   true},
                      FailedAnswer{"NotFound", ScriptedAnswer::Json(404, "{}"), true},
                      FailedAnswer{"Dropped", ScriptedAnswer::Dropped(), true}),
    [](const ::testing::TestParamInfo<FailedAnswer>& info) { return info.param.label; });

// The id holds slashes, a parent reference, a question mark and a hash. Unescaped, they would lead
// to another service, add a query or cut the path short.
TEST_F(ProjectOpsTest, IdentifierCannotChangeTheEndpoint) {
    // The script matches everything, so a request that strayed to another path would be recorded
    // and shown by the checks below.
    Service().ScriptPrefix("*", "/", ScriptedAnswer::Json(200, Envelope(kProjectJson)));
    ErrorCode err;
    ZELHTTPPayloadProject project;

    ZelWebService::GetProject(err, L"../../structure/x?scenario=1#frag/y", project);

    const auto request = Service().LastRequest();
    ASSERT_TRUE(request);
    // On the wire the whole id is one segment, with every slash written as %2F.
    EXPECT_EQ(request->rawPath,
              "/project/v2/projects/..%2F..%2Fstructure%2Fx%3Fscenario%3D1%23frag%2Fy");
    // The decoded path gives the original id back, so nothing is lost by the encoding. It looks
    // like several segments, which is why the raw path is checked first.
    EXPECT_EQ(request->path, "/project/v2/projects/../../structure/x?scenario=1#frag/y");
    EXPECT_TRUE(request->query.empty());
    // The request still belongs to the project service, although the id names structure.
    EXPECT_EQ(request->Key(), "project");
}

// Dots are normally left as they are, but an id made up only of dots would be taken as a step up:
// /v2/projects/.. normalizes to /v2/. Such an id is therefore encoded whole.
TEST_F(ProjectOpsTest, DotSegmentIdentifierStaysOneSegment) {
    Service().ScriptPrefix("*", "/", ScriptedAnswer::Json(200, "{}"));
    ErrorCode err;

    ZelWebService::DeleteProject(err, L"..");

    const auto request = Service().LastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "DELETE");
    EXPECT_EQ(request->rawPath, "/project/v2/projects/%2E%2E");
}

// ----- Project lists ---------------------------------------------------------------------------

struct ListOperation {
    const char* label;
    // Hides the extra argument of each operation, a scenario or a status, so the tests can call
    // both in the same way.
    std::function<bool(ErrorCode&, std::vector<ZELHTTPPayloadProject>&)> run;
    // The path without its query, which is what the answer is scripted under.
    std::string rawPath;
    // The path with its query, which is what the service must receive.
    std::string target;
    // The start of the error line, written out for each operation so that a log line naming the
    // wrong one fails the test.
    std::wstring logName;
};

class ProjectListTest : public ProjectOpsTest, public ::testing::WithParamInterface<ListOperation> {
protected:
    // The base class sets up the service first, and the retry limit is set after it so that
    // nothing in the base setup can override it.
    void SetUp() override {
        ProjectOpsTest::SetUp();
        ZelNetworkControl::SetRetryLimitation(0);
    }

    // Scripts the answer and then runs the operation. The ErrorCode is dropped, so these tests
    // judge by the result, the list and the log.
    bool Run(const ScriptedAnswer& answer, std::vector<ZELHTTPPayloadProject>& projects) {
        Service().Script("GET", GetParam().rawPath, answer);
        ErrorCode err;
        return GetParam().run(err, projects);
    }
};

// The result of the call is ignored, because an empty array is enough to get the request sent and
// recorded.
TEST_P(ProjectListTest, SendsItsQuery) {
    std::vector<ZELHTTPPayloadProject> projects;
    Run(ScriptedAnswer::Json(200, "[]"), projects);
    const auto request = Service().LastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
    EXPECT_EQ(request->target, GetParam().target);
}

// Two entries go in and three come out. Appending would give five, so the old entries are really
// replaced.
TEST_P(ProjectListTest, ArrayReplacesTheList) {
    auto projects = TwoSentinels();
    EXPECT_TRUE(Run(ScriptedAnswer::Json(200, ProjectArray({"a1", "a2", "a3"})), projects));
    ASSERT_EQ(projects.size(), 3u);
    EXPECT_EQ(projects[0].id, L"a1");
    EXPECT_EQ(projects[2].name, L"项目a3");
    // Ongoing maps to 0, which differs from the 2 of the sentinels.
    EXPECT_EQ(projects[2].status, 0);
}

// Both answers count as success yet leave the list alone, so true does not mean that the list is
// fresh. A caller that needs to see an empty result has to pass an empty list.
TEST_P(ProjectListTest, EmptyArrayOrObjectKeepsTheList) {
    // The second body has its projects under data. These two operations read a bare array only and
    // do not look inside an object.
    for (const char* body : {"[]", R"({"data":[{"id":"x"}]})"}) {
        // A new list for each body, so the second check does not depend on what the first call
        // left behind.
        auto projects = TwoSentinels();
        EXPECT_TRUE(Run(ScriptedAnswer::Json(200, body), projects)) << body;
        ASSERT_EQ(projects.size(), 2u);
        EXPECT_EQ(projects[1].id, L"untouched-2");
    }
}

// The body is a usable array, so keeping the list shows that the status is tested before anything
// is read.
TEST_P(ProjectListTest, ErrorStatusLogsAndKeepsTheList) {
    auto projects = TwoSentinels();
    EXPECT_FALSE(Run(ScriptedAnswer::Json(404, ProjectArray({"a1"})), projects));
    EXPECT_EQ(projects.size(), 2u);
    EXPECT_EQ(test::ErrorLines(), std::vector<std::wstring>{GetParam().logName + L" - code:404"});
}

// The text is valid JSON but labelled as plain text. The exception passes through the operation to
// the caller, unlike GetProject, which returns false for such an answer.
TEST_P(ProjectListTest, NonJsonAnswerThrowsAndKeepsTheList) {
    auto projects = TwoSentinels();
    EXPECT_THROW(Run(ScriptedAnswer::Text(200, ProjectArray({"a1"})), projects),
                 web::http::http_exception);
    EXPECT_EQ(projects.size(), 2u);
}

// Every test of the suite runs once for each of the two operations. They differ only in path,
// query and log name, and another operation that reads a bare array can be added as one more
// entry.
INSTANTIATE_TEST_SUITE_P(
    ProjectLists, ProjectListTest,
    ::testing::Values(
        ListOperation{"GetAllProjects",
                      [](ErrorCode& err, std::vector<ZELHTTPPayloadProject>& projects) {
                          // The scenario is passed on as given and appears in the query as
                          // scenario=ARCHIVE.
                          return ZelWebService::GetAllProjects(err, projects, "ARCHIVE");
                      },
                      "/project/projects", "/project/projects?scenario=ARCHIVE",
                      L"[ZELSDK]ZelWebService::GetAllProjects"},
        ListOperation{"GetProjectByStatus",
                      [](ErrorCode& err, std::vector<ZELHTTPPayloadProject>& projects) {
                          // The status is given here as the service's own text, not as the number
                          // kept in the payload.
                          return ZelWebService::GetProjectByStatus(err, L"Ongoing", projects);
                      },
                      "/project/projects/status", "/project/projects/status?status=Ongoing",
                      L"[ZELSDK]ZelWebService::GetProjectByStatus"}),
    [](const ::testing::TestParamInfo<ListOperation>& info) { return info.param.label; });

// The value holds a space, an ampersand and an equals sign. Unescaped, the part after the
// ampersand would become a second parameter named x.
TEST_F(ProjectOpsTest, StatusQueryValueIsEncoded) {
    Service().Script("GET", "/project/projects/status", ScriptedAnswer::Json(200, "[]"));
    ErrorCode err;
    std::vector<ZELHTTPPayloadProject> projects;

    ZelWebService::GetProjectByStatus(err, L"进行 中&x=1", projects);

    const auto request = Service().LastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->query, "status=%E8%BF%9B%E8%A1%8C%20%E4%B8%AD%26x%3D1");
    // Decoding gives the complete value back under status, so it arrived as one parameter.
    EXPECT_EQ(request->QueryParam("status"), "进行 中&x=1");
}

// Unlike the other two lists, this one comes wrapped in an envelope, so the success mark counts as
// well as the status.
TEST_F(ProjectOpsTest, SampleProjectsAreReadFromTheEnvelope) {
    Service().Script("GET", "/project/v2/sampleProjects",
                     ScriptedAnswer::Json(200, Envelope(ProjectArray({"s1", "s2"}))));
    ErrorCode err;
    // Two entries go in and two come back, so the size alone would prove nothing. The ids checked
    // below show the replacement.
    auto projects = TwoSentinels();

    EXPECT_TRUE(ZelWebService::GetSampleProjects(err, projects));

    EXPECT_EQ(Service().LastRequest()->target, "/project/v2/sampleProjects");
    ASSERT_EQ(projects.size(), 2u);
    EXPECT_EQ(projects[0].id, L"s1");
    EXPECT_EQ(projects[1].id, L"s2");
}

TEST_F(ProjectOpsTest, SampleProjectsFailures) {
    // The 500 answer in the first case must not lead to repeated attempts.
    ZelNetworkControl::SetRetryLimitation(0);
    struct Case {
        ScriptedAnswer answer;
        std::wstring logged;
    };
    // The first case fails by status and logs the code. The second has status 200 but the mark
    // 10005, so it passes the status test and is logged as invalid data, with nothing after the
    // colon and blank.
    const std::vector<Case> cases = {
        {ScriptedAnswer::Json(500, Envelope("[]")),
         L"[ZELSDK]ZelWebService::GetSampleProjects - code:500"},
        {ScriptedAnswer::Json(200, Envelope(ProjectArray({"s1"}), 10005)),
         L"[ZELSDK]ZelWebService::GetSampleProjects - invalid response data: "}};
    for (const auto& c : cases) {
        // Each case expects exactly one line, so the line of the case before has to go first.
        logging::ClearCapture();
        Service().Script("GET", "/project/v2/sampleProjects", c.answer);
        ErrorCode err;
        // Fresh sentinels for each case, so both start from the same two entries.
        auto projects = TwoSentinels();
        EXPECT_FALSE(ZelWebService::GetSampleProjects(err, projects));
        EXPECT_EQ(projects.size(), 2u);
        EXPECT_EQ(test::ErrorLines(), std::vector<std::wstring>{c.logged});
    }
}

// ----- CreateProject ---------------------------------------------------------------------------

ZELHTTPPayloadProject CreationInput() {
    // A valid input without an id. Tests change one field of it at a time, so a refusal can be
    // traced to that field.
    ZELHTTPPayloadProject input;
    input.name = L"新建项目";
    input.status = 0;
    input.templateId = L"t-9";
    input.description = L"说明";
    return input;
}

struct CreationRefusal {
    const char* label;
    // Replaces the name of the otherwise valid input.
    std::wstring name;
    // Replaces the status. The range that has a text is 0 to 2.
    int status;
    std::wstring message;
};

class CreateProjectRefusalTest : public ProjectOpsTest,
                                 public ::testing::WithParamInterface<CreationRefusal> {};

// The input is checked before any request is made. A refusal is a GenericError with value FAILED,
// the output stays as it was, and nothing is logged.
TEST_P(CreateProjectRefusalTest, SendsNothing) {
    auto input = CreationInput();
    input.name = GetParam().name;
    input.status = GetParam().status;
    ErrorCode err;
    auto created = Sentinel();

    EXPECT_FALSE(ZelWebService::CreateProject(err, input, created));

    EXPECT_EQ(err.GetValue(), ErrorValue::FAILED);
    EXPECT_TRUE(test::HeldCategory<GenericError>(err));
    EXPECT_EQ(err.GetErrorMessage(), GetParam().message);
    // This separates a local refusal from one by the service, which would also return false.
    EXPECT_EQ(Service().RequestCount(), 0u);
    EXPECT_EQ(created.id, L"untouched");
    EXPECT_TRUE(test::ErrorLines().empty());
}

// The two bad statuses lie just outside the valid range on either side: 3 is one above Completed
// and -1 one below Ongoing.
INSTANTIATE_TEST_SUITE_P(
    CreationInputs, CreateProjectRefusalTest,
    ::testing::Values(CreationRefusal{"EmptyName", L"", 0, L"data.name is empty"},
                      CreationRefusal{"StatusThree", L"n", 3, L"invalid projectStatus"},
                      CreationRefusal{"StatusNegative", L"n", -1, L"invalid projectStatus"}),
    [](const ::testing::TestParamInfo<CreationRefusal>& info) { return info.param.label; });

// An unset id is left out of the body altogether and not sent as an empty string.
TEST_F(ProjectOpsTest, CreateProjectSendsFourMembersWithoutAnId) {
    Service().Script("POST", "/project/v3/projects",
                     ScriptedAnswer::Json(200, Envelope(kProjectJson)));
    ErrorCode err;
    ZELHTTPPayloadProject created;

    ASSERT_TRUE(ZelWebService::CreateProject(err, CreationInput(), created));

    const auto request = Service().LastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->target, "/project/v3/projects");
    // Members are sorted by name, and the numeric status 0 goes out as the text Ongoing.
    EXPECT_EQ(request->body,
              "{\"description\":\"说明\",\"name\":\"新建项目\",\"status\":\"Ongoing\","
              "\"templateId\":\"t-9\"}");
    EXPECT_EQ(created.id, L"p1");
    EXPECT_EQ(created.name, L"滨江商务中心");
    // The result is read from the answer alone. The input had a template id, but the answer has
    // none, so nothing is copied over from the input.
    EXPECT_TRUE(created.templateId.empty());
}

TEST_F(ProjectOpsTest, CreateProjectSendsTheIdWhenSetAndEachStatusText) {
    Service().Script("POST", "/project/v3/projects",
                     ScriptedAnswer::Json(200, Envelope(kProjectJson)));
    // The position of each text is its status number, so the loop can use the status as the index.
    const std::vector<std::string> texts = {"Ongoing", "Suspended", "Completed"};
    for (int status = 0; status < 3; ++status) {
        auto input = CreationInput();
        input.id = L"chosen-id";
        input.status = status;
        ErrorCode err;
        ZELHTTPPayloadProject created;
        ASSERT_TRUE(ZelWebService::CreateProject(err, input, created));

        const auto body = test::BodyJson(*Service().LastRequest());
        // The four usual members plus the id.
        EXPECT_EQ(body.size(), 5u);
        EXPECT_EQ(body.at(ZSTR("id")).as_string(), "chosen-id");
        EXPECT_EQ(body.at(ZSTR("status")).as_string(), texts[status]);
    }
}

// The HTTP status is 200 but the mark is 20001, so this is a refusal by the service, not a
// transport failure.
TEST_F(ProjectOpsTest, CreateProjectRefusedAnswerLogsAndKeepsTheOutput) {
    ZelNetworkControl::SetRetryLimitation(0);
    Service().Script("POST", "/project/v3/projects",
                     ScriptedAnswer::Json(200, Envelope(kProjectJson, 20001)));
    ErrorCode err;
    auto created = Sentinel();

    EXPECT_FALSE(ZelWebService::CreateProject(err, CreationInput(), created));

    EXPECT_EQ(created.id, L"untouched");
    // The code in the line is the HTTP status, 200, and not the 20001 of the answer. The name
    // logged is CreateProjectV2, which matters to anyone searching the log.
    EXPECT_EQ(test::ErrorLines(),
              std::vector<std::wstring>{L"[ZELSDK]ZelWebService::CreateProjectV2 - code:200"});
}

// Creation looks up the timeout anew on each call, while GetHttpTimeout in the request core keeps
// the first value it read.
TEST_F(ProjectOpsTest, CreateProjectReadsTheTimeoutOnEveryCall) {
    Service().Script("POST", "/project/v3/projects",
                     ScriptedAnswer::Json(200, Envelope(kProjectJson)));
    for (std::size_t call = 1; call <= 3; ++call) {
        ErrorCode err;
        ZELHTTPPayloadProject created;
        ZelWebService::CreateProject(err, CreationInput(), created);
        // The count adds up over the loop and must be 1, 2, 3. This shows one read per call, and
        // it relies on the counter standing at zero when the test starts.
        EXPECT_EQ(config::HttpTimeoutReadCount(), call);
    }
}

TEST_F(ProjectOpsTest, ChangedTimeoutReachesTheNextCreation) {
    // The first call must fail for good. A retry would use up the second scripted answer, which is
    // meant for the second call.
    ZelNetworkControl::SetRetryLimitation(0);
    // The answers are given out in order. The first takes 3 seconds against a limit of 1, the
    // second 2 seconds against a limit of 20.
    Service().Script(
        "POST", "/project/v3/projects",
        {ScriptedAnswer::Json(200, Envelope(kProjectJson)).Delayed(std::chrono::seconds(3)),
         ScriptedAnswer::Json(200, Envelope(kProjectJson)).Delayed(std::chrono::seconds(2))});
    ErrorCode err;
    ZELHTTPPayloadProject created;

    ASSERT_TRUE(config::SetHttpTimeout(1));
    EXPECT_FALSE(ZelWebService::CreateProject(err, CreationInput(), created));
    const auto error = test::HeldCategory<HttpError>(err);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetName(), ZelWebService::kConnectionErrorName);

    // The second answer is slower than the old one-second limit, so this call can succeed only if
    // the new value was really read.
    ASSERT_TRUE(config::SetHttpTimeout(20));
    EXPECT_TRUE(ZelWebService::CreateProject(err, CreationInput(), created));
    EXPECT_EQ(created.id, L"p1");
    // The configuration is shared by the process, so the 20 seconds must not stay behind for later
    // tests.
    config::ResetConfig();
}

// ----- DeleteProject ---------------------------------------------------------------------------

TEST_F(ProjectOpsTest, DeleteProjectRefusesAnEmptyId) {
    // Without an id there is no single project to address, so the call is refused before a request
    // is made.
    ErrorCode err;
    EXPECT_FALSE(ZelWebService::DeleteProject(err, L""));
    EXPECT_EQ(err.GetValue(), ErrorValue::FAILED);
    EXPECT_EQ(err.GetErrorMessage(), L"invalid projectId");
    EXPECT_EQ(Service().RequestCount(), 0u);
    EXPECT_TRUE(test::ErrorLines().empty());
}

// 204 and 202 are common answers to a delete, yet they count as failures here as well. Only the
// exact status 200 is a success.
TEST_F(ProjectOpsTest, DeleteProjectSucceedsOnlyOnTwoHundred) {
    for (const int status : {200, 204, 202, 404, 500}) {
        // The answer has no body, so success rests on the status alone and no envelope is needed.
        Service().Script("DELETE", "/project/v2/projects/p1", ScriptedAnswer::Empty(status));
        ErrorCode err;
        EXPECT_EQ(ZelWebService::DeleteProject(err, L"p1"), status == 200) << status;
        const auto request = Service().LastRequest();
        ASSERT_TRUE(request);
        EXPECT_EQ(request->method, "DELETE");
        EXPECT_EQ(request->target, "/project/v2/projects/p1");
    }
    // Checked once after the loop: none of the failing statuses writes an error line, so the
    // caller has only the result and the ErrorCode.
    EXPECT_TRUE(test::ErrorLines().empty());
}

// ----- GetResourceLimit ------------------------------------------------------------------------

TEST_F(ProjectOpsTest, ResourceLimitIsRead) {
    // Both numbers come from the data member of the envelope.
    Service().Script(
        "GET", "/project/resource/limit",
        ScriptedAnswer::Json(200, Envelope(R"({"projectNumber":20,"spaceSize":102400})")));
    ErrorCode err;
    ZELHTTPPayloadResourceLimit limit;

    EXPECT_TRUE(ZelWebService::GetResourceLimit(err, limit));

    EXPECT_EQ(Service().LastRequest()->target, "/project/resource/limit");
    EXPECT_EQ(limit.projectNumber, 20);
    EXPECT_EQ(limit.spaceSize, 102400);
}

// The members are read one after the other into the output. A missing spaceSize makes the call
// fail after projectNumber has been written, so after false the output may be partly new.
TEST_F(ProjectOpsTest, ResourceLimitWithoutSpaceSizeKeepsTheProjectNumber) {
    Service().Script("GET", "/project/resource/limit",
                     ScriptedAnswer::Json(200, Envelope(R"({"projectNumber":5})")));
    ErrorCode err;
    ZELHTTPPayloadResourceLimit limit;
    // A value that is not in the answer, so it can survive only if the field is not touched.
    limit.spaceSize = 77;

    EXPECT_FALSE(ZelWebService::GetResourceLimit(err, limit));

    EXPECT_EQ(limit.projectNumber, 5);
    EXPECT_EQ(limit.spaceSize, 77);
}

// When the status fails, nothing is read at all, so here projectNumber keeps its old value too.
TEST_F(ProjectOpsTest, ResourceLimitErrorStatusLogs) {
    ZelNetworkControl::SetRetryLimitation(0);
    Service().Script("GET", "/project/resource/limit", ScriptedAnswer::Json(403, "{}"));
    ErrorCode err;
    ZELHTTPPayloadResourceLimit limit;
    limit.projectNumber = 9;

    EXPECT_FALSE(ZelWebService::GetResourceLimit(err, limit));

    EXPECT_EQ(limit.projectNumber, 9);
    EXPECT_EQ(test::ErrorLines(),
              std::vector<std::wstring>{L"[ZELSDK]ZelWebService::GetResourceLimit - code:403"});
}

// ----- The whole road: frame, retry wrapper, core, reader ------------------------------------

TEST_F(ProjectOpsTest, RetryWrapperRunsGetProjectAgainAfterPassingFailures) {
    // A broken connection and a 503 both count as passing failures, so two retries are needed
    // before the third answer is reached. The retry limit in force must therefore be at least 2.
    Service().Script("GET", "/project/v2/projects/p1",
                     {ScriptedAnswer::Dropped(), ScriptedAnswer::Text(503, "busy"),
                      ScriptedAnswer::Json(200, Envelope(kProjectJson))});
    ErrorCode err;
    ZELHTTPPayloadProject project = Sentinel();

    // The layers are nested as in a real call: the guard outside, the retry wrapper within it, and
    // the operation inside that. All of them share one ErrorCode.
    const bool loaded = ApiImplementationGuard(ZEL_API_SITE("zel::Test::Load"), err, false, [&] {
        // The wrapper gets the operation and its arguments separately, so it can make the same
        // call again. The id is built as a wide string because the argument is passed on through
        // the wrapper.
        return http::SendNormalRequestWithRetry(&ZelWebService::GetProject, false, err,
                                                std::wstring(L"p1"), project);
    });

    EXPECT_TRUE(loaded);
    // The errors of the first two attempts must not remain in the ErrorCode after the third has
    // succeeded.
    EXPECT_FALSE(err.GetCategory());
    EXPECT_EQ(project.name, L"滨江商务中心");
    EXPECT_EQ(Service().RequestsTo("GET", "/project/v2/projects/p1").size(), 3u);
    // The warning is completed below with the attempt number, which starts at 1 for the first
    // retry and not for the first request.
    const std::wstring warning =
        L"[ZELSDK]ZelNetworkRetry::SendNormalRequestWithRetry - retry attempts[";
    EXPECT_EQ(logging::CountLines(logging::LogLevel::Warn, warning + L"1]"), 1u);
    EXPECT_EQ(logging::CountLines(logging::LogLevel::Warn, warning + L"2]"), 1u);
}

// The limit counts retries and not requests: 2 retries after the first attempt make the 3 requests
// expected below.
TEST_F(ProjectOpsTest, RetryWrapperGivesUpAfterTheLimit) {
    ZelNetworkControl::SetRetryLimitation(2);
    // The last error is kept in a single object for the whole process. Clearing it first ensures
    // that the text read at the end comes from this test.
    ZelErrorInfoManager::getInstance().ClearLastError();
    // One scripted answer serves all three attempts, so every one of them fails in the same way.
    Service().Script("GET", "/project/v2/projects/p1", ScriptedAnswer::Text(503, "busy"));
    ErrorCode err;
    ZELHTTPPayloadProject project = Sentinel();

    EXPECT_FALSE(http::SendNormalRequestWithRetry(&ZelWebService::GetProject, false, err,
                                                  std::wstring(L"p1"), project));

    EXPECT_EQ(Service().RequestCount(), 3u);
    EXPECT_EQ(project.id, L"untouched");
    const auto error = test::HeldCategory<HttpError>(err);
    ASSERT_TRUE(error);
    // The ErrorCode keeps the status of the answer, so the caller can still see why the attempts
    // failed.
    EXPECT_EQ(error->GetCode(), 503);
    // Giving up is logged once as an error, in contrast to the warnings written for single
    // retries.
    EXPECT_EQ(
        logging::CountLines(
            logging::LogLevel::Error,
            L"[ZELSDK]ZelNetworkRetry::SendNormalRequestWithRetry - max retry attempts exceeded"),
        1u);
    std::wstring text;
    int type = 0;
    // The text and the type come back through the two arguments, and the result tells whether an
    // error was stored at all.
    ASSERT_TRUE(ZelErrorInfoManager::getInstance().GetLastError(text, type));
    EXPECT_EQ(text, L"Connection is not available with response code: 500");
    EXPECT_EQ(type, 6);
}

// A 404 is a definite answer that sending again would not change, so the wrapper passes it on at
// once. No limit is set here, so the single request comes from the kind of failure and not from a
// limit of zero.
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
