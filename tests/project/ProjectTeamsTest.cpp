// The teams and datasets of a project, through the public headers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ErrorValue.h"
#include "ICollaborationProject.h"
#include "ProjectModelTypes.h"
#include "ProjectTestSupport.h"
#include "ZelNetwork/Control.h"

namespace zel {
namespace {

using test::Envelope;
using test::ScriptedAnswer;

constexpr char kDatasetsPath[] = "/project/v2/dataSets";

// The load happens before each test body, so the bodies can count requests from zero and treat
// Last() as the request of the call they make.
class ProjectTeamsTest : public test::SingleAttemptFixture {
protected:
    void SetUp() override {
        SingleAttemptFixture::SetUp();
        Service().Script("GET", test::ProjectPath("p1"), test::ProjectAnswer("p1"));
        project_ = ICollaborationProject::Load(L"p1");
        ASSERT_TRUE(project_);
        // Drops what the load itself sent. Without this, the tests that expect a RequestCount() of
        // 0 after a refused call could count the load's GET.
        Service().ClearRequests();
    }

    // Dereferences without a check. That holds because a failed ASSERT_TRUE in SetUp keeps the
    // test body from running.
    ICollaborationProject& Project() { return *project_; }

private:
    std::shared_ptr<ICollaborationProject> project_;
};

TEST_F(ProjectTeamsTest, TeamsAreAppendedToTheCallersList) {
    Service().Script("GET", "/project/projects/p1/teams", ScriptedAnswer::Json(200, Envelope(R"([
                         {"id":"t1","name":"结构组","status":"Paused","linkedFolderId":"f1"},
                         {"id":"t2","status":"Working"}])")));
    // One entry is already in the list, so appending and replacing give different sizes: 1 held +
    // 2 answered = 3, with the held one still in front.
    std::vector<CollaborationTeamInfo> teams(1);
    teams[0].id = L"held";
    ErrorCode err;

    ASSERT_TRUE(Project().GetTeams(teams, err));

    ASSERT_EQ(teams.size(), 3u);
    EXPECT_EQ(teams[0].id, L"held");
    EXPECT_EQ(teams[1].id, L"t1");
    EXPECT_EQ(teams[1].name, L"结构组");
    // The status text "Paused" arrives as the number 1. The second team has no name in the answer
    // and must still be listed.
    EXPECT_EQ(teams[1].status, 1);
    EXPECT_EQ(teams[2].id, L"t2");
}

TEST_F(ProjectTeamsTest, FailedTeamListingLeavesTheList) {
    Service().Script("GET", "/project/projects/p1/teams", ScriptedAnswer::Json(403, "{}"));
    // Two entries go in and two must remain after the 403, so a failed listing neither clears the
    // list nor adds to it.
    std::vector<CollaborationTeamInfo> teams(2);
    ErrorCode err;

    EXPECT_FALSE(Project().GetTeams(teams, err));

    EXPECT_EQ(teams.size(), 2u);
    EXPECT_TRUE(err.HasError());
}

TEST_F(ProjectTeamsTest, DatasetsByStatusSendTheTextAndAppend) {
    const struct {
        DatasetStatus status;
        const char* text;
    } cases[] = {{DatasetStatus::Draft, "draft"}, {DatasetStatus::Committed, "committed"}};
    for (const auto& c : cases) {
        Service().Script("GET", "/project/projects/p1/dataSets/byStatus",
                         ScriptedAnswer::Json(200, R"({"data":[{"id":"d1","type":"workunit"},
                                                              {"id":"d2","type":"dwg"}]})"));
        // A new list for each status, so the expected size is 1 + 2 = 3 in both rounds.
        std::vector<DatasetInfo> datasets(1);
        datasets[0].id = "held";
        ErrorCode err;

        ASSERT_TRUE(Project().GetDatasetBySatatus(c.status, datasets, err)) << c.text;

        EXPECT_EQ(Last().QueryParam("status"), c.text);
        ASSERT_EQ(datasets.size(), 3u);
        EXPECT_EQ(datasets[0].id, "held");
        EXPECT_EQ(datasets[1].id, "d1");
        // The type texts map to numbers: "workunit" becomes 2 and "dwg" becomes 1.
        EXPECT_EQ(datasets[1].type, 2);
        EXPECT_EQ(datasets[2].type, 1);
    }
}

TEST_F(ProjectTeamsTest, DatasetsInAnyStatusAreRefusedUnsent) {
    std::vector<DatasetInfo> datasets(1);
    ErrorCode err;

    EXPECT_FALSE(Project().GetDatasetBySatatus(DatasetStatus::AnyStatus, datasets, err));
    // A value outside the named statuses is refused just like AnyStatus.
    EXPECT_FALSE(Project().GetDatasetBySatatus(static_cast<DatasetStatus>(-1), datasets, err));

    EXPECT_EQ(Service().RequestCount(), 0u);
    // The refusal leaves err empty, so the false return is the caller's only sign that nothing was
    // fetched.
    EXPECT_FALSE(err.HasError());
    EXPECT_EQ(datasets.size(), 1u);
}

TEST_F(ProjectTeamsTest, CreatedDatasetIsAWorkUnitMadeFromTheAnswer) {
    // The answer disagrees with the call on type, owner and specialty and adds a description,
    // which shows for every field of the result where it was taken from.
    Service().Script("POST", kDatasetsPath,
                     ScriptedAnswer::Json(200, Envelope(R"({"id":"d-new","name":"模型",
                         "description":"说明","teamId":"t1","projectId":"p1","type":"dwg",
                         "ownerId":"u9","specialtyId":"s9"})")));
    ErrorCode err;

    const DatasetInfo created = Project().CreateDataset(L"模型", L"t1", L"s1", L"u1", err);

    EXPECT_EQ(test::BodyJson(Last()), test::JsonOf(R"({"name":"模型","type":"workunit",
        "teamId":"t1","specialtyId":"s1","ownerId":"u1"})"));
    EXPECT_EQ(created.id, "d-new");
    EXPECT_EQ(created.name, L"模型");
    EXPECT_EQ(created.description, L"说明");
    EXPECT_EQ(created.teamId, L"t1");
    EXPECT_EQ(created.projectId, L"p1");
    // 2 is the work unit type, although the answer says "dwg": the type is not read from the
    // answer.
    EXPECT_EQ(created.type, 2);
    // Neither the arguments (u1, s1) nor the answer (u9, s9) reach these two fields of the result,
    // even though the request carried u1 and s1.
    EXPECT_TRUE(created.ownerId.empty());
    EXPECT_TRUE(created.specialtyId.empty());
    EXPECT_TRUE(created.modelingDatasetId.empty());
}

TEST_F(ProjectTeamsTest, CreationByIdSendsTheIdAndAnEmptyIdLetsTheServiceChoose) {
    Service().Script("POST", kDatasetsPath,
                     ScriptedAnswer::Json(200, Envelope(R"({"id":"d-7","name":"模型"})")));
    ErrorCode err;

    EXPECT_EQ(Project().CreateDatasetById("d-7", L"模型", L"t1", L"", L"", err).id, "d-7");
    EXPECT_EQ(test::BodyJson(Last()).at(ZSTR("id")).as_string(), "d-7");
    Project().CreateDatasetById("", L"模型", L"t1", L"", L"");
    // An empty id is left out of the body altogether and not sent as an empty string.
    EXPECT_FALSE(test::BodyJson(Last()).has_field(ZSTR("id")));
}

// The service names a dataset created without an id: after a failure that may have made it, the
// request is not sent again. With the caller's id a repeat cannot make a second one.
TEST_F(ProjectTeamsTest, CreationIsSentAgainOnlyWhenItNamesTheDataset) {
    // The fixture allows one attempt. With that limit every round below would stop after one
    // request and the two kinds of creation would look alike.
    ZelNetworkControl::SetRetryLimitation(2);
    // Run before each round, so that every round meets the 503 first with the 200 waiting behind
    // it, and its request count starts from zero.
    const auto script = [&] {
        Service().ClearRequests();
        Service().Script("POST", kDatasetsPath,
                         {ScriptedAnswer::Text(503, "busy"),
                          ScriptedAnswer::Json(200, Envelope(R"({"id":"d-7","name":"模型"})"))});
    };
    ErrorCode err;
    script();
    // The result is empty although a good answer was next in line, because the second request was
    // never made.
    EXPECT_TRUE(Project().CreateDataset(L"模型", L"t1", L"", L"", err).id.empty());
    EXPECT_EQ(Service().RequestsTo("POST", kDatasetsPath).size(), 1u);
    const auto status = test::HeldCategory<HttpError>(err);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->GetCode(), 503);

    script();
    // An empty id passed to CreateDatasetById counts as no id, so this call gets the single
    // attempt of CreateDataset.
    EXPECT_TRUE(Project().CreateDatasetById("", L"模型", L"t1", L"", L"", err).id.empty());
    EXPECT_EQ(Service().RequestsTo("POST", kDatasetsPath).size(), 1u);

    script();
    EXPECT_EQ(Project().CreateDatasetById("d-7", L"模型", L"t1", L"", L"", err).id, "d-7");
    // Two requests: the 503, then the repeat that is answered with d-7.
    EXPECT_EQ(Service().RequestsTo("POST", kDatasetsPath).size(), 2u);
    // The same err held the 503 after the first round, so it must have been cleared since.
    EXPECT_FALSE(err.HasError());
}

TEST_F(ProjectTeamsTest, CreationWithoutTeamIsRefusedUnsent) {
    ErrorCode err;

    const DatasetInfo created = Project().CreateDataset(L"模型", L"", L"s1", L"u1", err);

    EXPECT_TRUE(created.id.empty());
    EXPECT_EQ(Service().RequestCount(), 0u);
    test::ExpectGenericFailure(err, ErrorValue::FAILED, L"Invalid name or teamId");
    // Compares the whole list, so the refusal must log exactly this one error line.
    EXPECT_EQ(test::ErrorLines(), std::vector<std::wstring>{L"[ZELSDK]fail to create dataset!"});
}

}  // namespace
}  // namespace zel
