// A team handle against the scripted service: the requests as sent (team ids encoded), what
// each query makes of its answer, the search by teams, share records, members, and the two
// text tables.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "Bedrock/Utils.h"
#include "ErrorValue.h"
#include "ICollaborationSharedRecord.h"
#include "ICollaborationTeam.h"
#include "OperationTestSupport.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/Control.h"
#include "datamodel/EnumTexts.h"
#include "project/CollaborationTeam.h"

namespace zel {
namespace {

using test::BodyJson;
using test::ErrorLines;
using test::HeldCategory;
using test::JsonOf;
using test::ScriptedAnswer;

// An id with a separator, a blank and Chinese text: it must stay one path segment.
const wchar_t kAwkwardTeamId[] = L"t/1 结构";
// The separator becomes %2F, the blank %20 rather than a plus sign, and the two Chinese characters
// three UTF-8 bytes each. A raw separator would split the id into two path segments.
const char kAwkwardTeamSegment[] = "t%2F1%20%E7%BB%93%E6%9E%84";

// Wraps data in the envelope of an accepted answer. The text is pasted in unescaped, so it must be
// valid JSON itself, such as [] or null.
std::string Ok(const std::string& data) {
    return R"({"code": 10000, "msg": "ok", "data": )" + data + "}";
}

// Comparing ids as one list checks count, order and content together.
std::vector<std::string> IdsOf(const std::vector<DatasetInfo>& datasets) {
    std::vector<std::string> ids;
    for (const auto& dataset : datasets) {
        ids.push_back(dataset.id);
    }
    return ids;
}

// Stands for what a caller's list held before a search, so a test can tell whether the list was
// replaced, emptied or left alone.
std::vector<DatasetInfo> TwoOldDatasets() {
    std::vector<DatasetInfo> datasets(2);
    datasets[0].id = "old1";
    datasets[1].id = "old2";
    return datasets;
}

// The handle's id t1 needs no encoding, so tests that use it can spell out paths literally. Tests
// of encoding or of an empty id build their own CollaborationTeam.
class TeamQueries : public test::SingleAttemptFixture {
protected:
    std::shared_ptr<ICollaborationTeam> team_ = std::make_shared<CollaborationTeam>(L"t1");
};

TEST_F(TeamQueries, TeamInfoIsReadFromTheAnswerAndEmptyAfterAFailure) {
    CollaborationTeam team(kAwkwardTeamId);
    const std::string path = std::string("/project/teams/") + kAwkwardTeamSegment;
    Service().Script("GET", path, ScriptedAnswer::Json(200, Ok(R"({"id": "t1", "name": "结构组",
        "description": "负责结构", "linkedFolderId": "f1", "projectId": "p1",
        "status": "Paused"})")));
    ErrorCode err;
    auto info = team.GetTeamInfo(err);
    EXPECT_EQ(Last().method, "GET");
    // The whole target is compared, so a stray query string would fail here too.
    EXPECT_EQ(Last().target, path);
    EXPECT_EQ(info.id, L"t1");
    EXPECT_EQ(info.name, L"结构组");
    EXPECT_EQ(info.description, L"负责结构");
    EXPECT_EQ(info.linkedFolderId, L"f1");
    EXPECT_EQ(info.projectId, L"p1");
    // The service sends the state as text; the info holds the enum's number.
    EXPECT_EQ(info.status, static_cast<int>(TeamStatus::Paused));
    EXPECT_FALSE(err.HasError());

    // Scripting the same path again replaces the earlier answer. The same err is passed on, so its
    // error must come from this second call.
    Service().Script("GET", path, ScriptedAnswer::Json(500, "{}"));
    info = team.GetTeamInfo(err);
    EXPECT_EQ(info.id, L"");
    EXPECT_EQ(info.name, L"");
    EXPECT_EQ(info.status, 0);
    EXPECT_TRUE(err.HasError());
    EXPECT_EQ(ErrorLines(),
              std::vector<std::wstring>{L"[ZELSDK]CollaborationTeam::GetTeamInfo - code:500"});
}

// Elements are read leniently, but the list itself is not: a bad field costs that field, while
// data of the wrong shape is an error.
TEST_F(TeamQueries, SharedFoldersTakeTheirStringFieldsAndRefuseDataThatIsNoArray) {
    // The two answers are served in order: the first call gets the array, the second a lone
    // object.
    Service().Script("GET", "/project/teams/t1/permissionResource",
                     {ScriptedAnswer::Json(200, Ok(R"([
                          {"teamId": "t2", "teamName": "建筑组", "resourceId": "f9"},
                          {},
                          {"teamId": 7, "teamName": ["x"], "resourceId": "f8"}])")),
                      ScriptedAnswer::Json(200, Ok(R"({"teamId": "t2"})"))});
    ErrorCode err;
    const auto folders = team_->GetTeamSharedFolders(err);
    EXPECT_EQ(Last().target, "/project/teams/t1/permissionResource?type=TrustBy");
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0]->teamId, L"t2");
    EXPECT_EQ(folders[0]->teamName, L"建筑组");
    EXPECT_EQ(folders[0]->resourceId, L"f9");
    // Joining the three fields gives an empty text only if all of them are empty. The empty
    // element still yields an entry, so the count stays 3.
    EXPECT_EQ(folders[1]->teamId + folders[1]->teamName + folders[1]->resourceId, L"");
    // A number and an array in place of text read as empty, while the valid resourceId beside them
    // is kept.
    EXPECT_EQ(folders[2]->teamId, L"");
    EXPECT_EQ(folders[2]->teamName, L"");
    EXPECT_EQ(folders[2]->resourceId, L"f8");
    EXPECT_FALSE(err.HasError());

    EXPECT_TRUE(team_->GetTeamSharedFolders(err).empty());
    // The HTTP status was 200, so this error comes from the shape of the data, not from the
    // transport.
    EXPECT_EQ(err.GetValue(), ErrorValue::HTTP_ERROR);
    const auto category = HeldCategory<HttpError>(err);
    ASSERT_TRUE(category);
    EXPECT_EQ(category->GetCode(), 5555);
}

// Unlike the shared folders query, data of the wrong shape here gives an empty list with no error
// and no log line, so a caller cannot tell it from a team with nothing shared.
TEST_F(TeamQueries, SharedDatasetsAreReadPerElementAndDataThatIsNoArrayGivesNone) {
    Service().Script("GET", "/project/v2/teams/t1/permissionResource",
                     {ScriptedAnswer::Json(200, Ok(R"([{"teamId": "t2", "teamName": "建筑组",
                          "resources": [{"type": "DataSet", "resourceId": "d1"},
                                        {"type": "Folder", "resourceId": "f1"}]}])")),
                      ScriptedAnswer::Json(200, Ok("{}"))});
    ErrorCode err;
    const auto shared = team_->GetTeamSharedDatasets(err);
    EXPECT_EQ(Last().target, "/project/v2/teams/t1/permissionResource?type=TrustBy");
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].teamName, L"建筑组");
    // The Folder resource f1 is left out; just the DataSet entry d1 comes through.
    EXPECT_EQ(shared[0].resourceIds, std::vector<std::wstring>{L"d1"});

    EXPECT_TRUE(team_->GetTeamSharedDatasets(err).empty());
    EXPECT_FALSE(err.HasError());
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(TeamQueries, TeamDatasetsAskForTheirStateAndAnyStateAsksForNone) {
    // The path is scripted without a query, so one answer serves all the rows and the query can be
    // checked separately.
    Service().Script("GET",
                     std::string("/project/teams/") + kAwkwardTeamSegment + "/dataSets/byStatus",
                     ScriptedAnswer::Json(200, Ok(R"([{"id": "d1", "name": "一层模型",
                                                     "modelingDatasetId": "m1"}, {"id": "d2"}])")));
    CollaborationTeam team(kAwkwardTeamId);
    // States are plain numbers so that 5, which has no text, can be cast in. It still sends an
    // empty status parameter, whereas 2, any state, drops the parameter altogether.
    const struct {
        int status;
        const char* query;  // the raw query as sent
    } cases[] = {
        {0, "status=draft"},
        {1, "status=committed"},
        {2, ""},
        {5, "status="},
    };
    for (const auto& c : cases) {
        ErrorCode err;
        const auto datasets = team.GetTeamDatasetInfos(static_cast<DatasetStatus>(c.status), err);
        EXPECT_EQ(Last().query, c.query) << c.status;
        EXPECT_EQ(IdsOf(datasets), (std::vector<std::string>{"d1", "d2"}));
        EXPECT_EQ(datasets[0].modelingDatasetId, "m1");
        EXPECT_EQ(datasets[0].name, L"一层模型");
    }
}

TEST_F(TeamQueries, ARefusedQueryLogsItsNameAndTheStatus) {
    // The wildcard method is needed because the rows below send both GET and POST requests.
    Service().ScriptPrefix("*", "/project/", ScriptedAnswer::Json(403, R"({"code": 1})"));
    std::vector<DatasetInfo> datasets = TwoOldDatasets();
    // Each callable returns true when the method gave its failure value, an empty list or false,
    // so methods with different return types fit one table.
    const struct {
        const wchar_t* line;
        std::function<bool(ErrorCode&)> callGivesFailureValue;
    } cases[] = {
        {L"[ZELSDK]CollaborationTeam::GetTeamSharedFolders - code:403",
         [&](ErrorCode& err) { return team_->GetTeamSharedFolders(err).empty(); }},
        {L"[ZELSDK]CollaborationTeam::GetTeamSharedDatasets - code:403",
         [&](ErrorCode& err) { return team_->GetTeamSharedDatasets(err).empty(); }},
        {L"[ZELSDK]CollaborationTeam::GetTeamDatasetInfos - code:403",
         [&](ErrorCode& err) {
             return team_->GetTeamDatasetInfos(DatasetStatus::Draft, err).empty();
         }},
        {L"[ZELSDK]CollaborationTeam::GetTeamDatasetInfos - code:403",
         [&](ErrorCode& err) {
             return !team_->GetUserOwnsDatasetsInTeam(DatasetStatus::Draft, datasets, err);
         }},
    };
    for (const auto& c : cases) {
        // Without this, a row would also see the lines logged by the rows before it.
        logging::ClearCapture();
        ErrorCode err;
        EXPECT_TRUE(c.callGivesFailureValue(err)) << utils::UnicodeToUtf8(c.line);
        EXPECT_EQ(ErrorLines(), std::vector<std::wstring>{c.line});
        const auto status = HeldCategory<HttpError>(err);
        ASSERT_TRUE(status);
        // The code held is the HTTP status 403, not the 1 in the answer's body.
        EXPECT_EQ(status->GetCode(), 403);
    }
    // A refused search leaves the caller's list as it was.
    EXPECT_EQ(IdsOf(datasets), (std::vector<std::string>{"old1", "old2"}));
}

// ----- Search by teams ------------------------------------------------------------------------

class TeamSearch : public TeamQueries {
protected:
    // Gives the search a default answer of one dataset. A test that needs another answer scripts
    // the same path again after this has run.
    void SetUp() override {
        TeamQueries::SetUp();
        Service().Script("POST", "/project/v2/search/dataSets/byTeams",
                         ScriptedAnswer::Json(200, Ok(R"([{"id": "d7", "name": "我的模型",
                                                         "teamId": "t1"}])")));
    }
};

// Any state, number 2, is sent as draft here, while GetTeamDatasetInfos leaves the parameter out.
// The same enum value therefore selects differently in the two calls.
TEST_F(TeamSearch, EveryStateSendsOneStatusAndAnyStateSearchesDrafts) {
    const struct {
        int status;
        const char* query;
    } cases[] = {
        {0, "status=draft"},
        {1, "status=committed"},
        {2, "status=draft"},
        {5, "status="},
    };
    for (const auto& c : cases) {
        std::vector<DatasetInfo> datasets = TwoOldDatasets();
        ErrorCode err;
        EXPECT_TRUE(
            team_->GetUserOwnsDatasetsInTeam(static_cast<DatasetStatus>(c.status), datasets, err));
        const auto request = Last();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.query, c.query) << c.status;
        // The single-team call sends its own id as an array of one, the same body shape as the
        // static search.
        EXPECT_EQ(BodyJson(request), JsonOf(R"(["t1"])"));
        // The found datasets replace old1 and old2 rather than being appended.
        EXPECT_EQ(IdsOf(datasets), std::vector<std::string>{"d7"});
        EXPECT_EQ(datasets[0].name, L"我的模型");
    }
}

// Duplicates and an empty id are passed on unfiltered. The slash stays as it is because the ids
// travel in the JSON body, not in the path.
TEST_F(TeamSearch, TheStaticSendsTheGivenIdsInOrderAsTheyAre) {
    std::vector<DatasetInfo> datasets;
    ErrorCode err;
    EXPECT_TRUE(ICollaborationTeam::GetUserOwnsDatasetsInTeams(
        {L"t2", L"", L"t2", L"组/1"}, DatasetStatus::Committed, datasets, err));
    EXPECT_EQ(Last().target, "/project/v2/search/dataSets/byTeams?status=committed");
    EXPECT_EQ(BodyJson(Last()), JsonOf(R"(["t2", "", "t2", "组/1"])"));
    EXPECT_EQ(IdsOf(datasets), std::vector<std::string>{"d7"});
}

// The return value is the sole sign that nothing was searched: no error is set and no line is
// logged. A caller that looks just at err would take the untouched list for a result.
TEST_F(TeamSearch, NoTeamSendsNothingAndTouchesNothing) {
    std::vector<DatasetInfo> datasets = TwoOldDatasets();
    ErrorCode err;
    // A handle with an empty id counts as no team, although the static search accepts an empty id
    // among others.
    CollaborationTeam unnamed(L"");
    EXPECT_FALSE(unnamed.GetUserOwnsDatasetsInTeam(DatasetStatus::Draft, datasets, err));
    EXPECT_FALSE(
        ICollaborationTeam::GetUserOwnsDatasetsInTeams({}, DatasetStatus::Draft, datasets, err));
    EXPECT_FALSE(
        ICollaborationTeam::GetUserOwnsDatasetsInTeams({}, DatasetStatus::Draft, datasets));
    EXPECT_EQ(Service().RequestCount(), 0u);
    EXPECT_EQ(IdsOf(datasets), (std::vector<std::string>{"old1", "old2"}));
    EXPECT_FALSE(err.HasError());
    EXPECT_TRUE(logging::CapturedLines().empty());
}

// Compare a refused search, which keeps the caller's list and sets an error. Here the service
// accepted the request, so the list is cleared and false comes back without an error.
TEST_F(TeamSearch, AnAcceptedAnswerThatIsNoListEmptiesTheDatasets) {
    // Replaces the list scripted in SetUp with a single object.
    Service().Script("POST", "/project/v2/search/dataSets/byTeams",
                     ScriptedAnswer::Json(200, Ok(R"({"id": "d7"})")));
    std::vector<DatasetInfo> datasets = TwoOldDatasets();
    ErrorCode err;
    EXPECT_FALSE(team_->GetUserOwnsDatasetsInTeam(DatasetStatus::Draft, datasets, err));
    EXPECT_TRUE(datasets.empty());
    EXPECT_FALSE(err.HasError());
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(TeamQueries, AnEmptyTeamIdStillSendsTheGetQueries) {
    CollaborationTeam unnamed(L"");
    // One empty list answers all four queries; their results are ignored, since the test looks at
    // the targets alone.
    Service().ScriptPrefix("GET", "/project/", ScriptedAnswer::Json(200, Ok("[]")));
    unnamed.GetTeamInfo();
    unnamed.GetTeamSharedFolders();
    unnamed.GetTeamSharedDatasets();
    unnamed.GetTeamDatasetInfos(DatasetStatus::AnyStatus);
    std::vector<std::string> targets;
    for (const auto& request : Service().Requests()) {
        targets.push_back(request.target);
    }
    // The empty id leaves an empty path segment, seen as a double slash. These queries do not
    // check the id before sending, unlike the search by teams.
    EXPECT_EQ(targets, (std::vector<std::string>{
                           "/project/teams/", "/project/teams//permissionResource?type=TrustBy",
                           "/project/v2/teams//permissionResource?type=TrustBy",
                           "/project/teams//dataSets/byStatus"}));
    EXPECT_EQ(unnamed.GetTeamId(), L"");
    EXPECT_EQ(CollaborationTeam(kAwkwardTeamId).GetTeamId(), kAwkwardTeamId);
}

// ----- Share records and members --------------------------------------------------------------

TEST_F(TeamQueries, ShareRecordsBecomeSharedRecordsWithTheirStateNumber) {
    Service().Script("POST", "/project/share/records", ScriptedAnswer::Json(200, Ok(R"([
        {"id": "r1", "shareId": "s1", "consumedId": "t1", "name": "结构图纸", "status": "Shared"},
        {"id": "r2", "shareId": "s2", "consumedId": "t1", "name": "b", "status": "Consumed"},
        {"id": "r3", "shareId": "s3", "consumedId": "t1", "name": "c", "status": "consumed"},
        {"id": "r4", "shareId": "s4", "consumedId": "t1", "name": "d", "status": ""},
        {"id": "r5", "shareId": "s5", "consumedId": "t1", "name": "e", "status": "Temporary"}])")));
    ErrorCode err;
    const auto records = team_->GetCollaborationSharedRecords(err);
    // The team's id goes into the body as consumedId, so the path holds nothing that needs
    // encoding.
    EXPECT_EQ(BodyJson(Last()), JsonOf(R"({"consumedId": "t1"})"));
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0]->GetName(), L"结构图纸");
    EXPECT_EQ(records[0]->GetShareId(), L"s1");
    // Only the exact texts Shared and Consumed give those states. The lower-case consumed of r3
    // and the empty text of r4 end up as Temporary, the same as the real Temporary of r5.
    const ShareStatus states[] = {ShareStatus::Shared, ShareStatus::Consumed,
                                  ShareStatus::Temporary, ShareStatus::Temporary,
                                  ShareStatus::Temporary};
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i]->GetStatus(), states[i]) << i;
        // Share ids count from 1, so index 0 must hold s1; this also proves that the order of the
        // answer is kept.
        EXPECT_EQ(records[i]->GetShareId(), L"s" + std::to_wstring(i + 1));
    }
    EXPECT_FALSE(err.HasError());

    Service().Script("POST", "/project/share/records", ScriptedAnswer::Json(404, "{}"));
    EXPECT_TRUE(team_->GetCollaborationSharedRecords(err).empty());
    EXPECT_TRUE(err.HasError());
}

TEST_F(TeamQueries, AddingAMemberPostsToTheTeamsUserAndIsRetried) {
    // The limit has to leave room for a second attempt, or the 503 scripted below would be the
    // final answer.
    ZelNetworkControl::SetRetryLimitation(2);
    CollaborationTeam team(kAwkwardTeamId);
    // The user id is encoded as well: a raw question mark would end the path and begin the query.
    const std::string path = std::string("/project/teams/") + kAwkwardTeamSegment + "/users/u%3F1";
    // The first attempt fails with 503 and the second succeeds. Its data is null, so success does
    // not depend on any data coming back.
    Service().Script("POST", path,
                     {ScriptedAnswer::Json(503, "{}"), ScriptedAnswer::Json(200, Ok("null"))});
    ErrorCode err;
    EXPECT_TRUE(team.AddMember(L"u?1", err));
    EXPECT_EQ(Service().RequestsTo("POST", path).size(), 2u);

    // Drops the two requests above so that the count below covers the next call alone.
    Service().ClearRequests();
    // An empty user id is refused before anything is sent, and the error is a generic failure
    // rather than an HTTP one.
    EXPECT_FALSE(team.AddMember(L"", err));
    EXPECT_EQ(Service().RequestCount(), 0u);
    test::ExpectGenericFailure(err, ErrorValue::FAILED, L"AddUserToTeam:参数输入有误");
}

// ----- Text tables ----------------------------------------------------------------------------

TEST(TeamTables, DatasetStatesAndShareStatesAreLookedUpExactly) {
    EXPECT_EQ(DatasetStatusToString(DatasetStatus::Draft), L"draft");
    EXPECT_EQ(DatasetStatusToString(DatasetStatus::Committed), L"committed");
    EXPECT_EQ(DatasetStatusToString(DatasetStatus::AnyStatus), L"");
    // A value outside the enum gives the same empty text as AnyStatus, so the text alone cannot
    // tell the two apart.
    EXPECT_EQ(DatasetStatusToString(static_cast<DatasetStatus>(-1)), L"");

    // The lower-case shared and the Consumed with a trailing blank show that text is neither
    // case-folded nor trimmed before the lookup.
    const struct {
        std::wstring text;
        ShareStatus state;
    } cases[] = {
        {L"Temporary", ShareStatus::Temporary}, {L"Shared", ShareStatus::Shared},
        {L"Consumed", ShareStatus::Consumed},   {L"shared", ShareStatus::Temporary},
        {L"", ShareStatus::Temporary},          {L"Consumed ", ShareStatus::Temporary},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShareStatusFromString(c.text), c.state) << utils::UnicodeToUtf8(c.text);
    }
}

}  // namespace
}  // namespace zel
