// The component library operations against the scripted service: what each sends, what it
// reads (whatever the answer's content type), and what each failure leaves in the outputs, the
// ErrorCode and the log.

#include <gtest/gtest.h>

#include <cpprest/http_msg.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ErrorValue.h"
#include "OperationTestSupport.h"
#include "RecordBuilders.h"
#include "ZelLogging/Control.h"
#include "ZelNetwork/Control.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkProject.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace {

using test::Info;
using test::JsonOf;
using test::ScriptedAnswer;

// The upload endpoint does not start with this path and spells out its own, which has a version
// part.
const std::string kBase = "/structure/structural/project";

// The argument is pasted in as it stands, so it must be JSON text itself, with quotes if it is a
// string.
std::string Data(const std::string& data) {
    return R"({"code":10000,"msg":"ok","data":)" + data + "}";
}

// A component the host already holds; failed calls must leave it exactly so.
Component Held() {
    // The values differ from the empty texts and the -1 that a read component shows for absent
    // members. Both an overwrite and a reset therefore become visible, and the distinct numbers
    // 41, 42 and 43 expose swapped fields.
    Component c;
    c.id = L"held-id";
    c.publicComponentId = L"held-public";
    c.version = 41;
    c.name = L"held-name";
    c.source = 42;
    c.categoryId = 43;
    c.categoryCode = L"held-code";
    c.status = L"held-status";
    c.familyTypeNames = {L"held-a"};
    c.thumbnail = L"held-thumb";
    c.thumbnailSizes = {{L"32", {L"held.png"}}};
    c.updateStatus = L"held-update";
    return c;
}

// Copies the members into a tuple so that two components compare in one check. A member added to
// Component has to be added here and in Held, or the tests will not notice changes to it.
auto Fields(const Component& c) {
    return std::make_tuple(c.id, c.publicComponentId, c.version, c.name, c.source, c.categoryId,
                           c.categoryCode, c.status, c.familyTypeNames, c.thumbnail,
                           c.thumbnailSizes, c.updateStatus);
}

// The body is parsed and serialized again, so spacing in the test's text does not matter. Pass the
// masked form wherever the log hides a string value.
std::wstring NotNormalLine(const std::wstring& operation, const std::string& body) {
    return L"[ZELSDK]ZelWebService::" + operation + L" - response is not normal: " +
           fromStringT(JsonOf(body).serialize());
}

// For a refused status this line stands alone. For a 200 answer of the wrong shape it follows the
// line that shows the body.
std::wstring CodeLine(const std::wstring& operation, int status) {
    return L"[ZELSDK]ZelWebService::" + operation + L" - code:" + std::to_wstring(status);
}

class ComponentOpsTest : public test::SingleAttemptFixture {
protected:
    // The only request the service received.
    test::RecordedRequest OnlyRequest() {
        // The count is checked with EXPECT because ASSERT cannot be used in a function that
        // returns a value. When nothing was sent, the empty request keeps front() from being
        // called on an empty vector.
        const auto requests = Service().Requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? test::RecordedRequest() : requests.front();
    }
};

// ===== SearchComponents ======================================================================

const std::string kSearchPath = kBase + "/suites/search";

TEST_F(ComponentOpsTest, SearchSendsTheCriteriaAndReadsAJsonBodyServedAsText) {
    // The answer is served as text and not as JSON, so the operation has to parse the body without
    // relying on the content type.
    Service().Script("POST", kSearchPath,
                     ScriptedAnswer::Text(200, Data(R"({"totalCount":42,"list":[
        {"id":"c1","categoryCode":"A01","publicComponentId":"pub-1","name":"矩形柱",
         "thumbnail":"t1.png","version":3,"status":"PUBLISHED","source":7},
        {"id":"c2"}]})")));
    ErrorCode err;
    // One record is already in the list, which shows whether the operation appends or replaces.
    std::vector<Component> components = {Held()};
    int totalCount = -5;

    ASSERT_TRUE(ZelWebService::SearchComponents(
        err, L"p1", SearchCriteria({L"A", L"墙"}, L"wall 墙", 2, 20), components, totalCount));

    const auto request = OnlyRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, kSearchPath);
    // Compared as parsed JSON, so member order and spacing are free. The project id travels in
    // this body, while the other suite endpoints carry it in the path.
    EXPECT_EQ(test::BodyJson(request), JsonOf(R"({"categoryCodes":["A","墙"],"keyword":"wall 墙",
                                                  "page":2,"pageSize":20,"projectId":"p1"})"));
    EXPECT_EQ(totalCount, 42);
    // The held record plus the two from the answer.
    ASSERT_EQ(components.size(), 3u);
    EXPECT_EQ(Fields(components[0]), Fields(Held()));
    EXPECT_EQ(components[1].id, L"c1");
    EXPECT_EQ(components[1].categoryCode, L"A01");
    EXPECT_EQ(components[1].publicComponentId, L"pub-1");
    EXPECT_EQ(components[1].name, L"矩形柱");
    EXPECT_EQ(components[1].thumbnail, L"t1.png");
    EXPECT_EQ(components[1].version, 3);
    EXPECT_EQ(components[1].status, L"PUBLISHED");
    EXPECT_EQ(components[1].source, -1);  // not part of a search answer
    Component onlyId;
    onlyId.id = L"c2";
    // A search answer without a version reads as 0. The changed list and the detail answer leave
    // -1 in the same case.
    onlyId.version = 0;
    EXPECT_EQ(Fields(components[2]), Fields(onlyId));
    EXPECT_FALSE(err.HasError());
    EXPECT_TRUE(test::ErrorLines().empty());
}

TEST_F(ComponentOpsTest, SearchWithEmptyDataAddsNothingAndCountsZero) {
    // The data object has no list and no total. That counts as a valid empty answer, and
    // totalCount is set to 0 instead of keeping the caller's 99.
    Service().Script("POST", kSearchPath, ScriptedAnswer::Json(200, R"({"data":{}})"));
    ErrorCode err;
    std::vector<Component> components;
    int totalCount = 99;

    // Empty criteria and zero paging pass without an argument check and are sent as they are.
    ASSERT_TRUE(ZelWebService::SearchComponents(err, L"p1", SearchCriteria({}, L"", 0, 0),
                                                components, totalCount));

    EXPECT_TRUE(components.empty());
    EXPECT_EQ(totalCount, 0);
    EXPECT_EQ(test::BodyJson(OnlyRequest()),
              JsonOf(R"({"categoryCodes":[],"keyword":"","page":0,"pageSize":0,
                         "projectId":"p1"})"));
}

TEST_F(ComponentOpsTest, SearchTwiceAppendsAfterTheFirstCallsRecords) {
    // Two answers for one path are served in turn, the first to the first call and the second to
    // the next.
    Service().Script("POST", kSearchPath,
                     {ScriptedAnswer::Json(200, R"({"data":{"list":[{"id":"first"}]}})"),
                      ScriptedAnswer::Json(200, R"({"data":{"list":[{"id":"second"}]}})")});
    ErrorCode err;
    std::vector<Component> components;
    int totalCount = 0;
    const SearchCriteria criteria({L"A"}, L"", 1, 10);

    ASSERT_TRUE(ZelWebService::SearchComponents(err, L"p1", criteria, components, totalCount));
    // The same vector goes in again, so a caller who wants a fresh list has to clear it between
    // calls.
    ASSERT_TRUE(ZelWebService::SearchComponents(err, L"p1", criteria, components, totalCount));

    ASSERT_EQ(components.size(), 2u);
    EXPECT_EQ(components[0].id, L"first");
    EXPECT_EQ(components[1].id, L"second");
}

struct ShapeCase {
    const char* label;
    // The body as served. It is valid JSON with status 200, so the failure comes from its shape
    // alone.
    std::string body;
    std::string logged;  // the body as the log line shows it: string values masked
};

class SearchShapeTest : public ComponentOpsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(SearchShapeTest, LogsTheBodyThenTheStatusAndLeavesEverything) {
    Service().Script("POST", kSearchPath, ScriptedAnswer::Json(200, GetParam().body));
    ErrorCode err;
    std::vector<Component> components = {Held()};
    int totalCount = -5;

    // The call returns false while err stays empty, so callers must look at the result: err alone
    // does not reveal an answer of the wrong shape.
    EXPECT_FALSE(ZelWebService::SearchComponents(err, L"p1", SearchCriteria({}, L"", 1, 1),
                                                 components, totalCount));

    EXPECT_EQ(test::ErrorLines(),
              (std::vector<std::wstring>{NotNormalLine(L"SearchComponents", GetParam().logged),
                                         CodeLine(L"SearchComponents", 200)}));
    EXPECT_FALSE(err.HasError());
    EXPECT_FALSE(err.GetCategory());
    ASSERT_EQ(components.size(), 1u);
    // The shape is checked before anything is written, so the list and the total keep the caller's
    // values.
    EXPECT_EQ(Fields(components[0]), Fields(Held()));
    EXPECT_EQ(totalCount, -5);
}

// The text "list" appears as <4 chars>, while ids such as "c1" stay readable. A bare array or a
// null body is refused just like an object without data.
INSTANTIATE_TEST_SUITE_P(
    Bodies, SearchShapeTest,
    ::testing::Values(
        ShapeCase{"DataIsText", R"({"data":"list"})", R"({"data":"<4 chars>"})"},
        ShapeCase{"NoData", R"({"code":10000,"list":[]})", R"({"code":10000,"list":[]})"},
        ShapeCase{"DataIsArray", R"({"data":[{"id":"c1"}]})", R"({"data":[{"id":"c1"}]})"},
        ShapeCase{"BodyIsArray", R"([{"id":"c1"}])", R"([{"id":"c1"}])"},
        ShapeCase{"Null", "null", "null"}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.label; });

TEST_F(ComponentOpsTest, SearchRefusedByStatusLogsTheCodeOnly) {
    // The body would be a good answer with status 200. The refusal therefore comes from the
    // status, the body is neither read nor logged, and err receives an HttpError.
    Service().Script("POST", kSearchPath,
                     ScriptedAnswer::Json(503, R"({"data":{"list":[{"id":"c1"}]}})"));
    ErrorCode err;
    std::vector<Component> components;
    int totalCount = -5;

    EXPECT_FALSE(ZelWebService::SearchComponents(err, L"p1", SearchCriteria({}, L"", 1, 1),
                                                 components, totalCount));

    EXPECT_EQ(test::ErrorLines(), std::vector<std::wstring>{CodeLine(L"SearchComponents", 503)});
    EXPECT_TRUE(test::HeldCategory<HttpError>(err));
    EXPECT_TRUE(components.empty());
    EXPECT_EQ(totalCount, -5);
}

// Under the retry wrapper: how often each failure is tried, with two retries allowed.
TEST_F(ComponentOpsTest, OnlyServerFailuresAreRetried) {
    // Two retries give at most three requests, the number expected for the 503 answer below.
    ZelNetworkControl::SetRetryLimitation(2);
    std::vector<Component> components;
    int totalCount = 0;
    const SearchCriteria criteria({}, L"", 1, 1);
    // Returns the result together with the number of requests the run caused. The caller supplies
    // a new err each time, and one scripted answer serves all attempts of a run.
    const auto run = [&](ScriptedAnswer answer, ErrorCode& err) {
        // Without this the count would include the requests of the earlier runs.
        Service().ClearRequests();
        Service().Script("POST", kSearchPath, std::move(answer));
        const bool ok =
            http::SendNormalRequestWithRetry(&ZelWebService::SearchComponents, false, err,
                                             std::wstring(L"p1"), criteria, components, totalCount);
        return std::make_pair(ok, Service().RequestCount());
    };

    ErrorCode shapeErr;
    // A wrong shape leaves err empty, so the wrapper has no HttpError to judge and stops after one
    // request.
    EXPECT_EQ(run(ScriptedAnswer::Json(200, R"({"data":[]})"), shapeErr),
              std::make_pair(false, size_t{1}));
    EXPECT_FALSE(shapeErr.HasError());

    ErrorCode notJsonErr;
    // Text that is not JSON makes the operation throw. The wrapper turns that into an HttpError
    // with code 5555, which is not retried.
    EXPECT_EQ(run(ScriptedAnswer::Text(200, "<html>busy</html>"), notJsonErr),
              std::make_pair(false, size_t{1}));
    EXPECT_EQ(notJsonErr.GetValue(), ErrorValue::HTTP_ERROR);
    const auto caught = test::HeldCategory<HttpError>(notJsonErr);
    ASSERT_TRUE(caught);
    EXPECT_EQ(caught->GetCode(), 5555);

    ErrorCode serverErr;
    // The 503 puts an HttpError into err that the policy accepts: the first request and two
    // retries make three.
    EXPECT_EQ(run(ScriptedAnswer::Json(503, "{}"), serverErr), std::make_pair(false, size_t{3}));
    EXPECT_TRUE(test::HeldCategory<HttpError>(serverErr));
    EXPECT_TRUE(components.empty());
}

// ===== SearchComponentsCanBeUpdated ===========================================================

const std::string kCheckPath = kBase + "/p1/suites/check4update";

struct CheckQueryCase {
    const char* label;
    std::wstring categoryCode;
    std::wstring keyword;
    // Exactly -1 leaves the major version out of the query. Other values, 0 and -10 included, are
    // sent.
    int major;
    // The path with its query, as the service receives it after encoding.
    std::string target;
};

class CheckQueryTest : public ComponentOpsTest,
                       public ::testing::WithParamInterface<CheckQueryCase> {};

TEST_P(CheckQueryTest, SendsOnlyTheQueryMembersThatAreSet) {
    Service().Script("POST", kCheckPath, ScriptedAnswer::Json(200, R"({"data":[]})"));
    ErrorCode err;
    std::vector<Component> components;

    // No held components are passed, and the body is still sent, as an empty array.
    ASSERT_TRUE(ZelWebService::SearchComponentsCanBeUpdated(
        err, L"p1", {}, GetParam().categoryCode, GetParam().keyword, GetParam().major, components));

    const auto request = OnlyRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, GetParam().target);
    EXPECT_EQ(test::BodyJson(request), JsonOf("[]"));
}

// The encoded case shows why the values need escaping: a raw & in the keyword would start a new
// query member. It becomes %26, the space becomes %20, and the Chinese characters become their
// UTF-8 bytes, 墙 for example %E5%A2%99.
INSTANTIATE_TEST_SUITE_P(
    Queries, CheckQueryTest,
    ::testing::Values(
        CheckQueryCase{"NothingSet", L"", L"", -1, kCheckPath},
        CheckQueryCase{"MajorZero", L"", L"", 0, kCheckPath + "?major=0"},
        CheckQueryCase{"AllSetAndEncoded", L"A 01", L"墙&柱", 3,
                       kCheckPath + "?category_code=A%2001&keyword=%E5%A2%99%26%E6%9F%B1&major=3"},
        CheckQueryCase{"NegativeMajorOtherThanMinusOne", L"", L"k", -10,
                       kCheckPath + "?keyword=k&major=-10"}),
    [](const ::testing::TestParamInfo<CheckQueryCase>& info) { return info.param.label; });

TEST_F(ComponentOpsTest, CheckForUpdateSendsTheHeldComponentsAndReadsTheArray) {
    // The last element is the bare number 7. It still yields a component, with empty members, so
    // the result has as many entries as the array.
    Service().Script("POST", kCheckPath, ScriptedAnswer::Text(200, R"({"data":[
        {"id":"c1","categoryCode":"A","publicComponentId":"pub","name":"梁",
         "thumbnail":"b.png","version":6,"status":"PUBLISHED"},
        {"id":"c2"}, 7]})"));
    ErrorCode err;
    std::vector<Component> components;

    ASSERT_TRUE(ZelWebService::SearchComponentsCanBeUpdated(
        err, L"p1", {Info(9007199254740993, 2), Info(-4, -1)}, L"", L"", -1, components));

    const auto body = test::BodyJson(OnlyRequest());
    ASSERT_TRUE(body.is_array());
    ASSERT_EQ(body.size(), 2u);
    EXPECT_EQ(body.at(0).at(ZSTR("id")).as_number().to_int64(), 9007199254740993);
    EXPECT_EQ(body.at(0).at(ZSTR("version")).as_integer(), 2);
    EXPECT_EQ(body.at(1), JsonOf(R"({"id":-4,"version":-1})"));
    ASSERT_EQ(components.size(), 3u);
    EXPECT_EQ(components[0].id, L"c1");
    EXPECT_EQ(components[0].publicComponentId, L"");  // not read from this answer
    EXPECT_EQ(components[0].name, L"梁");
    EXPECT_EQ(components[0].thumbnail, L"b.png");
    EXPECT_EQ(components[0].version, 6);
    EXPECT_EQ(components[0].status, L"PUBLISHED");
    // The version is absent from this element and reads as 0, as in a search answer.
    EXPECT_EQ(components[1].version, 0);
    EXPECT_EQ(components[2].id, L"");  // an element that is no object has no members
}

TEST_F(ComponentOpsTest, CheckForUpdateNeedsAnArray) {
    // SearchComponents accepts an object with a list under data, but here data itself has to be
    // the array.
    const std::string body = R"({"data":{"list":[]}})";
    Service().Script("POST", kCheckPath, ScriptedAnswer::Json(200, body));
    ErrorCode err;
    std::vector<Component> components = {Held()};

    EXPECT_FALSE(
        ZelWebService::SearchComponentsCanBeUpdated(err, L"p1", {}, L"", L"", -1, components));

    EXPECT_EQ(test::ErrorLines(),
              (std::vector<std::wstring>{NotNormalLine(L"SearchComponentsCanBeUpdated", body),
                                         CodeLine(L"SearchComponentsCanBeUpdated", 200)}));
    EXPECT_EQ(components.size(), 1u);
}

// ===== GetComponentsChanged ==================================================================

const std::string kChangedPath = kBase + "/p1/components/changed";

TEST_F(ComponentOpsTest, ChangedComponentsTakeTheirIdsFromTheNumber) {
    // The id is expected as a number: 123 becomes "123", 12.7 is cut to "12", and the text "c3" is
    // not a number and gives an empty id. The component is still added, so callers can meet
    // entries without an id.
    Service().Script("GET", kChangedPath, ScriptedAnswer::Text(200, R"({"data":{
        "updateComponents":[{"id":123,"name":"板","publicComponentId":"ignored"},
                            {"id":12.7,"version":4,"updateStatus":"DELETED"},
                            {"id":"c3","name":"x"}]}})"));
    ErrorCode err;
    std::vector<Component> components;

    ASSERT_TRUE(ZelWebService::GetComponentsChanged(err, L"p1", L"2", 1700000000123, components));

    const auto request = OnlyRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, kChangedPath + "?major=2&time=1700000000123");
    EXPECT_TRUE(request.body.empty());
    ASSERT_EQ(components.size(), 3u);
    EXPECT_EQ(components[0].id, L"123");
    // The answer's own "ignored" is passed over: both identifiers are filled from the numeric id.
    EXPECT_EQ(components[0].publicComponentId, L"123");
    // An absent version is -1 here, unlike the 0 from the two search operations.
    EXPECT_EQ(components[0].version, -1);
    EXPECT_EQ(components[0].name, L"板");
    EXPECT_EQ(components[0].updateStatus, L"");
    EXPECT_EQ(components[1].id, L"12");
    EXPECT_EQ(components[1].publicComponentId, L"12");
    EXPECT_EQ(components[1].version, 4);
    EXPECT_EQ(components[1].updateStatus, L"DELETED");
    EXPECT_EQ(components[2].id, L"");
    EXPECT_EQ(components[2].publicComponentId, L"");
    EXPECT_EQ(components[2].name, L"x");
}

TEST_F(ComponentOpsTest, ChangedComponentsSendAnyMajorButMinusOne) {
    Service().ScriptPrefix("GET", kChangedPath,
                           ScriptedAnswer::Json(200, R"({"data":{"updateComponents":[]}})"));
    ErrorCode err;
    std::vector<Component> components;

    // The text "-10" begins like the refused "-1" but must pass, so the check has to compare the
    // whole text.
    EXPECT_TRUE(ZelWebService::GetComponentsChanged(err, L"p1", L"-10", 0, components));
    // An empty major is accepted and goes out as "major=" with no value. The refusal of "-1"
    // itself is covered by the argument cases further down.
    EXPECT_TRUE(ZelWebService::GetComponentsChanged(err, L"p1", L"", -1, components));

    const auto requests = Service().Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, kChangedPath + "?major=-10&time=0");
    EXPECT_EQ(requests[1].target, kChangedPath + "?major=&time=-1");
}

TEST_F(ComponentOpsTest, ChangedComponentsNeedTheUpdateList) {
    // The member is present but is an object instead of an array, so the answer is refused as not
    // normal.
    const std::string body = R"({"data":{"updateComponents":{}}})";
    Service().Script("GET", kChangedPath, ScriptedAnswer::Json(200, body));
    ErrorCode err;
    std::vector<Component> components;

    EXPECT_FALSE(ZelWebService::GetComponentsChanged(err, L"p1", L"1", 5, components));

    EXPECT_EQ(test::ErrorLines(),
              (std::vector<std::wstring>{NotNormalLine(L"GetComponentsChanged", body),
                                         CodeLine(L"GetComponentsChanged", 200)}));
    EXPECT_TRUE(components.empty());
}

// ===== GetCategoryCodes, GetCategoryTree, GetCategoryTreeCanBeUpdated =========================

TEST_F(ComponentOpsTest, CategoryCodesKeepTheStringsInOrder) {
    const std::string path = kBase + "/p1/suite/major/categories";
    // The 3 and the null are skipped without failing the call. The two strings keep their order
    // and land after the code the caller already held.
    Service().Script("GET", path, ScriptedAnswer::Text(200, R"({"data":["A01",3,null,"B02"]})"));
    ErrorCode err;
    std::vector<std::wstring> codes = {L"held"};

    // The empty major is not left out of the query here; the request carries "major=".
    ASSERT_TRUE(ZelWebService::GetCategoryCodes(err, L"p1", L"", codes));

    EXPECT_EQ(OnlyRequest().target, path + "?major=");
    EXPECT_EQ(codes, (std::vector<std::wstring>{L"held", L"A01", L"B02"}));
}

// Shared by both category tree tests. The third element has its id as text and lacks the other
// members, which shows what stands in for unusable values.
const char* const kCategoriesAnswer = R"({"data":[
    {"id":1,"parentId":0,"name":"结构","weight":5,"count":10,"level":1,"code":"A",
     "parentCode":""},
    {"id":2,"parentId":1,"name":"柱","weight":2.5,"count":4,"level":2,"code":"A01",
     "parentCode":"A"},
    {"id":"3"}]})";

// A failed ASSERT leaves just this helper and the calling test goes on. The helper must return
// void for ASSERT to compile.
void ExpectTheTwoCategories(const std::vector<Category>& categories) {
    ASSERT_EQ(categories.size(), 3u);
    EXPECT_EQ(categories[0].id, 1);
    EXPECT_EQ(categories[0].parentId, 0);
    EXPECT_EQ(categories[0].name, L"结构");
    // The answer has the integer 5 for this weight and 2.5 for the next, so both number forms have
    // to be read.
    EXPECT_EQ(categories[0].weight, 5.0);
    EXPECT_EQ(categories[0].count, 10);
    EXPECT_EQ(categories[0].level, 1);
    EXPECT_EQ(categories[0].code, L"A");
    EXPECT_EQ(categories[1].weight, 2.5);
    EXPECT_EQ(categories[1].parentCode, L"A");
    // The text "3" is not converted to a number, so the id falls to -1, as does the absent weight
    // below.
    EXPECT_EQ(categories[2].id, -1);
    EXPECT_EQ(categories[2].weight, -1.0);
}

TEST_F(ComponentOpsTest, CategoryTreeSendsTheCallersSoftwareVersion) {
    const std::string path = kBase + "/p1/suite/category";
    Service().Script("POST", path, ScriptedAnswer::Text(200, kCategoriesAnswer));
    // Differs from the version passed to the call, so the body would reveal an operation that took
    // the network library's version instead of its argument. The argument is also sent in full,
    // not cut to 3.1.
    ZelNetworkControl::SetAppVersion(L"9.9.9.9");
    ErrorCode err;
    std::vector<Category> categories;

    ASSERT_TRUE(
        ZelWebService::GetCategoryTree(err, L"p1", {L"A", L"B"}, L"柱", L"3.1.0.7", categories));

    const auto request = OnlyRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, path);
    EXPECT_EQ(test::BodyJson(request),
              JsonOf(R"({"categoryCodes":["A","B"],"keyword":"柱","softwareVersion":"3.1.0.7"})"));
    ExpectTheTwoCategories(categories);
}

TEST_F(ComponentOpsTest, RenewableCategoriesSendTheHeldComponents) {
    const std::string path = kBase + "/p1/renewable/suites/categories";
    Service().Script("POST", path, ScriptedAnswer::Json(200, kCategoriesAnswer));
    ErrorCode err;
    std::vector<Category> categories;

    // The major of -1 is sent as it is in this body, whereas SearchComponentsCanBeUpdated drops it
    // from its query.
    ASSERT_TRUE(
        ZelWebService::GetCategoryTreeCanBeUpdated(err, L"p1", -1, {Info(77, 3)}, L"", categories));

    EXPECT_EQ(test::BodyJson(OnlyRequest()), JsonOf(R"({"keyword":"","major":-1,
                         "projectComponentRequestBeans":[{"id":77,"version":3}]})"));
    ExpectTheTwoCategories(categories);
}

TEST_F(ComponentOpsTest, CategoryTreeNeedsAnArray) {
    const std::string path = kBase + "/p1/suite/category";
    const std::string body = R"({"data":{"id":1}})";
    Service().Script("POST", path, ScriptedAnswer::Json(200, body));
    ErrorCode err;
    // One default entry is present beforehand, so the size check after the failure would catch
    // both an added entry and a cleared list.
    std::vector<Category> categories(1);

    EXPECT_FALSE(ZelWebService::GetCategoryTree(err, L"p1", {}, L"", L"", categories));

    EXPECT_EQ(test::ErrorLines(),
              (std::vector<std::wstring>{NotNormalLine(L"GetCategoryTree", body),
                                         CodeLine(L"GetCategoryTree", 200)}));
    EXPECT_EQ(categories.size(), 1u);
}

// ===== GetDetailInfoOfComponent ===============================================================

const std::string kDetailPath = kBase + "/p1/suite/s1/3/info";

TEST_F(ComponentOpsTest, DetailIsWrittenIntoTheCallersComponent) {
    // The first entry has an empty size. It is skipped with one log line, the entry for "64" is
    // kept, and the call still succeeds.
    Service().Script("GET", kDetailPath, ScriptedAnswer::Text(200, R"({"data":{"id":"s1",
        "thumbnailSizes":[{"size":"","thumbnails":["e.png"]},
                          {"size":"64","thumbnails":["a.png","b.png"]}]}})"));
    ErrorCode err;
    Component component = Held();

    ASSERT_TRUE(ZelWebService::GetDetailInfoOfComponent(err, L"p1", L"s1", L"3", component));

    const auto request = OnlyRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, kDetailPath);
    // Starts from the held component and changes what the operation touches. Members absent from
    // the answer are reset to empty text or -1, while thumbnail, familyTypeNames and updateStatus
    // keep the caller's values.
    Component expected = Held();
    expected.id = L"s1";
    expected.publicComponentId = L"";
    expected.name = L"";
    expected.categoryCode = L"";
    expected.status = L"";
    expected.version = -1;
    expected.source = -1;
    expected.categoryId = -1;
    // The map is replaced and not merged: the held entry for "32" is gone.
    expected.thumbnailSizes = {{L"64", {L"a.png", L"b.png"}}};
    EXPECT_EQ(Fields(component), Fields(expected));
    EXPECT_EQ(test::ErrorLines(),
              std::vector<std::wstring>{L"[ZELSDK]size is empty, maybe response json not normal."});
}

TEST_F(ComponentOpsTest, DetailSkipsNonStringNamesInsteadOfFailingHalfWay) {
    // The number 600 and the object among the thumbnails are not strings. Each is dropped on its
    // own and the neighbours are kept, so the component is not left partly written, and nothing is
    // logged.
    Service().Script("GET", kDetailPath, ScriptedAnswer::Json(200, R"({"data":{"id":"s1",
        "name":"柱","familyTypeNames":["600x600",600,"400x400"],
        "thumbnailSizes":[{"size":"64","thumbnails":["a.png",{"url":"x"}]}]}})"));
    ErrorCode err;
    Component component = Held();

    ASSERT_TRUE(ZelWebService::GetDetailInfoOfComponent(err, L"p1", L"s1", L"3", component));

    EXPECT_EQ(component.name, L"柱");
    EXPECT_EQ(component.familyTypeNames, (std::vector<std::wstring>{L"600x600", L"400x400"}));
    EXPECT_EQ(component.thumbnailSizes,
              (std::map<std::wstring, std::vector<std::wstring>>{{L"64", {L"a.png"}}}));
    EXPECT_TRUE(test::ErrorLines().empty());
}

TEST_F(ComponentOpsTest, DetailNeedsAnObject) {
    // An array is refused even though its one element would be a usable object.
    const std::string body = R"({"data":[{"id":"s1"}]})";
    Service().Script("GET", kDetailPath, ScriptedAnswer::Json(200, body));
    ErrorCode err;
    Component component = Held();

    EXPECT_FALSE(ZelWebService::GetDetailInfoOfComponent(err, L"p1", L"s1", L"3", component));

    EXPECT_EQ(Fields(component), Fields(Held()));
    EXPECT_EQ(test::ErrorLines(),
              (std::vector<std::wstring>{NotNormalLine(L"GetDetailInfoOfComponent", body),
                                         CodeLine(L"GetDetailInfoOfComponent", 200)}));
    // As with the searches, a wrong shape shows in the result and the log but not in err.
    EXPECT_FALSE(err.HasError());
}

TEST_F(ComponentOpsTest, IdentifiersCannotChangeTheEndpoint) {
    // The prefix "/" matches wherever the request goes, so a wrongly built path shows up in the
    // target check instead of as an unanswered request.
    Service().ScriptPrefix("GET", "/", ScriptedAnswer::Json(200, R"({"data":{}})"));
    ErrorCode err;
    Component component;

    ASSERT_TRUE(
        ZelWebService::GetDetailInfoOfComponent(err, L"p1", L"../../x?y=1#", L"3", component));

    // The identifier stays one path segment: the slashes become %2F, ? becomes %3F, = becomes %3D
    // and # becomes %23. Unescaped, they would move the path upwards or begin a query.
    EXPECT_EQ(OnlyRequest().target, kBase + "/p1/suite/..%2F..%2Fx%3Fy%3D1%23/3/info");
}

// ===== Argument checks ========================================================================

struct ArgumentCase {
    const char* label;
    // Runs one operation with its own outputs, so operations with different signatures fit into
    // one table.
    std::function<bool(ErrorCode&)> call;
    // Expected twice: as the message held in err and, with the tag in front, as the log line.
    std::wstring message;
};

class ArgumentCheckTest : public ComponentOpsTest,
                          public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(ArgumentCheckTest, AssignsFailedLogsOnceAndSendsNothing) {
    // An answer is ready for whatever might be sent, so a request made despite the bad argument
    // would be counted below.
    Service().ScriptPrefix("*", "/", ScriptedAnswer::Json(200, R"({"data":{}})"));
    ErrorCode err;

    EXPECT_FALSE(GetParam().call(err));

    EXPECT_EQ(err.GetValue(), ErrorValue::FAILED);
    // The category is a GenericError, which the retry wrapper does not retry, so a bad argument is
    // reported after one call.
    EXPECT_TRUE(test::HeldCategory<GenericError>(err));
    EXPECT_EQ(err.GetErrorMessage(), GetParam().message);
    EXPECT_EQ(test::ErrorLines(), std::vector<std::wstring>{L"[ZELSDK]" + GetParam().message});
    EXPECT_EQ(Service().RequestCount(), 0u);
}

// Makes one case from three arguments, one of which the caller leaves empty. The lambda copies the
// texts because it runs long after this function has returned.
ArgumentCase Cutlines(const char* label, std::wstring p, std::wstring s, std::wstring v) {
    return {label,
            [=](ErrorCode& err) {
                std::vector<Cutline> cutlines;
                return ZelWebService::GetCutlineOfComponent(err, p, s, v, cutlines);
            },
            L"GetCutlineOfComponent：参数输入有误!"};
}

// Each case spoils a single argument and keeps the others filled, so the refusal can be traced to
// that argument. An operation that gains a required argument needs a further case here.
INSTANTIATE_TEST_SUITE_P(
    Operations, ArgumentCheckTest,
    ::testing::Values(
        Cutlines("CutlineProject", L"", L"s", L"1"), Cutlines("CutlineSuite", L"p", L"", L"1"),
        Cutlines("CutlineVersion", L"p", L"s", L""),
        ArgumentCase{"ChangedProject",
                     [](ErrorCode& err) {
                         std::vector<Component> c;
                         return ZelWebService::GetComponentsChanged(err, L"", L"1", 0, c);
                     },
                     L"GetComponentsChanged：参数输入有误!"},
        ArgumentCase{"ChangedMajorMinusOne",
                     [](ErrorCode& err) {
                         std::vector<Component> c;
                         // The major is text here, and "-1" is refused although it is not empty.
                         return ZelWebService::GetComponentsChanged(err, L"p", L"-1", 0, c);
                     },
                     L"GetComponentsChanged：参数输入有误!"},
        ArgumentCase{"DownloadUrlVersion",
                     [](ErrorCode& err) {
                         std::wstring url = L"held";
                         return ZelWebService::GetDownloadUrlOfComponent(err, L"p", L"s", L"", url);
                     },
                     L"GetDownloadUrlOfComponent：参数输入有误!"},
        ArgumentCase{"AllFamilyTypesSuite",
                     [](ErrorCode& err) {
                         std::wstring info;
                         return ZelWebService::GetAllFamilyTypeInfosOfComponent(err, L"p", L"",
                                                                                L"1", info);
                     },
                     L"GetAllFamilyTypeInfosOfComponent：参数输入有误!"},
        ArgumentCase{"FamilyTypeName",
                     [](ErrorCode& err) {
                         std::wstring info;
                         return ZelWebService::GetFamilyTypeInfoOfComponent(err, L"p", L"s", L"1",
                                                                            L"", info);
                     },
                     L"GetFamilyTypeInfoOfComponent：参数输入有误!"},
        ArgumentCase{"XmlProject",
                     [](ErrorCode& err) {
                         std::wstring xml;
                         return ZelWebService::GetXmlInfoOfComponent(err, L"", L"s", L"1", xml);
                     },
                     L"GetXmlInfoOfComponent：参数输入有误!"},
        ArgumentCase{"ExistId",
                     [](ErrorCode& err) {
                         bool exist = true;
                         return ZelWebService::IsComponentExist(err, L"p", L"", exist);
                     },
                     L"IsComponentExist：参数输入有误!"},
        ArgumentCase{"UploadBody",
                     [](ErrorCode& err) {
                         Component c;
                         return ZelWebService::UploadComponent(err, L"p", L"", c);
                     },
                     L"UploadComponent：参数输入有误!"},
        ArgumentCase{"UploadProject",
                     [](ErrorCode& err) {
                         Component c;
                         return ZelWebService::UploadComponent(err, L"", L"{}", c);
                     },
                     L"UploadComponent：参数输入有误!"},
        ArgumentCase{"UpgradeSuite",
                     [](ErrorCode& err) {
                         Component c;
                         return ZelWebService::UpgradeComponent(err, L"p", L"", L"{}", c);
                     },
                     L"UpgradeComponent：参数输入有误!"},
        ArgumentCase{"DeleteSuite",
                     [](ErrorCode& err) {
                         bool deleted = false;
                         return ZelWebService::DeleteComponent(err, L"p", L"", deleted);
                     },
                     L"DeleteComponent：参数输入有误!"}),
    [](const ::testing::TestParamInfo<ArgumentCase>& info) { return info.param.label; });

// ===== GetCutlineOfComponent ==================================================================

TEST_F(ComponentOpsTest, CutlinesAreAppendedWithTheirIdsCutTowardZero) {
    const std::string path = kBase + "/p1/suite/s1/placeholder";
    // The ids test the number range: 3.9 is cut to 3, and 1099511627776 is 2^40, which would not
    // fit into 32 bits.
    Service().Script("GET", path, ScriptedAnswer::Text(200, R"({"data":[
        {"id":3.9,"name":"洞口","thumbnail":"h.png","placeholderType":"OPENING"},
        {"id":1099511627776},{"name":"no id"}]})"));
    ErrorCode err;
    // An entry with id 99 is present first and must remain at the front, which proves appending.
    std::vector<Cutline> cutlines(1);
    cutlines[0].id = 99;

    // The space in the version shows that the query value is encoded: "2 0" goes out as 2%200.
    ASSERT_TRUE(ZelWebService::GetCutlineOfComponent(err, L"p1", L"s1", L"2 0", cutlines));

    EXPECT_EQ(OnlyRequest().target, path + "?version=2%200");
    ASSERT_EQ(cutlines.size(), 4u);
    EXPECT_EQ(cutlines[0].id, 99);
    EXPECT_EQ(cutlines[1].id, 3);
    EXPECT_EQ(cutlines[1].name, L"洞口");
    EXPECT_EQ(cutlines[1].thumbnail, L"h.png");
    EXPECT_EQ(cutlines[1].placeholderType, L"OPENING");
    EXPECT_EQ(cutlines[2].id, int64_t{1} << 40);
    // A cutline without an id gets 0, whereas a category without a usable one gets -1.
    EXPECT_EQ(cutlines[3].id, 0);
    EXPECT_EQ(cutlines[3].name, L"no id");
}

// ===== GetDownloadUrlOfComponent, GetFamilyFileUrl =============================================

const std::string kVersionPath = kBase + "/p1/suite/s1/3";

TEST_F(ComponentOpsTest, DownloadUrlIsTheStringData) {
    Service().Script("GET", kVersionPath,
                     ScriptedAnswer::Text(200, R"({"data":"https://files.example/s1.rfa"})"));
    ErrorCode err;
    // The old value must be replaced completely by the string under data.
    std::wstring url = L"held";

    ASSERT_TRUE(ZelWebService::GetDownloadUrlOfComponent(err, L"p1", L"s1", L"3", url));

    EXPECT_EQ(OnlyRequest().method, "GET");
    EXPECT_EQ(url, L"https://files.example/s1.rfa");
}

TEST_F(ComponentOpsTest, DownloadUrlNotNormalKeepsSignaturesOutOfTheLog) {
    // Data is an object here and not a string, so the answer is refused and its body is logged.
    // That is the case in which a signed address could end up in the log.
    const std::string body =
        R"({"data":{"url":"https://files.example/s1.rfa?sig=SECRET-SIGNATURE&se=2030"}})";
    Service().Script("GET", kVersionPath, ScriptedAnswer::Json(200, body));
    ErrorCode err;
    std::wstring url = L"held";

    EXPECT_FALSE(ZelWebService::GetDownloadUrlOfComponent(err, L"p1", L"s1", L"3", url));

    EXPECT_EQ(url, L"held");
    const auto lines = test::ErrorLines();
    // A fatal check, since the lines below read both entries by index.
    ASSERT_EQ(lines.size(), 2u);
    // Compares the fixed start of the line alone; what follows is the masked body, examined
    // separately.
    EXPECT_EQ(lines[0].rfind(L"[ZELSDK]ZelWebService::GetDownloadUrlOfComponent - response is "
                             L"not normal: ",
                             0),
              0u);
    // The host and the query names stay readable while the values shrink to their lengths:
    // "s1.rfa" gives 6, the signature 16 and "2030" gives 4.
    EXPECT_NE(lines[0].find(L"https://files.example/<6 chars>?sig=<16 chars>&se=<4 chars>"),
              std::wstring::npos);
    // Searches the whole captured log, not just the two error lines, so a copy written at another
    // level would be found too.
    EXPECT_FALSE(test::AnyLogLineHolds(L"SECRET-SIGNATURE"));
    EXPECT_EQ(lines[1], CodeLine(L"GetDownloadUrlOfComponent", 200));
}

TEST_F(ComponentOpsTest, FamilyFileUrlUsesTheDownloadEndpoint) {
    Service().Script("GET", kVersionPath,
                     ScriptedAnswer::Text(200, R"({"code":10000,"data":"https://f/族.rfa"})"));
    ErrorCode err;

    // Returns the address itself instead of filling an output, so an empty text is how it signals
    // failure. It sends the same request as GetDownloadUrlOfComponent.
    EXPECT_EQ(ZelWebService::GetFamilyFileUrl(err, L"p1", L"s1", L"3"), L"https://f/族.rfa");

    EXPECT_EQ(OnlyRequest().target, kVersionPath);
    EXPECT_FALSE(err.HasError());
}

struct FamilyUrlCase {
    const char* label;
    ScriptedAnswer answer;
    // The whole expected line. It lacks the [ZELSDK] tag that the other operations put in front,
    // so CodeLine cannot build it.
    std::wstring line;
};

class FamilyFileUrlFailureTest : public ComponentOpsTest,
                                 public ::testing::WithParamInterface<FamilyUrlCase> {};

// A body that is not JSON is caught inside this operation and logged as a parse error.
// SearchComponents lets the same kind of body end in an exception.
TEST_P(FamilyFileUrlFailureTest, GivesEmptyTextAndOneUntaggedLine) {
    Service().Script("GET", kVersionPath, GetParam().answer);
    ErrorCode err;

    EXPECT_EQ(ZelWebService::GetFamilyFileUrl(err, L"p1", L"s1", L"3"), L"");

    EXPECT_EQ(test::ErrorLines(), std::vector<std::wstring>{GetParam().line});
}

// Absent data and data that is not text share one message. The status case shows that a usable
// body does not help once the status is 404.
INSTANTIATE_TEST_SUITE_P(
    Answers, FamilyFileUrlFailureTest,
    ::testing::Values(
        FamilyUrlCase{"NotJson", ScriptedAnswer::Text(200, "<html>"),
                      L"ZelWebService::GetFamilyFileUrl, response parse error."},
        FamilyUrlCase{"EmptyBody", ScriptedAnswer::Text(200, ""),
                      L"ZelWebService::GetFamilyFileUrl, response parse error."},
        FamilyUrlCase{"NoData", ScriptedAnswer::Json(200, R"({"url":"x"})"),
                      L"ZelWebService::GetFamilyFileUrl, response does not have data field."},
        FamilyUrlCase{"DataNotText", ScriptedAnswer::Json(200, R"({"data":{"url":"x"}})"),
                      L"ZelWebService::GetFamilyFileUrl, response does not have data field."},
        FamilyUrlCase{"Status", ScriptedAnswer::Json(404, R"({"data":"x"})"),
                      L"ZelWebService::GetFamilyFileUrl - code:404"}),
    [](const ::testing::TestParamInfo<FamilyUrlCase>& info) { return info.param.label; });

TEST_F(ComponentOpsTest, FamilyFileUrlArgumentCheckLogsNothing) {
    ErrorCode err;

    // The version is the empty argument. Unlike the operations in the argument table, this one
    // sets err without writing a log line.
    EXPECT_EQ(ZelWebService::GetFamilyFileUrl(err, L"p1", L"f1", L""), L"");

    EXPECT_EQ(err.GetValue(), ErrorValue::FAILED);
    EXPECT_TRUE(test::HeldCategory<GenericError>(err));
    EXPECT_EQ(err.GetErrorMessage(), L"projectId or familyId or familyVersion is empty");
    EXPECT_TRUE(test::ErrorLines().empty());
    EXPECT_EQ(Service().RequestCount(), 0u);
}

// ===== Family types, XML, existence ===========================================================

TEST_F(ComponentOpsTest, FamilyTypeInfosAreTheDataObjectAsText) {
    // The two endpoints place the version differently: as a query member for all types, and as a
    // path segment for a single type, where the query carries the encoded name.
    const std::string all = kBase + "/p1/suite/s1/family_types";
    const std::string one = kBase + "/p1/suite/s1/3/family/info";
    Service().Script("GET", all, ScriptedAnswer::Text(200, R"({"data":{"types":["a","b"]}})"));
    Service().Script("GET", one, ScriptedAnswer::Text(200, R"({"data":{"name":"600x600"}})"));
    ErrorCode err;
    std::wstring allInfo;
    std::wstring oneInfo;

    ASSERT_TRUE(ZelWebService::GetAllFamilyTypeInfosOfComponent(err, L"p1", L"s1", L"3", allInfo));
    ASSERT_TRUE(
        ZelWebService::GetFamilyTypeInfoOfComponent(err, L"p1", L"s1", L"3", L"梁 A", oneInfo));

    const auto requests = Service().Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, all + "?version=3");
    EXPECT_EQ(requests[1].target, one + "?name=%E6%A2%81%20A");
    // The returned text is parsed before comparing, so the test does not depend on how the object
    // was spaced when it was written out.
    EXPECT_EQ(JsonOf(utils::toString(allInfo)), JsonOf(R"({"types":["a","b"]})"));
    EXPECT_EQ(JsonOf(utils::toString(oneInfo)), JsonOf(R"({"name":"600x600"})"));
}

TEST_F(ComponentOpsTest, FamilyTypeInfoNeedsAnObject) {
    // Data is text instead of an object. Its seven characters appear in the log as <7 chars>.
    const std::string body = R"({"data":"600x600"})";
    Service().Script("GET", kBase + "/p1/suite/s1/3/family/info", ScriptedAnswer::Json(200, body));
    ErrorCode err;
    std::wstring info = L"held";

    EXPECT_FALSE(ZelWebService::GetFamilyTypeInfoOfComponent(err, L"p1", L"s1", L"3", L"n", info));

    EXPECT_EQ(info, L"held");
    EXPECT_EQ(test::ErrorLines(),
              (std::vector<std::wstring>{
                  NotNormalLine(L"GetFamilyTypeInfoOfComponent", R"({"data":"<7 chars>"})"),
                  CodeLine(L"GetFamilyTypeInfoOfComponent", 200)}));
}

TEST_F(ComponentOpsTest, XmlIsTheWholeBodyWhateverItsType) {
    const std::string path = kBase + "/p1/suite/s1/detail/xml";
    // Three answers for the three calls below: XML with its own content type, an empty body and a
    // refusal.
    Service().Script(
        "GET", path,
        {ScriptedAnswer::Text(200, "<族 name=\"梁\"/>").WithContentType("application/xml"),
         ScriptedAnswer::Empty(200), ScriptedAnswer::Text(404, "<missing/>")});
    ErrorCode err;
    std::wstring xml = L"held";

    ASSERT_TRUE(ZelWebService::GetXmlInfoOfComponent(err, L"p1", L"s1", L"3", xml));
    EXPECT_EQ(xml, L"<族 name=\"梁\"/>");
    EXPECT_EQ(Service().LastRequest()->target, path + "?version=3");

    // An empty body with status 200 is a success and replaces the earlier text, so callers may
    // receive an empty document.
    ASSERT_TRUE(ZelWebService::GetXmlInfoOfComponent(err, L"p1", L"s1", L"3", xml));
    EXPECT_EQ(xml, L"");

    // Set again so that the 404 can be seen to leave the output alone and not merely empty.
    xml = L"held";
    EXPECT_FALSE(ZelWebService::GetXmlInfoOfComponent(err, L"p1", L"s1", L"3", xml));
    EXPECT_EQ(xml, L"held");
    EXPECT_EQ(test::ErrorLines(),
              std::vector<std::wstring>{CodeLine(L"GetXmlInfoOfComponent", 404)});
}

TEST_F(ComponentOpsTest, ExistenceIsTheBooleanExist) {
    const std::string path = kBase + "/p1/subject/suite/c1/exist";
    // The second answer has the text "false" instead of a boolean. It is refused as not normal and
    // not converted.
    Service().Script("GET", path,
                     {ScriptedAnswer::Text(200, R"({"data":{"exist":false}})"),
                      ScriptedAnswer::Json(200, R"({"data":{"exist":"false"}})")});
    ErrorCode err;
    bool exist = true;

    ASSERT_TRUE(ZelWebService::IsComponentExist(err, L"p1", L"c1", exist));
    EXPECT_FALSE(exist);

    // Back to true, the opposite of the answer's text, so a conversion of "false" would be
    // noticed.
    exist = true;
    EXPECT_FALSE(ZelWebService::IsComponentExist(err, L"p1", L"c1", exist));
    EXPECT_TRUE(exist);
    EXPECT_EQ(test::ErrorLines(),
              (std::vector<std::wstring>{
                  NotNormalLine(L"IsComponentExist", R"({"data":{"exist":"<5 chars>"}})"),
                  CodeLine(L"IsComponentExist", 200)}));
}

// ===== Upload, upgrade, deletion ==============================================================

const std::string kUploadPath = "/structure/structural/v2/project/p1/suite/upload";

TEST_F(ComponentOpsTest, UploadSendsTheCallersTextAndWritesTheAnswer) {
    Service().Script("POST", kUploadPath,
                     ScriptedAnswer::Text(200, R"({"data":{"id":"c9","version":1}})"));
    // The double space after the comma would vanish if the text were parsed and written again. The
    // request must carry the caller's text unchanged, as UTF-8.
    const std::wstring text = L"{\"name\":\"矩形柱\",  \"files\":[1,2]}";
    ErrorCode err;
    Component component = Held();

    ASSERT_TRUE(ZelWebService::UploadComponent(err, L"p1", text, component));

    const auto request = OnlyRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, utils::toString(text));
    // Members absent from the answer are emptied, thumbnail and status included. The source,
    // category id, family types, thumbnail sizes and update status stay as the caller had them.
    Component expected = Held();
    expected.id = L"c9";
    expected.version = 1;
    expected.publicComponentId = L"";
    expected.categoryCode = L"";
    expected.name = L"";
    expected.thumbnail = L"";
    expected.status = L"";
    EXPECT_EQ(Fields(component), Fields(expected));
}

TEST_F(ComponentOpsTest, UpgradeUsesPutAndKeepsThumbnailAndStatus) {
    const std::string path = kBase + "/p1/suite/s1/upgrade";
    // The answer offers a thumbnail and a status of "x", and the upgrade ignores both. That is the
    // difference from the upload, which takes them over.
    Service().Script("PUT", path, ScriptedAnswer::Text(200, R"({"data":{"id":"s1","name":"新柱",
                         "publicComponentId":"pub","categoryCode":"A01","thumbnail":"x",
                         "status":"x"}})"));
    ErrorCode err;
    Component component = Held();

    ASSERT_TRUE(ZelWebService::UpgradeComponent(err, L"p1", L"s1", L"{\"v\":2}", component));

    const auto request = OnlyRequest();
    EXPECT_EQ(request.method, "PUT");
    EXPECT_EQ(request.body, "{\"v\":2}");
    Component expected = Held();
    expected.id = L"s1";
    expected.name = L"新柱";
    expected.publicComponentId = L"pub";
    expected.categoryCode = L"A01";
    // The answer has no version, so the held 41 is replaced by -1 and not kept.
    expected.version = -1;
    EXPECT_EQ(Fields(component), Fields(expected));
}

TEST_F(ComponentOpsTest, UploadNeedsAnObjectAndLeavesTheComponent) {
    const std::string body = R"({"data":null})";
    Service().Script("POST", kUploadPath, ScriptedAnswer::Json(200, body));
    ErrorCode err;
    Component component = Held();

    // The text "{}" is not empty and so passes the argument check; the failure comes from the null
    // in the answer.
    EXPECT_FALSE(ZelWebService::UploadComponent(err, L"p1", L"{}", component));

    EXPECT_EQ(Fields(component), Fields(Held()));
    EXPECT_EQ(test::ErrorLines(),
              (std::vector<std::wstring>{NotNormalLine(L"UploadComponent", body),
                                         CodeLine(L"UploadComponent", 200)}));
}

TEST_F(ComponentOpsTest, DeleteIsAGetReadingTheBooleanData) {
    const std::string path = kBase + "/p1/suite/s1";
    // The second answer has the text "true" where a boolean is needed, so the call fails instead
    // of reporting a deletion.
    Service().Script("GET", path,
                     {ScriptedAnswer::Text(200, R"({"data":true})"),
                      ScriptedAnswer::Json(200, R"({"data":"true"})")});
    ErrorCode err;
    bool deleted = false;

    ASSERT_TRUE(ZelWebService::DeleteComponent(err, L"p1", L"s1", deleted));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(Service().LastRequest()->method, "GET");
    EXPECT_EQ(Service().LastRequest()->target, path);

    // Reset to false so that a converted "true" would show.
    deleted = false;
    EXPECT_FALSE(ZelWebService::DeleteComponent(err, L"p1", L"s1", deleted));
    EXPECT_FALSE(deleted);
    EXPECT_EQ(test::ErrorLines(), (std::vector<std::wstring>{
                                      NotNormalLine(L"DeleteComponent", R"({"data":"<4 chars>"})"),
                                      CodeLine(L"DeleteComponent", 200)}));
}

// ===== AddComponentsWithIds ===================================================================

const std::string kLocalPath = kBase + "/p1/suite/local";

struct LocalIdsCase {
    const char* label;
    std::wstring appVersion;
    // The pairs go out the other way round: the entry k with value v is sent as "v":"k".
    std::map<std::wstring, std::wstring> ids;
    std::string body;  // exact text: members in insertion order
};

class AddComponentsBodyTest : public ComponentOpsTest,
                              public ::testing::WithParamInterface<LocalIdsCase> {};

TEST_P(AddComponentsBodyTest, SendsTheVersionAndTheIdsInKeyOrder) {
    Service().Script("POST", kLocalPath, ScriptedAnswer::Json(200, R"({"code":"success"})"));
    // The version is taken from the network library and not from an argument, so it has to be set
    // before the call. Just its first two parts are sent.
    ASSERT_TRUE(ZelNetworkControl::SetAppVersion(GetParam().appVersion));
    ErrorCode err;

    ASSERT_TRUE(ZelWebService::AddComponentsWithIds(err, GetParam().ids, L"p1"));

    const auto request = OnlyRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, kLocalPath);
    // Compares the raw text and not parsed JSON, so softwareVersion must come first and the
    // spacing must match too.
    EXPECT_EQ(request.body, GetParam().body);
    EXPECT_TRUE(test::ErrorLines().empty());
}

// In the last case p2 is listed before p1, but std::map sorts by key, so p1's entry is sent first.
// The version 12.0.5 is shortened to 12.0, and an empty map is sent as an empty object.
INSTANTIATE_TEST_SUITE_P(
    Bodies, AddComponentsBodyTest,
    ::testing::Values(
        LocalIdsCase{
            "OneEntry",
            L"3.1.0.7",
            {{L"k", L"v"}},
            R"({"softwareVersion":"3.1","publicComponentIdToProjectComponentIdMap":{"v":"k"}})"},
        LocalIdsCase{"Empty",
                     L"3.1",
                     {},
                     R"({"softwareVersion":"3.1","publicComponentIdToProjectComponentIdMap":{}})"},
        LocalIdsCase{"KeyOrder",
                     L"12.0.5",
                     {{L"p2", L"局部2"}, {L"p1", L"局部1"}},
                     R"({"softwareVersion":"12.0","publicComponentIdToProjectComponentIdMap":)"
                     R"({"局部1":"p1","局部2":"p2"}})"}),
    [](const ::testing::TestParamInfo<LocalIdsCase>& info) { return info.param.label; });

struct LocalAnswerCase {
    const char* label;
    ScriptedAnswer answer;
    // The status expected in the log line. It is 200 for an answer that arrived properly but lacks
    // the success mark.
    int status;
};

class AddComponentsAnswerTest : public ComponentOpsTest,
                                public ::testing::WithParamInterface<LocalAnswerCase> {};

TEST_P(AddComponentsAnswerTest, FailsWithTheStatusLineOnly) {
    Service().Script("POST", kLocalPath, GetParam().answer);
    ErrorCode err;

    EXPECT_FALSE(ZelWebService::AddComponentsWithIds(err, {{L"k", L"v"}}, L"p1"));

    // A wrong answer is not shown in the log here, and the line names Project and not
    // ZelWebService, so neither of the two line helpers fits.
    EXPECT_EQ(test::ErrorLines(),
              std::vector<std::wstring>{L"[ZELSDK]Project::AddComponentsWithIds - code:" +
                                        std::to_wstring(GetParam().status)});
}

// Success needs the text "success" under code together with a good status. The integer 10000 is
// not accepted as the mark, and a 500 fails although its body has it.
INSTANTIATE_TEST_SUITE_P(
    Answers, AddComponentsAnswerTest,
    ::testing::Values(
        LocalAnswerCase{"IntegerMark", ScriptedAnswer::Json(200, R"({"code":10000})"), 200},
        LocalAnswerCase{"OtherText", ScriptedAnswer::Json(200, R"({"code":"failure"})"), 200},
        LocalAnswerCase{"NoCode", ScriptedAnswer::Json(200, R"({"data":"success"})"), 200},
        LocalAnswerCase{"EmptyBody", ScriptedAnswer::Empty(200).WithContentType("application/json"),
                        200},
        LocalAnswerCase{"Status", ScriptedAnswer::Json(500, R"({"code":"success"})"), 500}),
    [](const ::testing::TestParamInfo<LocalAnswerCase>& info) { return info.param.label; });

TEST_F(ComponentOpsTest, AddComponentsTestsTheContentType) {
    Service().Script("POST", kLocalPath, ScriptedAnswer::Text(200, R"({"code":"success"})"));
    ErrorCode err;

    // The body is valid, but it is served as text and this operation insists on a JSON content
    // type. Called without the retry wrapper, it lets the exception reach the caller.
    EXPECT_THROW(ZelWebService::AddComponentsWithIds(err, {}, L"p1"), web::http::http_exception);
}

struct SoftwareVersionCase {
    std::wstring appVersion;
    std::wstring softwareVersion;
};

// Uses plain gtest parameters, because the function works on its text argument and needs no
// service.
class SoftwareVersionTest : public ::testing::TestWithParam<SoftwareVersionCase> {};

TEST_P(SoftwareVersionTest, TakesTheFirstTwoPartsOrTheWholeText) {
    EXPECT_EQ(ZelWebService::SoftwareVersionOf(GetParam().appVersion), GetParam().softwareVersion);
}

// Parts are split at the dots and not by length, so 2024.10.1 gives 2024.10. A text with fewer
// than two dots comes back whole, which covers "3.", "3", the empty text and text without digits.
INSTANTIATE_TEST_SUITE_P(
    Versions, SoftwareVersionTest,
    ::testing::Values(SoftwareVersionCase{L"3.1.0.7", L"3.1"}, SoftwareVersionCase{L"3.1", L"3.1"},
                      SoftwareVersionCase{L"2024.10.1", L"2024.10"},
                      SoftwareVersionCase{L"3.", L"3."}, SoftwareVersionCase{L"3", L"3"},
                      SoftwareVersionCase{L"", L""}, SoftwareVersionCase{L"版本", L"版本"}));

}  // namespace
}  // namespace zel
