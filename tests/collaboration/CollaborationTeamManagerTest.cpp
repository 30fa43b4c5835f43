// The collaboration team manager against the scripted service: the handles it hands out, the
// requests behind them, and the lists of the signed-in user's teams.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ErrorValue.h"
#include "ICollaborationTeamManager.h"
#include "OperationTestSupport.h"
#include "SignedInFixture.h"
#include "ZelAuth/Control.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/Control.h"

namespace zel {
namespace {

using test::BodyJson;
using test::ErrorLines;
using test::JsonOf;
using test::ScriptedAnswer;

// Puts a signed-in user on top of the single-attempt fixture; tests about repeated sending raise
// the retry limit themselves.
class TeamManager : public test::SignedInFixtureOn<test::SingleAttemptFixture> {
protected:
    test::TestUser SignedInUser() const override {
        // The second value is the user id, which returns in the request paths below as
        // /project/users/u1/.
        return {L"session1", L"u1", L"token1", L"用户"};
    }

    ICollaborationTeamManager& Manager() { return *ICollaborationTeamManager::Get(); }

    // Keeps the order and any duplicates of the list. Each handle is dereferenced, so the list
    // must hold no null.
    static std::vector<std::wstring> IdsOf(
        const std::vector<std::shared_ptr<ICollaborationTeam>>& teams) {
        std::vector<std::wstring> ids;
        for (const auto& team : teams) {
            ids.push_back(team->GetTeamId());
        }
        return ids;
    }
};

// An empty id, a plain one and one with a slash and a non-ASCII character all come back unchanged.
// As nothing is sent, a handle does not prove that its team exists.
TEST_F(TeamManager, GetTeamHandsOutAHandleForTheIdAsItIsWithoutARequest) {
    ASSERT_NE(ICollaborationTeamManager::Get(), nullptr);
    EXPECT_EQ(ICollaborationTeamManager::Get(), &Manager());
    for (const std::wstring id : {L"", L"t1", L"组/1"}) {
        const auto team = Manager().GetTeam(id);
        ASSERT_TRUE(team);
        EXPECT_EQ(team->GetTeamId(), id);
    }
    EXPECT_EQ(Service().RequestCount(), 0u);
}

// Runs a success, a refusal before sending and a server failure in turn. The handle is non-null in
// all three, so callers must look at the id or the error code to notice a failure.
TEST_F(TeamManager, CreateTeamGivesTheNewTeamAndAHandleWithAnEmptyIdWhenRefused) {
    Service().Script("POST", "/project/v2/teams",
                     ScriptedAnswer::Json(200, R"({"code": 10000, "data": {"id": "t1"}})"));
    ErrorCode err;
    const auto team = Manager().CreateTeam(L"结构组", L"p1", err);
    ASSERT_TRUE(team);
    EXPECT_EQ(team->GetTeamId(), L"t1");
    EXPECT_FALSE(err.HasError());
    EXPECT_EQ(BodyJson(Last()), JsonOf(R"({"name": "结构组", "projectId": "p1"})"));

    // Raised above the fixture's single attempt so that the one request counted at the end proves
    // the operation itself does not repeat.
    ZelNetworkControl::SetRetryLimitation(3);
    // Drops the request of the successful creation, so the zero below speaks for the refused call
    // alone.
    Service().ClearRequests();
    const auto refused = Manager().CreateTeam(L"", L"p1", err);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->GetTeamId(), L"");
    test::ExpectGenericFailure(err, ErrorValue::FAILED, L"name or projectId is empty.");
    EXPECT_EQ(Service().RequestCount(), 0u);

    // The service names the team: a failure after which it may exist is not sent again.
    Service().Script("POST", "/project/v2/teams", ScriptedAnswer::Json(500, "{}"));
    const auto failed = Manager().CreateTeam(L"a", L"p1");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->GetTeamId(), L"");
    // The refused call sent nothing after the clearing, so this one request belongs to the failed
    // creation, despite a limit of 3.
    EXPECT_EQ(Service().RequestCount(), 1u);
}

// The answer is a list and carries no "code", so this lookup does not need the success mark; the
// handle takes the id of the list's element.
TEST_F(TeamManager, GetTeamByFolderAsksForTheLinkedTeam) {
    Service().Script("POST", "/project/teams",
                     ScriptedAnswer::Json(200, R"({"data": [{"id": "t2"}]})"));
    ErrorCode err;
    EXPECT_EQ(Manager().GetTeamByFolder(L"f1", err)->GetTeamId(), L"t2");
    EXPECT_EQ(BodyJson(Last()), JsonOf(R"({"linkedFolderId": "f1"})"));
    EXPECT_EQ(Manager().GetTeamByFolder(L"f1")->GetTeamId(), L"t2");

    // Replaces the earlier answer for the same route. A 404 still gives a handle, with an empty
    // id, and the error code reports the failure.
    Service().Script("POST", "/project/teams", ScriptedAnswer::Json(404, "{}"));
    const auto team = Manager().GetTeamByFolder(L"f1", err);
    ASSERT_TRUE(team);
    EXPECT_EQ(team->GetTeamId(), L"");
    EXPECT_TRUE(err.HasError());
}

TEST_F(TeamManager, GetTeamByDatasetGivesTheDatasetsTeamAndGoesOnAfterAHeldError) {
    Service().Script("GET", "/project/v2/dataSets/d1",
                     ScriptedAnswer::Json(200, R"({"code": 10000, "data": {"id": "d1",
                         "name": "一层", "teamId": "t5"}})"));
    ErrorCode err;
    // The error is planted before the call to show that a held error neither blocks the request
    // nor spoils the result.
    err.Assign(ErrorValue::FAILED, std::make_shared<GenericError>(L"earlier"));
    EXPECT_EQ(Manager().GetTeamByDataset(std::string("d1"), err)->GetTeamId(), L"t5");
    EXPECT_EQ(Service().RequestCount(), 1u);
    // One captured line must meet all the conditions at once: it carries a location, names this
    // function and file, and quotes the planted error's text.
    bool logged = false;
    for (const auto& line : logging::CapturedLines()) {
        logged = logged || (line.located &&
                            line.function == "zel::CollaborationTeamManager::GetTeamByDataset" &&
                            line.file == "CollaborationTeamManager" &&
                            line.message.find(L"earlier") != std::wstring::npos);
    }
    EXPECT_TRUE(logged);
    EXPECT_EQ(Manager().GetTeamByDataset(std::wstring(L"d1"))->GetTeamId(), L"t5");

    Service().Script("GET", "/project/v2/dataSets/d2", ScriptedAnswer::Json(404, "{}"));
    // A fresh error code is needed here, because the one above started out holding an error and
    // would prove nothing about this call.
    ErrorCode failure;
    const auto team = Manager().GetTeamByDataset(std::string("d2"), failure);
    ASSERT_TRUE(team);
    EXPECT_EQ(team->GetTeamId(), L"");
    EXPECT_TRUE(failure.HasError());
}

// Of four elements only t1 survives: the second has no id, the third has the number 3 as its id,
// and the last is a bare string. The others are skipped without an error or a log line, so one bad
// element does not cost the whole list.
TEST_F(TeamManager, MyTeamsAreTheElementsWithAStringId) {
    Service().Script("GET", "/project/users/u1/projects/p1/teams",
                     ScriptedAnswer::Json(200, R"({"code": 10000, "data": [
                         {"id": "t1", "name": "a"}, {"name": "no id"}, {"id": 3}, "t4"]})"));
    ErrorCode err;
    EXPECT_EQ(IdsOf(Manager().GetMyTeamsByProject(L"p1", err)), std::vector<std::wstring>{L"t1"});
    EXPECT_FALSE(err.HasError());
    const auto request = Last();
    EXPECT_EQ(request.method, "GET");
    EXPECT_TRUE(request.body.empty());
    EXPECT_TRUE(ErrorLines().empty());
}

// The first four cases are 200 answers refused in silence: a wrong code, a code given as text,
// "data" that is an object, and "data" that is absent. The 404 body would pass every one of those
// tests, so its status alone causes the refusal and the logged line.
TEST_F(TeamManager, OtherAnswersGiveNoTeamsAndOnlyARefusalIsLogged) {
    const struct {
        ScriptedAnswer answer;
        std::vector<std::wstring> lines;
    } cases[] = {
        {ScriptedAnswer::Json(200, R"({"code": 0, "data": [{"id": "t1"}]})"), {}},
        {ScriptedAnswer::Json(200, R"({"code": "10000", "data": [{"id": "t1"}]})"), {}},
        {ScriptedAnswer::Json(200, R"({"code": 10000, "data": {"id": "t1"}})"), {}},
        {ScriptedAnswer::Json(200, R"({"code": 10000})"), {}},
        {ScriptedAnswer::Json(404, R"({"code": 10000, "data": [{"id": "t1"}]})"),
         {L"[ZELSDK]CollaborationTeamManager::GetMyTeamsByProject - code:404"}},
    };
    for (const auto& c : cases) {
        Service().Script("GET", "/project/users/u1/projects/p1/teams", c.answer);
        // Cleared for each case, so the comparison sees only the lines of the current call.
        logging::ClearCapture();
        EXPECT_TRUE(Manager().GetMyTeamsByProject(L"p1").empty());
        EXPECT_EQ(ErrorLines(), c.lines);
    }
}

// A limit of 3 and a 503 would allow repeats, yet one request is counted, so this lookup does not
// retry.
TEST_F(TeamManager, MyTeamsAreAskedForOnceWithEncodedIds) {
    ZelNetworkControl::SetRetryLimitation(3);
    // Signs in a user whose id contains a slash, to show that the id is encoded before it joins
    // the path.
    ASSERT_TRUE(auth::SignIn(L"session2", L"a/b", L"token2", L"x"));
    Service().ScriptPrefix("GET", "/project/users/", ScriptedAnswer::Text(503, "busy"));
    ErrorCode err;
    EXPECT_TRUE(Manager().GetMyTeamsByProject(L"p?1#x", err).empty());
    EXPECT_EQ(Service().RequestCount(), 1u);
    // The slash becomes %2F, the question mark %3F and the hash %23. Unencoded, they would add a
    // path segment, begin a query or cut the target short.
    EXPECT_EQ(Last().target, "/project/users/a%2Fb/projects/p%3F1%23x/teams");
    EXPECT_TRUE(err.HasError());
}

// The status is 200 but the text cannot be read as JSON. The caller still gets an empty list, and
// the error is of the HTTP kind although the status passed.
TEST_F(TeamManager, AnUnreadableAnswerIsCaughtByTheFrame) {
    Service().Script("GET", "/project/users/u1/projects/p1/teams",
                     ScriptedAnswer::Text(200, "not json"));
    ErrorCode err;
    EXPECT_TRUE(Manager().GetMyTeamsByProject(L"p1", err).empty());
    EXPECT_EQ(err.GetValue(), ErrorValue::HTTP_ERROR);
    EXPECT_TRUE(test::HeldCategory<HttpError>(err));
}

// The user id is part of the path, so without a user the call ends before sending. The same reason
// reaches both the error code and the log, where the operation's name precedes it.
TEST_F(TeamManager, NobodySignedInSendsNothing) {
    auth::SignOut();
    ErrorCode err;
    EXPECT_TRUE(Manager().GetMyTeamsByProject(L"p1", err).empty());
    EXPECT_EQ(Service().RequestCount(), 0u);
    test::ExpectGenericFailure(err, ErrorValue::FAILED, L"nobody is signed in");
    EXPECT_EQ(ErrorLines(),
              std::vector<std::wstring>{
                  L"[ZELSDK]CollaborationTeamManager::GetMyTeamsByProject - nobody is signed in"});
}

}  // namespace
}  // namespace zel
