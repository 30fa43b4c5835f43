// Issues: the issue object and its factory, and the issue manager against the scripted
// service (the two lists, posting, the five actions).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ErrorValue.h"
#include "IIssue.h"
#include "IIssueManager.h"
#include "OperationTestSupport.h"
#include "RecordBuilders.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/Control.h"

namespace zel {
namespace {

using test::BodyJson;
using test::Dataset;
using test::ErrorLines;
using test::ExpectGenericFailure;
using test::HeldCategory;
using test::JsonOf;
using test::ScriptedAnswer;

using IssueList = std::vector<std::shared_ptr<IIssue>>;

// Runs the issue object and the shared issue manager through their public interfaces while a
// scripted service stands in for HTTP. A manager test scripts an answer for a method and path,
// makes the call, then compares the return value, the ErrorCode, the output list and the recorded
// requests. Recorded requests and captured log lines pile up within a test, so loops that count
// them per round clear them first. The paths here carry no query, yet they answer requests sent
// with one, such as "?page=1".
const char kByDataset[] = "/project/issue/detail/bydatasetids";
const char kByTeam[] = "/project/issue/detail/t1/byteamid";
const char kIssuePath[] = "/project/issue";

using DatasetFields = std::tuple<bool, std::string, std::wstring, int>;

// Turns each dataset into a tuple so that one EXPECT_EQ compares two lists by value, order and
// length. A field added to IssuedDataSet goes unchecked until it is added both here and to
// DatasetFields.
std::vector<DatasetFields> FieldsOf(const std::vector<IssuedDataSet>& list) {
    std::vector<DatasetFields> fields;
    for (const auto& d : list) {
        fields.emplace_back(d.isCurrent, d.datasetId, d.datasetName, d.version);
    }
    return fields;
}

// Every value of an issue but its datasets, for telling whether an operation changed one.
auto Texts(const IIssue& i) {
    // make_tuple copies what the getters return, so the result is a snapshot that later changes to
    // the issue cannot reach. The expected tuples in the tests list their values in this same
    // order.
    return std::make_tuple(
        i.GetId(), i.GetTeamId(), i.GetTeamName(), i.GetUserId(), i.GetUserName(), i.GetTitle(),
        i.GetDescription(), i.GetFile(), i.GetCamera(), i.GetMarkCoordinate(), i.GetCreationTime(),
        i.GetUpdateTime(), i.GetType(), i.GetStatus(), i.GetElementId(), i.GetElementName());
}

// The text goes between the array brackets as it is: an empty string gives an empty list, and
// several issues must bring their own commas. ListAnswer(R"({"id": 3})") yields {"code": 0, "msg":
// "ok", "data": [{"id": 3}]}.
std::string ListAnswer(const std::string& issues) {
    return R"({"code": 0, "msg": "ok", "data": [)" + issues + "]}";
}

// The result can be posted as it stands, since team, user, title and description are all filled in
// and an empty dataset list is accepted. A test that wants a refusal has to spoil one of these
// values itself.
std::shared_ptr<IIssue> NewIssue(const std::vector<IssuedDataSet>& datasets = {}) {
    return IIssue::Create(L"t1", L"u1", L"梁柱碰撞", L"三层 B 轴", datasets,
                          EZELIssueType::CollisionDetection);
}

class IssueManagerTest : public test::ServiceFixture {
protected:
    // The manager is one object shared by all tests, so nothing a test needs may depend on it
    // being new. The pointer is dereferenced unchecked here; OneManagerForEveryCaller is the test
    // that asserts it is not null.
    IIssueManager& Manager() { return *IIssueManager::Get(); }
};

// ----- The issue object ----------------------------------------------------------------------

TEST(IssueObject, CreateMakesAnOpenIssueWithACopyOfTheDatasets) {
    // The second dataset has version -1, which must come back unchanged: Create stores what it is
    // given without a range check.
    std::vector<IssuedDataSet> datasets = {Dataset(true, "d1", L"A", 3),
                                           Dataset(false, "d2", L"B", -1)};
    const auto issue = IIssue::Create(L"t1", L"u1", L"title", L"description", datasets,
                                      EZELIssueType::CollisionDetection);
    ASSERT_TRUE(issue);
    // Changing the caller's vector after creation tells a copy from a shared reference. If the
    // issue referred to this vector, the first dataset would be named "changed" in the comparison
    // below.
    datasets[0].datasetName = L"changed";
    const std::wstring none;
    // Create takes no id, so a new issue has id 0, and its status starts as Open. The texts that
    // Create has no parameter for start empty.
    EXPECT_EQ(Texts(*issue),
              std::make_tuple(0, std::wstring(L"t1"), none, std::wstring(L"u1"), none,
                              std::wstring(L"title"), std::wstring(L"description"), none, none,
                              none, none, none, EZELIssueType::CollisionDetection,
                              IssueStatus::Open, none, none));
    EXPECT_EQ(FieldsOf(issue->GetIssuedDataSets()),
              FieldsOf({Dataset(true, "d1", L"A", 3), Dataset(false, "d2", L"B", -1)}));
    // Title and description are the post's to check.
    EXPECT_NE(IIssue::Create(L"t1", L"u1", L"", L"", {}, EZELIssueType::Comments), nullptr);
}

// Create checks nothing, so an issue can be made first and filled in later; what could never be
// sent is the post's to refuse, before any request.
TEST_F(IssueManagerTest, CreateMakesEveryIssueAndThePostRefusesOneWithoutItsIds) {
    // Each row spoils one id and leaves the rest valid, so a refusal can only come from that one.
    // In the last row the empty id sits in the second dataset, which a check of the first alone
    // would let through.
    const struct {
        const char* name;
        std::wstring teamId;
        std::wstring userId;
        std::vector<IssuedDataSet> datasets;
    } cases[] = {
        {"team id", L"", L"u1", {}},
        {"user id", L"t1", L"", {}},
        {"dataset id", L"t1", L"u1", {Dataset(true, "d1", L"A", 1), Dataset(false, "", L"B", 2)}},
    };
    for (const auto& c : cases) {
        const auto issue = IIssue::Create(c.teamId, c.userId, L"title", L"description", c.datasets,
                                          EZELIssueType::Comments);
        ASSERT_TRUE(issue) << c.name;
        EXPECT_EQ(issue->GetTeamId(), c.teamId) << c.name;
        EXPECT_EQ(issue->GetUserId(), c.userId) << c.name;
        EXPECT_EQ(FieldsOf(issue->GetIssuedDataSets()), FieldsOf(c.datasets)) << c.name;
        // Declared inside the loop so that each row starts without an error and the failure found
        // below was set by this very call.
        ErrorCode err;
        EXPECT_FALSE(Manager().PostIssue(issue, err)) << c.name;
        ExpectGenericFailure(err, ErrorValue::FAILED, L"PostIssue：参数输入有误!");
    }
    // Checked after the loop, so it covers all three refusals. A single lookup for the valid
    // dataset d1 in the last row would already raise the count.
    EXPECT_EQ(Service().RequestCount(), 0u);

    // Made empty, filled in, then posted.
    Service().Script("PUT", kIssuePath, ScriptedAnswer::Json(200, R"({"code": 0, "data": 99})"));
    // The same object goes from unpostable to postable through its setters alone, which shows that
    // the post judges the values at the time of the call and not those given to Create.
    const auto filled = IIssue::Create(L"", L"", L"", L"", {}, EZELIssueType::Comments);
    ASSERT_TRUE(filled);
    filled->SetTeamId(L"t1");
    filled->SetUserId(L"u1");
    filled->SetTitle(L"title");
    filled->SetDescription(L"description");
    ErrorCode err;
    EXPECT_TRUE(Manager().PostIssue(filled, err));
    EXPECT_EQ(Service().RequestsTo("PUT", kIssuePath).size(), 1u);
}

TEST(IssueObject, SettersAssignAndGettersHandOutCopies) {
    const auto issue = NewIssue();
    // Pointers to members let one loop run the same checks on every pair listed. The getter type
    // demands a std::wstring by value, so a getter changed to return a reference would no longer
    // compile here.
    const struct {
        void (IIssue::*set)(const std::wstring&);
        std::wstring (IIssue::*get)() const;
    } members[] = {
        {&IIssue::SetTeamId, &IIssue::GetTeamId},
        {&IIssue::SetUserId, &IIssue::GetUserId},
        {&IIssue::SetTitle, &IIssue::GetTitle},
        {&IIssue::SetDescription, &IIssue::GetDescription},
        {&IIssue::SetFile, &IIssue::GetFile},
        {&IIssue::SetCamera, &IIssue::GetCamera},
        {&IIssue::SetMarkCoordinate, &IIssue::GetMarkCoordinate},
        {&IIssue::SetElementId, &IIssue::GetElementId},
        {&IIssue::SetElementName, &IIssue::GetElementName},
    };
    int n = 0;
    for (const auto& m : members) {
        // The counter gives each member its own text, from "值 1" to "值 9", so a getter that read a
        // different member would return the wrong number.
        const std::wstring value = L"值 " + std::to_wstring(++n);
        ((*issue).*m.set)(value);
        // The change is made to the returned string only. Reading the member again must give the
        // old value, or callers could alter an issue without its setter.
        auto copy = ((*issue).*m.get)();
        copy += L" changed";
        EXPECT_EQ(((*issue).*m.get)(), value);
        // Assigning a member its own value keeps it.
        ((*issue).*m.set)(((*issue).*m.get)());
        EXPECT_EQ(((*issue).*m.get)(), value);
    }
    // NewIssue starts as CollisionDetection and Open, so both of these values differ from the ones
    // already held and a setter that did nothing would be noticed.
    issue->SetType(EZELIssueType::Comments);
    issue->SetStatus(IssueStatus::Closed);
    EXPECT_EQ(issue->GetType(), EZELIssueType::Comments);
    EXPECT_EQ(issue->GetStatus(), IssueStatus::Closed);
    issue->SetIssuedDataSets({Dataset(true, "d9", L"Z", 9)});
    // Hands the issue its own list back. The setter has to leave the one dataset whole, even when
    // the incoming list equals the one it replaces.
    issue->SetIssuedDataSets(issue->GetIssuedDataSets());
    EXPECT_EQ(FieldsOf(issue->GetIssuedDataSets()), FieldsOf({Dataset(true, "d9", L"Z", 9)}));
}

// ----- Lists ---------------------------------------------------------------------------------

const char kTwoIssues[] = R"(
    {"id": 7, "teamId": "t1", "teamName": "结构组", "userId": "u1", "userName": "张工",
     "title": "梁柱碰撞", "description": "三层", "file": "a.rvt", "camera": "cam",
     "markCoordinate": "1,2,3", "creationTime": "2024-01-01", "updateTime": "2024-01-02",
     "type": "碰撞检测", "memo": "已解决", "elementId": "e1", "elementName": "框架梁",
     "issueDatasets": [
        {"isCurrent": 1, "datasetId": "d1", "datasetName": "A", "version": 3, "teamId": "tx",
         "teamName": "x", "displayVersion": "V3", "deleted": true},
        {"isCurrent": true, "datasetId": "d2", "datasetName": "B", "version": 1}]},
    {"id": 8, "type": "Comments", "memo": "closed"})";

TEST_F(IssueManagerTest, DatasetListTurnsTheFirstPageIntoIssues) {
    Service().Script("POST", kByDataset, ScriptedAnswer::Json(200, ListAnswer(kTwoIssues)));
    ErrorCode err;
    // The list starts with an unrelated issue so that the size check below can tell replacing from
    // appending: appending would give 3 instead of 2.
    IssueList issues = {NewIssue()};
    ASSERT_TRUE(Manager().GetIssueListByDatasetId("d1", issues, err));

    const auto request = *Service().LastRequest();
    EXPECT_EQ(request.method, "POST");
    // One call asks for page 1 only, so a caller gets what that page holds.
    EXPECT_EQ(request.target, std::string(kByDataset) + "?page=1");
    // The body is a bare JSON array of ids, even for a single dataset. Comparing parsed JSON keeps
    // the test independent of spacing.
    EXPECT_EQ(BodyJson(request), JsonOf(R"(["d1"])"));
    ASSERT_EQ(issues.size(), 2u);  // what the vector held before is gone
    // Two values are translated on the way in: the type "碰撞检测" becomes CollisionDetection, and the
    // state, which travels in the "memo" field, turns from "已解决" into Resolved. The other texts
    // arrive unchanged.
    EXPECT_EQ(Texts(*issues[0]),
              std::make_tuple(7, std::wstring(L"t1"), std::wstring(L"结构组"), std::wstring(L"u1"),
                              std::wstring(L"张工"), std::wstring(L"梁柱碰撞"),
                              std::wstring(L"三层"), std::wstring(L"a.rvt"), std::wstring(L"cam"),
                              std::wstring(L"1,2,3"), std::wstring(L"2024-01-01"),
                              std::wstring(L"2024-01-02"), EZELIssueType::CollisionDetection,
                              IssueStatus::Resolved, std::wstring(L"e1"), std::wstring(L"框架梁")));
    // The relation's team, display version and deleted flag are dropped; a JSON true is not
    // the service's current mark.
    EXPECT_EQ(FieldsOf(issues[0]->GetIssuedDataSets()),
              FieldsOf({Dataset(true, "d1", L"A", 3), Dataset(false, "d2", L"B", 1)}));
    // The second issue has only an id, a type and a memo, and the missing fields do not fail the
    // list. Its memo "closed" is in lower case, matches no known state and so reads as Open.
    EXPECT_EQ(issues[1]->GetId(), 8);
    EXPECT_EQ(issues[1]->GetType(), EZELIssueType::Comments);
    EXPECT_EQ(issues[1]->GetStatus(), IssueStatus::Open);
    EXPECT_TRUE(issues[1]->GetIssuedDataSets().empty());
    EXPECT_FALSE(err.HasError());
}

TEST_F(IssueManagerTest, StateAndKindAreReadFromTheirTexts) {
    // Texts match exactly and by case, in English or Chinese. Whatever is not recognised falls
    // back to Open for the state and Comments for the type: "closed" is not "Closed", and
    // "collision" is not "CollisionDetection".
    const struct {
        const char* memo;
        const char* type;
        IssueStatus status;
        EZELIssueType kind;
    } cases[] = {
        {"Closed", "CollisionDetection", IssueStatus::Closed, EZELIssueType::CollisionDetection},
        {"已关闭", "碰撞检测", IssueStatus::Closed, EZELIssueType::CollisionDetection},
        {"Resolved", "Comments", IssueStatus::Resolved, EZELIssueType::Comments},
        {"Open", "collision", IssueStatus::Open, EZELIssueType::Comments},
        {"", "", IssueStatus::Open, EZELIssueType::Comments},
        {"closed", "其他", IssueStatus::Open, EZELIssueType::Comments},
    };
    for (const auto& c : cases) {
        const std::string issue =
            std::string(R"({"id":1,"memo":")") + c.memo + R"(","type":")" + c.type + R"("})";
        // Scripting the path again inside the loop gives each row its own answer. The script names
        // the path alone, although the request also carries a query.
        Service().Script("GET", kByTeam, ScriptedAnswer::Json(200, ListAnswer(issue)));
        ErrorCode err;
        IssueList issues;
        ASSERT_TRUE(Manager().GetIssueListByTeamId("t1", issues, err)) << c.memo;
        ASSERT_EQ(issues.size(), 1u);
        EXPECT_EQ(issues[0]->GetStatus(), c.status) << c.memo;
        EXPECT_EQ(issues[0]->GetType(), c.kind) << c.type;
    }
}

TEST_F(IssueManagerTest, AnEmptyDatasetIdIsRefusedWithEverythingUntouched) {
    ErrorCode err;
    // An error held before the call shows that the refusal neither clears nor replaces it.
    err.Assign(ErrorValue::FAILED, std::make_shared<GenericError>(L"kept"));
    IssueList issues = {NewIssue()};
    // Copies the shared pointers and not the issues, so the comparison below holds only if the
    // list still contains the very same object.
    const auto before = issues;
    EXPECT_FALSE(Manager().GetIssueListByDatasetId("", issues, err));
    EXPECT_FALSE(Manager().GetIssueListByDatasetId("", issues));
    EXPECT_EQ(issues, before);
    EXPECT_EQ(err.GetErrorMessage(), L"kept");
    EXPECT_EQ(Service().RequestCount(), 0u);
    // Not even the held error is logged, although the actions log one when they run normally. The
    // empty id is therefore turned away before that step.
    EXPECT_TRUE(logging::CapturedLines().empty());
}

// Differs from the dataset list, which leaves everything as it was for an empty id: here the
// output list is emptied and the ErrorCode is set to FAILED.
TEST_F(IssueManagerTest, AnEmptyTeamIdIsRefusedBeforeAnyRequest) {
    ErrorCode err;
    IssueList issues = {NewIssue()};
    EXPECT_FALSE(Manager().GetIssueListByTeamId("", issues, err));
    EXPECT_EQ(Service().RequestCount(), 0u);
    EXPECT_EQ(err.GetValue(), ErrorValue::FAILED);
    EXPECT_TRUE(issues.empty());
}

TEST_F(IssueManagerTest, AFailedListLeavesTheListEmpty) {
    // The 404 row carries a well-formed list, so the HTTP status alone must fail it. The last row
    // has no "code" at all, which counts as a failure and not as a default of 0.
    const struct {
        int status;
        std::string body;
    } cases[] = {
        {404, ListAnswer(kTwoIssues)},
        // The issue service marks success with 0; the usual 10000 is a failure here.
        {200, R"({"code": 10000, "data": [{"id": 1}]})"},
        {200, R"({"data": [{"id": 1}]})"},
    };
    // With a limit of 0 a request is sent once, so each result below rests on one scripted answer.
    ZelNetworkControl::SetRetryLimitation(0);
    for (const auto& c : cases) {
        Service().Script("POST", kByDataset, ScriptedAnswer::Json(c.status, c.body));
        Service().Script("GET", kByTeam, ScriptedAnswer::Json(c.status, c.body));
        ErrorCode err;
        // Both lists start with an issue in them, so being empty afterwards shows that the failed
        // call cleared them.
        IssueList byDataset = {NewIssue()};
        EXPECT_FALSE(Manager().GetIssueListByDatasetId("d1", byDataset, err)) << c.body;
        EXPECT_TRUE(byDataset.empty());
        IssueList byTeam = {NewIssue()};
        EXPECT_FALSE(Manager().GetIssueListByTeamId("t1", byTeam, err)) << c.body;
        EXPECT_TRUE(byTeam.empty());
    }
}

TEST_F(IssueManagerTest, OnlyTheTeamListIsRetried) {
    // Each path answers 503 first and succeeds on the second request. A call that retries ends
    // well, and one that does not reports the 503 and leaves the second answer unused.
    Service().Script(
        "POST", kByDataset,
        {ScriptedAnswer::Text(503, "busy"), ScriptedAnswer::Json(200, ListAnswer(""))});
    Service().Script(
        "GET", kByTeam,
        {ScriptedAnswer::Text(503, "busy"), ScriptedAnswer::Json(200, ListAnswer(R"({"id": 3})"))});
    ErrorCode err;
    IssueList issues;
    EXPECT_FALSE(Manager().GetIssueListByDatasetId("d1", issues, err));
    EXPECT_EQ(Service().RequestsTo("POST", kByDataset).size(), 1u);
    const auto status = HeldCategory<HttpError>(err);
    // Stops the test when the held error is not an HttpError, since the next line dereferences the
    // result.
    ASSERT_TRUE(status);
    EXPECT_EQ(status->GetCode(), 503);

    // err still holds the 503 from the dataset list when this call starts. The last check of the
    // test shows that a successful call clears it.
    EXPECT_TRUE(Manager().GetIssueListByTeamId("t1", issues, err));
    const auto team = Service().RequestsTo("GET", kByTeam);
    ASSERT_EQ(team.size(), 2u);
    // Looks at the second request, so a retry must repeat the complete query and not just the
    // path.
    EXPECT_EQ(team[1].target, std::string(kByTeam) + "?page=1&skipVuderuda=0");
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0]->GetId(), 3);
    EXPECT_FALSE(err.HasError());
}

// ----- Posting -------------------------------------------------------------------------------

TEST_F(IssueManagerTest, PostSendsTheIssueAndLeavesItUnchanged) {
    // A post first asks for the dataset version to learn its id: version 3 of d1 answers with id
    // 31, which becomes "versionId" in the body below. This lookup counts 10000 as success, while
    // the post itself counts 0.
    Service().Script("GET", "/project/v2/datasets/d1/version/3",
                     ScriptedAnswer::Json(200, R"({"code":10000,"data":{"id":31,"version":3}})"));
    Service().Script("PUT", kIssuePath, ScriptedAnswer::Json(200, R"({"code": 0, "data": 99})"));
    const auto issue = NewIssue({Dataset(true, "d1", L"A", 3)});
    issue->SetStatus(IssueStatus::Resolved);
    issue->SetElementId(L"e1");
    const auto before = Texts(*issue);

    ErrorCode err;
    EXPECT_TRUE(Manager().PostIssue(issue, err));
    const auto puts = Service().RequestsTo("PUT", kIssuePath);
    ASSERT_EQ(puts.size(), 1u);
    // The status travels as text in "memo", unset texts are sent as empty strings, and a dataset
    // shrinks to its current mark as the number 1 and its version id. The issue type is not part
    // of the body.
    EXPECT_EQ(BodyJson(puts[0]), JsonOf(R"({
        "teamId": "t1", "userId": "u1", "title": "梁柱碰撞", "description": "三层 B 轴",
        "elementId": "e1", "elementName": "", "file": "", "memo": "Resolved",
        "markCoordinate": "", "camera": "",
        "issueDatasets": [{"isCurrent": 1, "versionId": 31}]})"));
    EXPECT_EQ(Texts(*issue), before);
    // The 99 in the answer is not written back, so a caller cannot find it in the issue after
    // posting.
    EXPECT_EQ(issue->GetId(), 0);
    EXPECT_TRUE(Manager().PostIssue(issue));
}

TEST_F(IssueManagerTest, PostRefusesWhatCanNeverBeSentBeforeAnyRequest) {
    ErrorCode err;
    EXPECT_FALSE(Manager().PostIssue(nullptr, err));
    EXPECT_FALSE(Manager().PostIssue(nullptr));
    // A null issue gives only the false return and leaves the ErrorCode unset, unlike the refusals
    // below, which fill it with a message.
    EXPECT_FALSE(err.HasError());

    // A dataset without an id, set after creation: not even the lookups before it are sent.
    const auto issue = NewIssue();
    // The valid d1 comes first on purpose: checking and looking up one dataset at a time would
    // send a request for d1 before reaching the empty id.
    issue->SetIssuedDataSets({Dataset(true, "d1", L"A", 3), Dataset(false, "", L"B", 1)});
    EXPECT_FALSE(Manager().PostIssue(issue, err));
    ExpectGenericFailure(err, ErrorValue::FAILED, L"PostIssue：参数输入有误!");

    const auto untitled = NewIssue();
    untitled->SetTitle(L"");
    EXPECT_FALSE(Manager().PostIssue(untitled, err));
    ExpectGenericFailure(err, ErrorValue::FAILED, L"PostIssue：参数输入有误!");
    EXPECT_EQ(Service().RequestCount(), 0u);
}

TEST_F(IssueManagerTest, PostIsSentOnceEvenWhenTheServiceFails) {
    // This one answer serves however many requests arrive, so a retry would show as a count of 2.
    // The team list and the actions do retry such a failure.
    Service().Script("PUT", kIssuePath, ScriptedAnswer::Text(503, "busy"));
    ErrorCode err;
    EXPECT_FALSE(Manager().PostIssue(NewIssue(), err));
    EXPECT_EQ(Service().RequestsTo("PUT", kIssuePath).size(), 1u);
    EXPECT_EQ(ErrorLines(),
              std::vector<std::wstring>{L"[ZELSDK]ZelWebService::PostIssue - code:503"});
}

// ----- Actions -------------------------------------------------------------------------------

using Action = bool (IIssueManager::*)(const std::wstring&, int, const std::wstring&, ErrorCode&);

// The five actions share one signature, so each test can loop over them and a new action is
// covered by adding a row. The name must be the method's exact name, because the log test builds
// the expected function name from it.
const struct {
    const char* name;
    Action action;
    const char* path;
} kActions[] = {
    {"SolveIssue", &IIssueManager::SolveIssue, "/project/issue/solve"},
    {"CloseIssue", &IIssueManager::CloseIssue, "/project/issue/close"},
    {"SubmitIssue", &IIssueManager::SubmitIssue, "/project/issue/submit"},
    {"ReopenIssue", &IIssueManager::ReopenIssue, "/project/issue/reopen"},
    {"DealIssue", &IIssueManager::DealIssue, "/project/issue/deal"},
};

TEST_F(IssueManagerTest, ActionsPostTheirEnvelopeAndAreRetriedAfterAServerFailure) {
    for (const auto& a : kActions) {
        // Requests() returns everything recorded so far, so without clearing, the second action
        // would find 4 requests instead of 2.
        Service().ClearRequests();
        Service().Script(
            "POST", a.path,
            {ScriptedAnswer::Text(502, "gateway"), ScriptedAnswer::Json(200, R"({"code": 0})")});
        ErrorCode err;
        // The inner parentheses are required because a call binds more tightly than the .*
        // operator.
        EXPECT_TRUE((Manager().*a.action)(L"u1", 42, L"已处理", err)) << a.name;
        EXPECT_FALSE(err.HasError()) << a.name;
        const auto requests = Service().Requests();
        ASSERT_EQ(requests.size(), 2u) << a.name;
        EXPECT_EQ(requests[1].target, a.path);
        // Checks the retried request, which must carry the full body again. The issue id is sent
        // as a JSON number, the user id and memo as strings.
        EXPECT_EQ(BodyJson(requests[1]),
                  JsonOf(R"({"userId": "u1", "issueId": 42, "memo": "已处理"})"))
            << a.name;
    }
}

TEST_F(IssueManagerTest, ActionsRefusedByTheServiceAreNotRetried) {
    // Both answers arrive with HTTP 200. The first is refused for its code and passes on its
    // "msg"; the second has no code, which is also a refusal, with an empty message.
    const struct {
        const char* body;
        std::wstring message;
    } refusals[] = {{R"({"code": 5, "msg": "x"})", L"x"}, {R"({"data": 1})", L""}};
    for (const auto& a : kActions) {
        for (const auto& r : refusals) {
            Service().ClearRequests();
            Service().Script("POST", a.path, ScriptedAnswer::Json(200, r.body));
            ErrorCode err;
            EXPECT_FALSE((Manager().*a.action)(L"u1", 1, L"", err)) << a.name << r.body;
            // A refusal in the body is final after one request, whereas the 502 in the test before
            // led to a second attempt.
            EXPECT_EQ(Service().RequestCount(), 1u) << a.name;
            const auto category = HeldCategory<GenericError>(err);
            ASSERT_TRUE(category) << a.name;
            EXPECT_EQ(err.GetValue(), ErrorValue::FAILED);
            // The error carries the name SolveIssue for all five actions, so this name does not
            // tell a caller which of them failed.
            EXPECT_EQ(category->GetName(), L"SolveIssue") << a.name;
            EXPECT_EQ(category->GetErrorMessage(), r.message) << a.name;
        }
    }
}

TEST_F(IssueManagerTest, ActionsLogAHeldErrorUnderTheirQualifiedName) {
    for (const auto& a : kActions) {
        // The exact count of one line below needs an empty capture for each action.
        logging::ClearCapture();
        Service().Script("POST", a.path, ScriptedAnswer::Json(200, R"({"code": 0})"));
        ErrorCode err;
        // Passing in an ErrorCode that is already set does not stop the action: it logs the old
        // error, runs, and clears it on success.
        err.Assign(ErrorValue::FAILED, std::make_shared<GenericError>(L"earlier"));
        EXPECT_TRUE((Manager().*a.action)(L"u1", 1, L"", err));
        EXPECT_FALSE(err.HasError());
        const auto lines = logging::CapturedLines();
        ASSERT_EQ(lines.size(), 1u) << a.name;
        EXPECT_EQ(lines[0].file, "IssueManager");
        // The log line names the action that was really called, for example
        // "zel::IssueManager::CloseIssue".
        EXPECT_EQ(lines[0].function, std::string("zel::IssueManager::") + a.name);
        EXPECT_EQ(lines[0].message, L"传入的ErrorCode，已有错误存在:earlier");
    }
}

TEST(IssueManagerInstance, OneManagerForEveryCaller) {
    // Two null pointers would also compare equal, so this has to be ruled out before the
    // comparison means anything.
    ASSERT_NE(IIssueManager::Get(), nullptr);
    EXPECT_EQ(IIssueManager::Get(), IIssueManager::Get());
}

}  // namespace
}  // namespace zel
