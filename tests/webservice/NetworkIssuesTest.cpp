// Issue operations against the scripted service: posting with its version lookups, the two
// lists, the five actions and the text tables.

#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <functional>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ErrorValue.h"
#include "OperationTestSupport.h"
#include "RecordBuilders.h"
#include "ServiceFixture.h"
#include "ZelNetwork/Control.h"
#include "collaboration/Issue.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkProject.h"

namespace zel {
namespace {

using test::BodyJson;
using test::ErrorLines;
using test::ExpectGenericFailure;
using test::ExpectRefusedLocally;
using test::HeldCategory;
using test::JsonOf;
using test::RefusedCase;
using test::ScriptedAnswer;

// Runs the issue calls of ZelWebService against a scripted HTTP service and compares the requests
// sent, the error left with the caller and the error lines logged. A test scripts an answer per
// method and path, makes the call, then reads the recorded requests back, so scripting has to come
// first. Posting is a chain: the datasets of an issue are looked up one after another, and the ids
// found go into the body of a final PUT. Lists and actions are single requests, with the actions
// driven from one table of function pointers. The text tests at the end need no service.
const char kIssuePath[] = "/project/issue";
// Both lookup forms, a numbered version and the latest one, start with this prefix, so
// VersionLookups can pick them out without knowing ids or versions.
const char kVersionPrefix[] = "/project/v2/datasets/";

// A dataset under a name the issue operations never send.
IssuedDataSet Dataset(bool isCurrent, const std::string& id, int version) {
    // Were this name to slip into a request, the whole-body comparison in the posting test would
    // fail.
    return test::Dataset(isCurrent, id, L"不发送的名称", version);
}

// Fills the four texts that PostIssue insists on, so a test can clear one of them and know that it
// caused the refusal. The caller sets the issued datasets afterwards; without them a post makes no
// lookups.
Issue PostableIssue() {
    // The id 12, the names 结构组 and 张工, the two dates and d1 are not part of the body that the
    // posting test expects. Changing one of them should therefore leave that body as it is.
    return Issue(12, L"t1", L"结构组", L"u1", L"张工", L"梁柱碰撞", L"三层 B 轴", L"file.rvt",
                 L"{\"eye\":[0,0,1]}", L"1.5,2.5,3.0", L"2024-01-01", L"2024-01-02",
                 EZELIssueType::CollisionDetection, IssueStatus::Resolved, L"d1", L"e-17",
                 L"框架梁");
}

// Only the id matters to the post: VersionAnswer(31) ends up as versionId 31. The version stays 3
// even when a test asked for version 1 or 4, and the lookup still succeeds, so the two are not
// compared. A lookup succeeds with code 10000, while the PUT that follows needs 0.
std::string VersionAnswer(int id) {
    return R"({"code": 10000, "data": {"id": )" + std::to_string(id) + R"(, "version": 3}})";
}

// Keeps the order in which the requests arrived, which lets a test tell at which dataset the
// posting stopped. Repeated attempts at one lookup are listed separately.
std::vector<test::RecordedRequest> VersionLookups(const test::ScriptedService& service) {
    std::vector<test::RecordedRequest> lookups;
    for (const auto& request : service.Requests()) {
        // A search that may only start at position 0 is a prefix test. The raw path carries no
        // query, unlike target.
        if (request.rawPath.rfind(kVersionPrefix, 0) == 0) {
            lookups.push_back(request);
        }
    }
    return lookups;
}

// Adds no state of its own to ServiceFixture; it gives these tests their suite name.
class IssueOperations : public test::ServiceFixture {};

// ----- Posting -----------------------------------------------------------------------------

TEST_F(IssueOperations, PostSendsEveryMemberAndTheFetchedVersionIds) {
    // The ids 31 and 42 differ so that a versionId in the body can be traced to its own lookup.
    // Equal ids would hide a swap.
    Service().Script("GET", "/project/v2/datasets/d1/version/3",
                     ScriptedAnswer::Json(200, VersionAnswer(31)));
    Service().Script("GET", "/project/v2/datasets/d2/version/latest",
                     ScriptedAnswer::Json(200, VersionAnswer(42)));
    Service().Script("PUT", kIssuePath, ScriptedAnswer::Json(200, R"({"code": 0, "msg": "ok"})"));
    Issue issue = PostableIssue();
    // Version 3 is asked for by number, while -1 selects the path that ends in latest. The query
    // changes along with it: onlySuccess is false for the numbered version and true for the latest
    // one.
    issue.SetIssuedDataSets({Dataset(true, "d1", 3), Dataset(false, "d2", -1)});

    ErrorCode err;
    EXPECT_TRUE(ZelWebService::PostIssue(err, issue));
    EXPECT_FALSE(err.HasError());

    const auto requests = Service().Requests();
    // Two lookups and one PUT. The assertion ends the test on any other count, because the
    // indexing below would run past the end of a shorter list.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "GET");
    // The lookups follow the order of the datasets in the issue, and the PUT comes last since its
    // body needs both ids.
    EXPECT_EQ(requests[0].target, "/project/v2/datasets/d1/version/3?onlySuccess=false&mvd=base");
    EXPECT_EQ(requests[1].target,
              "/project/v2/datasets/d2/version/latest?onlySuccess=true&mvd=base");
    EXPECT_EQ(requests[2].method, "PUT");
    EXPECT_EQ(requests[2].target, kIssuePath);
    const auto body = BodyJson(requests[2]);
    // The comparison covers the whole body, so an extra member fails the test just as a missing
    // one does. The camera is JSON text inside a string and must arrive as a string, not as a
    // nested object.
    const auto expected = JsonOf(R"({
        "camera": "{\"eye\":[0,0,1]}", "description": "三层 B 轴", "elementId": "e-17",
        "elementName": "框架梁", "file": "file.rvt",
        "issueDatasets": [{"isCurrent": 1, "versionId": 31}, {"isCurrent": 0, "versionId": 42}],
        "markCoordinate": "1.5,2.5,3.0", "memo": "Resolved", "teamId": "t1", "title": "梁柱碰撞",
        "userId": "u1"})");
    EXPECT_EQ(body, expected) << requests[2].body;
    // The current flag travels as a number, never as a JSON boolean.
    const auto& first = body.at(ZSTR("issueDatasets")).at(0);
    EXPECT_TRUE(first.at(ZSTR("isCurrent")).is_integer());
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(IssueOperations, PostWritesTheStateAsMemoText) {
    // This one answer serves all the posts of the loop.
    Service().Script("PUT", kIssuePath, ScriptedAnswer::Json(200, R"({"code": 0})"));
    const struct {
        // Held as a plain int so that 7 and -1, which match none of the states, can be cast and
        // passed in. Both are written as Open, the fallback for a state without a text of its own.
        int status;
        const utility::char_t* memo;
    } cases[] = {{0, ZSTR("Open")},
                 {1, ZSTR("Closed")},
                 {2, ZSTR("Resolved")},
                 {7, ZSTR("Open")},
                 {-1, ZSTR("Open")}};
    for (const auto& c : cases) {
        Issue issue = PostableIssue();
        issue.SetStatus(static_cast<IssueStatus>(c.status));
        ErrorCode err;
        EXPECT_TRUE(ZelWebService::PostIssue(err, issue)) << c.status;
        // With no datasets in the issue the PUT is the only request of a post, so the last request
        // is the one just made.
        const auto body = BodyJson(*Service().LastRequest());
        EXPECT_EQ(body.at(ZSTR("memo")).as_string(), c.memo) << c.status;
    }
}

TEST_F(IssueOperations, PostWithoutDatasetsSendsAnEmptyListAndLooksNothingUp) {
    Service().Script("PUT", kIssuePath, ScriptedAnswer::Json(200, R"({"code": 0})"));
    Issue issue = PostableIssue();
    ErrorCode err;
    EXPECT_TRUE(ZelWebService::PostIssue(err, issue));
    // The single request is the PUT; a lookup would raise the count to two.
    ASSERT_EQ(Service().RequestCount(), 1u);
    // at throws when the member is absent, so leaving out issueDatasets would fail here too. The
    // service is to receive an empty array, not a missing member.
    const auto datasets = BodyJson(*Service().LastRequest()).at(ZSTR("issueDatasets"));
    EXPECT_TRUE(datasets.is_array());
    EXPECT_EQ(datasets.size(), 0u);
}

TEST_F(IssueOperations, PostRefusesAMissingRequiredTextWithoutARequest) {
    // A postable issue with one dataset, one required text cleared by `clear`.
    const auto post = [](std::function<void(Issue&)> clear) {
        // Captures clear by value because the call runs later, inside ExpectRefusedLocally, when
        // the parameter of post no longer exists.
        return [clear](ErrorCode& err) {
            Issue issue = PostableIssue();
            // With a dataset present, an accepted post would begin with a lookup. Seeing no
            // request at all therefore shows that the texts are checked before the lookups start.
            issue.SetIssuedDataSets({Dataset(true, "d1", 3)});
            clear(issue);
            return ZelWebService::PostIssue(err, issue);
        };
    };
    // The rows share the one refusal given below, so its message does not tell the caller which
    // text was missing.
    const std::vector<RefusedCase> cases = {
        {"team id", post([](Issue& i) { i.SetTeamId(L""); })},
        {"user id", post([](Issue& i) { i.SetUserId(L""); })},
        {"title", post([](Issue& i) { i.SetTitle(L""); })},
        {"description", post([](Issue& i) { i.SetDescription(L""); })},
        {"everything", post([](Issue& i) {
             // Replaces the whole issue instead of clearing one member, which covers several empty
             // texts at once.
             i = Issue(L"", L"", L"", L"", {}, EZELIssueType::Comments, IssueStatus::Open);
         })},
    };
    ExpectRefusedLocally(Service(), cases, {ErrorValue::FAILED, L"PostIssue：参数输入有误!"});
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(IssueOperations, AFailedLookupStopsThePostBeforeAnythingIsSent) {
    Service().Script("GET", "/project/v2/datasets/d1/version/1",
                     ScriptedAnswer::Json(200, VersionAnswer(11)));
    // The failing dataset sits in the middle, so the test sees both sides: d1 has been looked up
    // by then, and d3 must not be asked for.
    Service().Script("GET", "/project/v2/datasets/d2/version/2",
                     ScriptedAnswer::Json(404, R"({"msg": "no such version"})"));
    // Scripted to succeed, so that a lookup of d3, if it were made, would not be mistaken for
    // another failure.
    Service().Script("GET", "/project/v2/datasets/d3/version/3",
                     ScriptedAnswer::Json(200, VersionAnswer(33)));
    Service().Script("PUT", kIssuePath, ScriptedAnswer::Json(200, R"({"code": 0})"));
    Issue issue = PostableIssue();
    issue.SetIssuedDataSets(
        {Dataset(false, "d1", 1), Dataset(true, "d2", 2), Dataset(false, "d3", 3)});

    ErrorCode err;
    EXPECT_FALSE(ZelWebService::PostIssue(err, issue));
    const auto lookups = VersionLookups(Service());
    // d1 was answered, d2 failed and d3 was not reached. A retry of the 404 would have made this
    // three.
    ASSERT_EQ(lookups.size(), 2u);
    EXPECT_EQ(lookups[0].rawPath, "/project/v2/datasets/d1/version/1");
    EXPECT_EQ(lookups[1].rawPath, "/project/v2/datasets/d2/version/2");
    // The id 11 already fetched for d1 is dropped: an issue is not posted with part of its
    // datasets.
    EXPECT_TRUE(Service().RequestsTo("PUT", kIssuePath).empty());
    // The lookup's status error stays with the caller; a 4xx is not retried.
    EXPECT_TRUE(err.HasError());
    const auto category = HeldCategory<HttpError>(err);
    ASSERT_TRUE(category);
    EXPECT_EQ(category->GetCode(), 404);
    // The line names the lookup, not PostIssue, and it is the only one. The post passes the
    // failure on without logging it a second time.
    EXPECT_EQ(ErrorLines(), std::vector<std::wstring>{
                                L"[ZELSDK]ZelWebService::GetDatasetVersionByMvd - code:404"});
}

TEST_F(IssueOperations, AnEmptyDatasetIdFailsItsLookupAndNothingIsSent) {
    Issue issue = PostableIssue();
    // The texts of the issue are complete, so the post gets past its own check and fails at the
    // dataset.
    issue.SetIssuedDataSets({Dataset(true, "", 1)});
    ErrorCode err;
    EXPECT_FALSE(ZelWebService::PostIssue(err, issue));
    EXPECT_EQ(Service().RequestCount(), 0u);
    // No request went out, yet the error looks like an HTTP one: HTTP_ERROR with code 400. That
    // 400 is made on the client side, so a caller cannot take the code as proof that the service
    // answered.
    EXPECT_EQ(err.GetValue(), ErrorValue::HTTP_ERROR);
    const auto category = HeldCategory<HttpError>(err);
    ASSERT_TRUE(category);
    EXPECT_EQ(category->GetName(), L"Invalid argument");
    EXPECT_EQ(category->GetCode(), 400);
}

TEST_F(IssueOperations, ALookupThatFailsForAMomentIsRetried) {
    // The two answers are used in turn: the first lookup gets the 503, the second the version id
    // 44.
    Service().Script(
        "GET", "/project/v2/datasets/d1/version/4",
        {ScriptedAnswer::Text(503, "busy"), ScriptedAnswer::Json(200, VersionAnswer(44))});
    Service().Script("PUT", kIssuePath, ScriptedAnswer::Json(200, R"({"code": 0})"));
    Issue issue = PostableIssue();
    issue.SetIssuedDataSets({Dataset(true, "d1", 4)});
    ErrorCode err;
    EXPECT_TRUE(ZelWebService::PostIssue(err, issue));
    // The retry stays inside the lookup. Two GETs lead to one PUT, so the issue is not posted
    // twice.
    EXPECT_EQ(VersionLookups(Service()).size(), 2u);
    const auto puts = Service().RequestsTo("PUT", kIssuePath);
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(BodyJson(puts[0]).at(ZSTR("issueDatasets")),
              JsonOf(R"([{"isCurrent": 1, "versionId": 44}])"));
}

TEST_F(IssueOperations, PostResultFollowsTheAnswer) {
    // PostIssue returns false for a code it can read that is not 0, including the 10000 that means
    // success for a lookup. 4294967296 is 2 to the power of 32, one more than 32 bits can hold, so
    // it counts as unreadable and the post as done.
    const struct {
        int status;
        const char* body;
        bool result;
    } cases[] = {
        {200, R"({"code": 0})", true},
        {200, R"({"code": 1, "msg": "refused"})", false},
        {200, R"({"code": 10000})", false},
        // Answers the generic-response reader cannot read count as done.
        {200, R"({"msg": "no code"})", true},
        {200, R"({"code": "0"})", true},
        {200, R"({"code": 4294967296})", true},
        {200, "[1]", true},
    };
    for (const auto& c : cases) {
        // Scripting the same method and path again replaces the earlier answer, so a row sees only
        // its own body.
        Service().Script("PUT", kIssuePath, ScriptedAnswer::Json(c.status, c.body));
        Issue issue = PostableIssue();
        ErrorCode err;
        EXPECT_EQ(ZelWebService::PostIssue(err, issue), c.result) << c.body;
        // Holds for the refused rows as well: a refusal in the body is reported by the return
        // value alone, and err stays empty.
        EXPECT_FALSE(err.HasError()) << c.body;
    }
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(IssueOperations, PostLogsAnErrorStatus) {
    // The body claims success on purpose; the status 500 has to win over it.
    Service().Script("PUT", kIssuePath, ScriptedAnswer::Json(500, R"({"code": 0})"));
    // A server error can be retried, as the 503 lookup above shows. A limit of 0 pins this post to
    // one attempt and one log line.
    ZelNetworkControl::SetRetryLimitation(0);
    Issue issue = PostableIssue();
    ErrorCode err;
    EXPECT_FALSE(ZelWebService::PostIssue(err, issue));
    EXPECT_EQ(Service().RequestCount(), 1u);
    EXPECT_EQ(ErrorLines(),
              std::vector<std::wstring>{L"[ZELSDK]ZelWebService::PostIssue - code:500"});
}

// ----- Lists -------------------------------------------------------------------------------

TEST_F(IssueOperations, DatasetListChecksIdAndPage) {
    const struct {
        std::string datasetId;
        // Both ends of the range 0 to 100 are accepted, and 101 and -1 are the nearest values
        // outside it. The empty id comes with a valid page, so that row fails on the id alone.
        int page;
        bool accepted;
    } cases[] = {
        {"d1", 0, true}, {"d1", 100, true}, {"d1", 101, false}, {"d1", -1, false}, {"", 1, false}};
    Service().Script("POST", "/project/issue/detail/bydatasetids",
                     ScriptedAnswer::Json(200, R"({"code": 0, "data": []})"));
    for (const auto& c : cases) {
        // Clearing first makes the counts of 1 and 0 below belong to this call and not to earlier
        // rows.
        Service().ClearRequests();
        ErrorCode err;
        // A marker that a refused call has to leave in place; it is read back as a string at the
        // end of the row.
        web::json::value out = web::json::value::string(ZSTR("before"));
        EXPECT_EQ(ZelWebService::GetIssuesListByDataSetId(err, c.datasetId, c.page, out),
                  c.accepted)
            << c.page;
        if (c.accepted) {
            ASSERT_EQ(Service().RequestCount(), 1u);
            // Only the page travels in the address. The dataset id goes into the body.
            EXPECT_EQ(Service().LastRequest()->target,
                      "/project/issue/detail/bydatasetids?page=" + std::to_string(c.page));
            continue;
        }
        EXPECT_EQ(Service().RequestCount(), 0u) << c.page;
        // One message covers all three conditions, so it is the same for the rejected page and the
        // empty id.
        ExpectGenericFailure(err, ErrorValue::FAILED, L"dsId is empty or page < 0 or page > 100");
        EXPECT_EQ(out.as_string(), ZSTR("before"));
    }
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(IssueOperations, DatasetListSendsTheIdAsAnArray) {
    Service().Script("POST", "/project/issue/detail/bydatasetids",
                     ScriptedAnswer::Json(200, R"({"code": 0})"));
    ErrorCode err;
    web::json::value out;
    EXPECT_TRUE(ZelWebService::GetIssuesListByDataSetId(err, "数据集-1", 1, out));
    const auto request = *Service().LastRequest();
    EXPECT_EQ(request.method, "POST");
    // A single id is still wrapped in an array. The Chinese characters check that the id reaches
    // the JSON body with its encoding intact.
    EXPECT_EQ(BodyJson(request), JsonOf(R"(["数据集-1"])"));
}

TEST_F(IssueOperations, ListsAreTrueOnlyForTheCodeZeroAndKeepTheBody) {
    // Stricter than PostIssue, which takes an unreadable code as done: here a missing code, the
    // text "0", the fraction 0.0 and a body that is an array all give false.
    const struct {
        const char* body;
        bool result;
    } cases[] = {
        {R"({"code": 0, "data": [{"id": 1}]})", true},
        {R"({"code": 10000, "data": []})", false},
        {R"({"data": []})", false},
        {R"({"code": "0"})", false},
        {R"({"code": 0.0})", false},
        // A code outside 32 bits is not read as its low bits.
        {R"({"code": 4294967296})", false},
        {"[]", false},
    };
    for (const auto& c : cases) {
        // Both lists get the same body, so one table holds them to the same rule.
        Service().Script("POST", "/project/issue/detail/bydatasetids",
                         ScriptedAnswer::Json(200, c.body));
        Service().Script("GET", "/project/issue/detail/t1/byteamid",
                         ScriptedAnswer::Json(200, c.body));
        ErrorCode err;
        web::json::value byDataset;
        EXPECT_EQ(ZelWebService::GetIssuesListByDataSetId(err, "d1", 1, byDataset), c.result)
            << c.body;
        // The output is filled even when the result is false, which lets a caller read the reason
        // for a refusal from the body.
        EXPECT_EQ(byDataset, JsonOf(c.body));
        web::json::value byTeam;
        EXPECT_EQ(ZelWebService::GetIssuesListByTeamId(err, "t1", 1, false, byTeam), c.result)
            << c.body;
        EXPECT_EQ(byTeam, JsonOf(c.body));
        // As with posting, a refusal inside a 200 answer leaves err empty.
        EXPECT_FALSE(err.HasError()) << c.body;
    }
}

TEST_F(IssueOperations, TeamListSendsPageAndFlag) {
    // Matched by prefix because the team id is part of the path and changes from row to row.
    Service().ScriptPrefix("GET", "/project/issue/detail/",
                           ScriptedAnswer::Json(200, R"({"code": 0})"));
    const struct {
        std::string teamId;
        int page;
        bool skip;
        // The id a/b?c becomes a%2Fb%3Fc, so its slash does not split the path and its question
        // mark does not start the query. Page 1000 passes here although the dataset list stops at
        // 100. The flag is sent as 0 or 1.
        std::string target;
    } cases[] = {
        {"t1", 1, false, "/project/issue/detail/t1/byteamid?page=1&skipVuderuda=0"},
        {"t1", 1000, true, "/project/issue/detail/t1/byteamid?page=1000&skipVuderuda=1"},
        {"a/b?c", 0, false, "/project/issue/detail/a%2Fb%3Fc/byteamid?page=0&skipVuderuda=0"},
    };
    for (const auto& c : cases) {
        ErrorCode err;
        web::json::value out;
        EXPECT_TRUE(ZelWebService::GetIssuesListByTeamId(err, c.teamId, c.page, c.skip, out));
        const auto request = *Service().LastRequest();
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.target, c.target);
        EXPECT_TRUE(request.body.empty());
    }
}

TEST_F(IssueOperations, TeamListChecksIdAndPage) {
    const auto list = [](std::string teamId, int page) {
        // The id and page are captured by value, since the parameters of list are gone when the
        // call runs.
        return [teamId, page](ErrorCode& err) {
            web::json::value out;
            return ZelWebService::GetIssuesListByTeamId(err, teamId, page, true, out);
        };
    };
    // Only the lower bound of the page is tested, because this list accepts pages beyond 100.
    ExpectRefusedLocally(Service(), {{"no team", list("", 1)}, {"negative page", list("t1", -1)}},
                         {ErrorValue::FAILED, L"参数错误", L"GetIssuesListByTeamId"});
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(IssueOperations, ListsLogAnErrorStatusAndLeaveTheOutput) {
    Service().Script("POST", "/project/issue/detail/bydatasetids",
                     ScriptedAnswer::Json(404, R"({"code": 0})"));
    Service().Script("GET", "/project/issue/detail/t1/byteamid",
                     ScriptedAnswer::Json(404, R"({"code": 0})"));
    ErrorCode err;
    // The same marker goes through both calls, so finding it unchanged at the end shows that
    // neither wrote to it. Contrast this with a 200 answer, whose body is stored even on a
    // refusal.
    web::json::value out = web::json::value::string(ZSTR("before"));
    EXPECT_FALSE(ZelWebService::GetIssuesListByDataSetId(err, "d1", 1, out));
    EXPECT_FALSE(ZelWebService::GetIssuesListByTeamId(err, "t1", 1, false, out));
    EXPECT_EQ(out.as_string(), ZSTR("before"));
    EXPECT_EQ(ErrorLines(), (std::vector<std::wstring>{
                                L"[ZELSDK]ZelWebService::GetIssuesListByDataSetId - code:404",
                                L"[ZELSDK]ZelWebService::GetIssuesListByTeamId - code:404"}));
}

// ----- Actions -----------------------------------------------------------------------------

using Action = bool (*)(ErrorCode&, const std::wstring&, int, const std::wstring&);

struct ActionCase {
    // Must match the function's name exactly, since ActionsLogAnErrorStatusUnderTheirOwnName
    // builds the expected log line from it.
    const char* name;
    Action action;
    const char* path;
};

// A new action with the same signature needs only a row here to be covered by the three tests that
// loop over the table.
const ActionCase kActions[] = {
    {"CloseIssue", &ZelWebService::CloseIssue, "/project/issue/close"},
    {"DealIssue", &ZelWebService::DealIssue, "/project/issue/deal"},
    {"ReopenIssue", &ZelWebService::ReopenIssue, "/project/issue/reopen"},
    {"SolveIssue", &ZelWebService::SolveIssue, "/project/issue/solve"},
    {"SubmitIssue", &ZelWebService::SubmitIssue, "/project/issue/submit"},
};

TEST_F(IssueOperations, ActionsPostTheirEnvelopeAndSucceedOnCodeZero) {
    for (const auto& a : kActions) {
        Service().Script("POST", a.path, ScriptedAnswer::Json(200, R"({"code": 0})"));
        ErrorCode err;
        EXPECT_TRUE(a.action(err, L"u1", 7, L"已处理")) << a.name;
        EXPECT_FALSE(err.HasError()) << a.name;
        const auto request = *Service().LastRequest();
        EXPECT_EQ(request.method, "POST") << a.name;
        EXPECT_EQ(request.target, a.path) << a.name;
        const auto body = BodyJson(request);
        // Ties the arguments to their members: u1 becomes userId, 7 becomes issueId and the last
        // text becomes memo.
        EXPECT_EQ(body, JsonOf(R"({"issueId": 7, "memo": "已处理", "userId": "u1"})")) << a.name;
        EXPECT_TRUE(body.at(ZSTR("issueId")).is_integer()) << a.name;
    }
}

TEST_F(IssueOperations, ActionsRefusedByTheServiceCarryItsMessage) {
    // Actions need a readable code 0; anything else is a refusal, even the code "0" as text. The
    // message is taken from msg whenever that is a string, whatever the code looks like. A numeric
    // msg or a body that is an array leaves it empty.
    const struct {
        const char* body;
        std::wstring message;
    } refusals[] = {
        {R"({"code": 10000, "msg": "x"})", L"x"},
        {R"({"code": 5, "msg": "状态不允许"})", L"状态不允许"},
        {R"({"msg": 5})", L""},
        {R"({"code": "0", "msg": "y"})", L"y"},
        {R"({"code": 4294967296, "msg": "z"})", L"z"},
        {"[0]", L""},
    };
    for (const auto& a : kActions) {
        for (const auto& r : refusals) {
            Service().Script("POST", a.path, ScriptedAnswer::Json(200, r.body));
            ErrorCode err;
            EXPECT_FALSE(a.action(err, L"u1", 7, L"memo")) << a.name << r.body;
            // Unlike a refused post or list, a refused action fills err, so the caller can show
            // the service's message.
            EXPECT_EQ(err.GetValue(), ErrorValue::FAILED) << a.name << r.body;
            const auto category = HeldCategory<GenericError>(err);
            ASSERT_TRUE(category) << a.name << r.body;
            EXPECT_EQ(category->GetName(), L"SolveIssue") << a.name;
            EXPECT_EQ(category->GetErrorMessage(), r.message) << a.name << r.body;
        }
    }
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(IssueOperations, ARefusedActionIsNotRetried) {
    Service().Script("POST", "/project/issue/solve",
                     ScriptedAnswer::Json(200, R"({"code": 5, "msg": "no"})"));
    ErrorCode err;
    // Goes through the retry wrapper on purpose. The service did answer, with status 200 and code
    // 5, so repeating the request would be pointless and one request is expected.
    EXPECT_FALSE(http::SendNormalRequestWithRetry(&ZelWebService::SolveIssue, false, err,
                                                  std::wstring(L"u1"), 7, std::wstring(L"m")));
    EXPECT_EQ(Service().RequestCount(), 1u);
    EXPECT_EQ(err.GetErrorMessage(), L"no");
}

TEST_F(IssueOperations, ActionsLogAnErrorStatusUnderTheirOwnName) {
    // Keeps each action to one attempt, and so to one log line.
    ZelNetworkControl::SetRetryLimitation(0);
    std::vector<std::wstring> expected;
    for (const auto& a : kActions) {
        Service().Script("POST", a.path, ScriptedAnswer::Json(404, R"({"code": 0})"));
        ErrorCode err;
        EXPECT_FALSE(a.action(err, L"u1", 7, L"memo")) << a.name;
        // Collected in table order and compared once after the loop, so a missing, doubled or
        // misplaced line fails. The first is "[ZELSDK]ZelWebService::CloseIssue - code:404".
        expected.push_back(L"[ZELSDK]ZelWebService::" + utils::toWstring(a.name) + L" - code:404");
    }
    EXPECT_EQ(ErrorLines(), expected);
}

// ----- The issue interface -----------------------------------------------------------------

TEST(IssueInterface, AssigningThroughTheInterfaceCopiesNothing) {
    Issue first = PostableIssue();
    Issue second = PostableIssue();
    second.SetTitle(L"other");
    // Through these references the assignment uses the operator of IIssue, which leaves the
    // members of Issue alone. Assigning one Issue to another directly does replace its contents,
    // as the "everything" refusal case relies on.
    IIssue& target = second;
    const IIssue& source = first;
    target = source;
    EXPECT_EQ(second.GetTitle(), L"other");
    EXPECT_EQ(first.GetTitle(), L"梁柱碰撞");
}

// ----- Text tables -------------------------------------------------------------------------

TEST(IssueTexts, StatusFromText) {
    // Matching is exact: a lower-case first letter or a trailing blank is enough to miss, and
    // whatever misses becomes Open. The English and the Chinese text lead to the same state.
    const std::pair<std::wstring, IssueStatus> cases[] = {
        {L"Closed", IssueStatus::Closed},
        {L"已关闭", IssueStatus::Closed},
        {L"Resolved", IssueStatus::Resolved},
        {L"已解决", IssueStatus::Resolved},
        {L"Open", IssueStatus::Open},
        {L"closed", IssueStatus::Open},
        {L"", IssueStatus::Open},
        {L"Closed ", IssueStatus::Open},
    };
    for (const auto& [text, status] : cases) {
        EXPECT_EQ(ZelWebService::IssueStatusFromString(text), status) << utils::toString(text);
    }
}

TEST(IssueTexts, TypeToAndFromText) {
    // Unknown text falls back to Comments, so a caller cannot tell it from a real "Comments".
    const std::pair<std::wstring, EZELIssueType> fromText[] = {
        {L"CollisionDetection", EZELIssueType::CollisionDetection},
        {L"碰撞检测", EZELIssueType::CollisionDetection},
        {L"Comments", EZELIssueType::Comments},
        {L"collisiondetection", EZELIssueType::Comments},
        {L"", EZELIssueType::Comments},
    };
    for (const auto& [text, type] : fromText) {
        EXPECT_EQ(ZelWebService::IssueTypeFromString(text), type) << utils::toString(text);
    }
    // Writing uses the English texts only: 碰撞检测 is read as CollisionDetection and comes back as
    // "CollisionDetection". The values 2 and -1 lie outside the type and give Comments.
    const std::pair<int, std::wstring> toText[] = {
        {0, L"Comments"}, {1, L"CollisionDetection"}, {2, L"Comments"}, {-1, L"Comments"}};
    for (const auto& [value, text] : toText) {
        EXPECT_EQ(ZelWebService::IssueTypeToString(static_cast<EZELIssueType>(value)), text);
    }
}

TEST(IssueTexts, ResourceAndSubjectKinds) {
    // Unlike the issue types, an unknown kind has no default here and gives an empty text, which a
    // caller can test for.
    const std::pair<int, std::wstring> resources[] = {
        {0, L"Folder"}, {1, L"DataSet"}, {2, L"Version"}, {3, L"Project"}, {4, L""}, {-1, L""}};
    for (const auto& [value, text] : resources) {
        EXPECT_EQ(ZelWebService::ResourceTypeToString(static_cast<ZELResourceType>(value)), text)
            << value;
    }
    // 3 is the first value past Role; 5 and -1 show that values further out give an empty text as
    // well.
    const std::pair<int, std::wstring> subjects[] = {{0, L"Team"}, {1, L"Personal"}, {2, L"Role"},
                                                     {3, L""},     {5, L""},         {-1, L""}};
    for (const auto& [value, text] : subjects) {
        EXPECT_EQ(ZelWebService::SubjectTypeToString(static_cast<ZELSubjectType>(value)), text)
            << value;
    }
}

}  // namespace
}  // namespace zel
