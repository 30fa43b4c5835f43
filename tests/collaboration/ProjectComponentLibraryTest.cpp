// The component library facade against the scripted service: the specialty table, what each
// static hands its operation (versions and specialties as the service wants them), the frame
// and the retry wrapper around every call.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "ErrorValue.h"
#include "IProjectComponentLibrary.h"
#include "OperationTestSupport.h"
#include "RecordBuilders.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/Control.h"
#include "collaboration/SpecialtyMajorCodes.h"

namespace zel {
namespace {

using Library = IProjectComponentLibrary;
using test::BodyJson;
using test::ErrorLines;
using test::ExpectGenericFailure;
using test::ExpectRefusedLocally;
using test::Info;
using test::JsonOf;
using test::Refusal;
using test::RefusedCase;
using test::ScriptedAnswer;

// The upload test spells out its own path, because that one runs through /v2/ and does not start
// with this prefix.
const std::string kBase = "/structure/structural/project";

// Pastes the fragment unescaped into the reply envelope, so it must already be valid JSON. A
// string value needs its own quotes: R"("u")" gives {"code":10000,"data":"u"}.
std::string Data(const std::string& data) {
    return R"({"code":10000,"data":)" + data + "}";
}

// The cast lets tests pass plain numbers, including ones the table has no entry for, such as 7 or
// -2.
SpecialtyType Specialty(int value) {
    return static_cast<SpecialtyType>(value);
}

// Tests that need more than one attempt raise the limit themselves with SetRetryLimitation.
class ComponentLibraryTest : public test::SingleAttemptFixture {};

// ----- Specialty table -----------------------------------------------------------------------

TEST(SpecialtyMajorCodes, FourEntriesAndZeroForTheRest) {
    // decltype on the bare name keeps the const, so dropping it from the table stops the build
    // here. On a const map operator[] does not compile, which rules out a lookup that inserts the
    // missing key.
    static_assert(std::is_const_v<decltype(SpecialtyMajorCodes)>,
                  "lookups from several threads must not be able to change the table");
    // Comparing the whole map catches what the lookups below cannot: an extra entry {4, 0} would
    // still give MajorCodeOf(4) == 0 but would fail here.
    const std::map<SpecialtyType, int> expected = {
        {Specialty(0), -1}, {Specialty(1), 1}, {Specialty(2), 0}, {Specialty(3), 2}};
    EXPECT_EQ(SpecialtyMajorCodes, expected);
    // Specialty 2 has an entry of 0 while 4, 5 and -1 have none, yet all four read as 0. A caller
    // cannot tell the two situations apart from the result.
    const std::pair<int, int> cases[] = {{0, -1}, {1, 1}, {2, 0}, {3, 2}, {4, 0}, {5, 0}, {-1, 0}};
    for (const auto& [specialty, major] : cases) {
        EXPECT_EQ(MajorCodeOf(Specialty(specialty)), major) << specialty;
    }
}

TEST(SpecialtyMajorCodes, LookupsFromManyThreadsLeaveTheTableAsItWas) {
    // Major codes of the specialties 0 to 8: only 0 to 3 have entries.
    const int expected[] = {-1, 1, 0, 2, 0, 0, 0, 0, 0};
    // One slot per thread, sized before any thread starts and not resized later, so the threads
    // write to separate ints and need no lock.
    std::vector<int> mismatches(8, 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < mismatches.size(); ++t) {
        // The index is captured by value because the loop changes t while the thread runs. The
        // rest is captured by reference, which holds because the threads are joined before those
        // locals go away.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                // != binds tighter than +=, so each wrong lookup adds 1 and each right one adds 0.
                mismatches[t] += MajorCodeOf(Specialty(i % 9)) != expected[i % 9];
            }
        });
    }
    // The counters may be read only after the joins, and destroying a thread that is still
    // joinable would end the process.
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches, std::vector<int>(8, 0));
    // Five of the nine looked-up specialties have no entry. A lookup that inserted them would
    // leave nine entries here instead of four.
    EXPECT_EQ(SpecialtyMajorCodes.size(), 4u);
}

// ----- Specialties on the wire ---------------------------------------------------------------

TEST_F(ComponentLibraryTest, CategoryCodesAskForTheSpecialtysMajorCode) {
    // The query differs from case to case, so the script matches by prefix and one answer serves
    // all seven calls.
    Service().ScriptPrefix("GET", kBase + "/p1/suite/major/categories",
                           ScriptedAnswer::Json(200, Data(R"(["A01","B02"])")));
    const std::pair<int, std::string> cases[] = {{0, "-1"}, {1, "1"}, {2, "0"}, {3, "2"},
                                                 {4, "0"},  {7, "0"}, {-2, "0"}};
    for (const auto& [specialty, major] : cases) {
        ErrorCode err;
        // The entry already in the vector must survive in first place, which shows that results
        // are appended and do not replace the caller's content.
        std::vector<std::wstring> codes = {L"held"};
        EXPECT_TRUE(Library::GetCategoryCodes(L"p1", Specialty(specialty), codes, err))
            << specialty;
        // The parameter is sent even for specialty 0, as major=-1, and for specialties without an
        // entry, as major=0.
        EXPECT_EQ(Last().target, kBase + "/p1/suite/major/categories?major=" + major);
        EXPECT_EQ(codes, (std::vector<std::wstring>{L"held", L"A01", L"B02"}));
    }
}

// Specialty 0 has major code -1, and the three operations treat it differently: the category tree
// sends it in the body, the component search leaves it out of the query, and the
// changed-components call refuses it.
TEST_F(ComponentLibraryTest, SpecialtyZeroReachesEachOperationInItsOwnForm) {
    Service().Script("POST", kBase + "/p1/renewable/suites/categories",
                     ScriptedAnswer::Json(200, Data("[]")));
    Service().Script("POST", kBase + "/p1/suites/check4update",
                     ScriptedAnswer::Json(200, Data("[]")));
    // The id is 2^53 + 1, the first whole number a double cannot hold. Passed through a double it
    // would arrive as 9007199254740992 and the body comparison would fail.
    const std::vector<ComponentInfo> held = {Info(9007199254740993, 2)};

    ErrorCode err;
    std::vector<Category> categories;
    EXPECT_TRUE(
        Library::GetCategoryTreeCanBeUpdated(L"p1", Specialty(0), held, L"kw", categories, err));
    const auto tree = BodyJson(Last());
    EXPECT_EQ(tree, JsonOf(R"({"keyword":"kw","major":-1,
        "projectComponentRequestBeans":[{"id":9007199254740993,"version":2}]})"));

    std::vector<Component> result;
    EXPECT_TRUE(
        Library::SearchComponentsCanBeUpdated(L"p1", held, L"A", L"kw", Specialty(0), result, err));
    EXPECT_EQ(Last().target, kBase + "/p1/suites/check4update?category_code=A&keyword=kw");

    // Drops the two requests made above, so that the count of 0 below speaks for the refused call
    // alone.
    Service().ClearRequests();
    std::vector<Component> changed;
    EXPECT_FALSE(Library::GetComponentsChanged(L"p1", Specialty(0), 5, changed, err));
    ExpectGenericFailure(err, ErrorValue::FAILED, L"GetComponentsChanged：参数输入有误!");
    EXPECT_EQ(Service().RequestCount(), 0u);
}

TEST_F(ComponentLibraryTest, ANumberedSpecialtyReachesEachOperation) {
    Service().Script("POST", kBase + "/p1/renewable/suites/categories",
                     ScriptedAnswer::Json(200, Data(R"([{"id":4,"name":"柱"}])")));
    Service().Script("POST", kBase + "/p1/suites/check4update",
                     ScriptedAnswer::Json(200, Data(R"([{"id":"c1"}])")));
    Service().Script("GET", kBase + "/p1/components/changed",
                     ScriptedAnswer::Json(200, Data(R"({"updateComponents":[{"id":12}]})")));
    // In the table only specialty 3 has major code 2, so the expectations below also pin this
    // enumerator to the value 3.
    const auto vqre = SpecialtyType::VQRE;

    ErrorCode err;
    std::vector<Category> categories;
    EXPECT_TRUE(Library::GetCategoryTreeCanBeUpdated(L"p1", vqre, {}, L"", categories, err));
    EXPECT_EQ(BodyJson(Last()).at(ZSTR("major")).as_integer(), 2);
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_EQ(categories[0].name, L"柱");

    std::vector<Component> result;
    EXPECT_TRUE(Library::SearchComponentsCanBeUpdated(L"p1", {}, L"", L"", vqre, result, err));
    // The empty category code and keyword are left out of the query altogether, not sent as empty
    // parameters.
    EXPECT_EQ(Last().target, kBase + "/p1/suites/check4update?major=2");
    ASSERT_EQ(result.size(), 1u);

    std::vector<Component> changed;
    EXPECT_TRUE(Library::GetComponentsChanged(L"p1", vqre, -1700000000000, changed, err));
    // The time goes out with its sign and all its digits. This value does not fit in 32 bits, so a
    // narrower type on the way would change it.
    EXPECT_EQ(Last().target, kBase + "/p1/components/changed?major=2&time=-1700000000000");
    ASSERT_EQ(changed.size(), 1u);
    // The service sends this id as a number, and the component holds it as text.
    EXPECT_EQ(changed[0].id, L"12");
}

// ----- Versions and the single-component statics ---------------------------------------------

struct VersionCase {
    const char* name;
    std::string target;  // with {v} for the version text
    // Sent as the raw reply body, because the XML call expects bare XML while the others expect
    // the JSON envelope.
    std::string answer;
    // Fixes the other arguments and writes into locals of the test, so the results can be checked
    // after the loop.
    std::function<bool(int version, ErrorCode& err)> call;
};

// Takes the target by value, so the case keeps its placeholder for the next version:
// "/c1/{v}/info" with "-1" gives "/c1/-1/info". The target must contain {v}; otherwise find
// returns npos and replace throws std::out_of_range.
std::string WithVersion(std::string target, const std::string& version) {
    return target.replace(target.find("{v}"), 3, version);
}

// Runs six statics with the versions -1, 0 and 12. Zero and negative versions are neither refused
// nor adjusted; they go into the path or query as they are.
TEST_F(ComponentLibraryTest, VersionsGoOutAsTheirDecimalText) {
    Component component;
    std::wstring url, xml, info, infos;
    std::vector<Cutline> cutlines;
    const VersionCase cases[] = {
        {"GetDetailInfoOfComponent", kBase + "/p1/suite/c1/{v}/info", Data(R"({"id":"c1"})"),
         [&](int v, ErrorCode& err) {
             return Library::GetDetailInfoOfComponent(L"p1", L"c1", v, component, err);
         }},
        {"GetDownloadUrlOfComponent", kBase + "/p1/suite/c1/{v}", Data(R"("https://u")"),
         [&](int v, ErrorCode& err) {
             return Library::GetDownloadUrlOfComponent(L"p1", L"c1", v, url, err);
         }},
        {"GetXmlInfoOfComponent", kBase + "/p1/suite/c1/detail/xml?version={v}", "<x/>",
         [&](int v, ErrorCode& err) {
             return Library::GetXmlInfoOfComponent(L"p1", L"c1", v, xml, err);
         }},
        {"GetFamilyTypeInfoOfComponent", kBase + "/p1/suite/c1/{v}/family/info?name=%E6%A2%81",
         Data(R"({"t":1})"),
         [&](int v, ErrorCode& err) {
             // The name travels percent-encoded as its three UTF-8 bytes, E6 A2 81.
             return Library::GetFamilyTypeInfoOfComponent(L"p1", L"c1", v, L"梁", info, err);
         }},
        {"GetAllFamilyTypeInfosOfComponent", kBase + "/p1/suite/c1/family_types?version={v}",
         Data(R"({"all":[]})"),
         [&](int v, ErrorCode& err) {
             return Library::GetAllFamilyTypeInfosOfComponent(L"p1", L"c1", v, infos, err);
         }},
        {"GetCutlineOfComponent", kBase + "/p1/suite/c1/placeholder?version={v}",
         Data(R"([{"id":5,"name":"n"}])"),
         [&](int v, ErrorCode& err) {
             return Library::GetCutlineOfComponent(L"p1", L"c1", v, cutlines, err);
         }},
    };
    for (const auto& c : cases) {
        for (const int version : {-1, 0, 12}) {
            const auto target = WithVersion(c.target, std::to_string(version));
            // Scripts are registered by path without the query. For a target with no '?', find
            // returns npos and substr keeps the whole string.
            const auto path = target.substr(0, target.find('?'));
            // Targets that carry the version in the query share one path across all three
            // versions, so earlier scripts are removed before the path is scripted again.
            Service().ClearScripts();
            Service().Script("GET", path, ScriptedAnswer::Text(200, c.answer));
            ErrorCode err;
            EXPECT_TRUE(c.call(version, err)) << c.name << " " << version;
            EXPECT_EQ(Last().target, target) << c.name;
        }
    }
    // These locals were written three times each. Finding a single value in them shows that each
    // call replaces the previous text, unlike the cutlines below.
    EXPECT_EQ(component.id, L"c1");
    EXPECT_EQ(url, L"https://u");
    EXPECT_EQ(xml, L"<x/>");
    EXPECT_EQ(JsonOf(utils::toString(info)), JsonOf(R"({"t":1})"));
    EXPECT_EQ(JsonOf(utils::toString(infos)), JsonOf(R"({"all":[]})"));
    EXPECT_EQ(cutlines.size(), 3u);  // one per call: results are appended
}

// The return value tells whether the service gave an answer; the answer itself is in the flag. A
// "no" therefore returns true and leaves no error.
TEST_F(ComponentLibraryTest, YesAndNoAnswersAreBothSuccesses) {
    Service().Script("GET", kBase + "/p1/suite/c1", ScriptedAnswer::Json(200, Data("false")));
    Service().Script("GET", kBase + "/p1/subject/suite/c1/exist",
                     ScriptedAnswer::Json(200, Data(R"({"exist":false})")));
    ErrorCode err;
    // Starts as the opposite of the scripted answer, so a call that never wrote the flag would be
    // noticed.
    bool deleted = true;
    EXPECT_TRUE(Library::DeleteComponent(L"p1", L"c1", deleted, err));
    EXPECT_FALSE(deleted);
    // Deletion goes out as a GET on the component's path, not as an HTTP DELETE.
    EXPECT_EQ(Last().method, "GET");
    bool exist = true;
    EXPECT_TRUE(Library::IsComponentExist(L"p1", L"c1", exist, err));
    EXPECT_FALSE(exist);
    EXPECT_FALSE(err.HasError());
}

TEST_F(ComponentLibraryTest, UploadAndUpgradeSendTheCallersTextUnchanged) {
    // The double space and the trailing word make this invalid as JSON. Parsing and writing it
    // again would fail or change it, so equality shows the text is passed on without being
    // interpreted.
    const std::string body = R"({"name": "梁",  "files":[1, 2]} trailing)";
    Service().Script("POST", "/structure/structural/v2/project/p1/suite/upload",
                     ScriptedAnswer::Json(200, Data(R"({"id":"new","version":1})")));
    Service().Script("PUT", kBase + "/p1/suite/c1/upgrade",
                     ScriptedAnswer::Json(200, Data(R"({"id":"c1","version":2})")));
    ErrorCode err;
    Component uploaded;
    EXPECT_TRUE(Library::UploadComponent(L"p1", utils::toWstring(body), uploaded, err));
    EXPECT_EQ(Last().body, body);
    EXPECT_EQ(uploaded.id, L"new");
    Component upgraded;
    EXPECT_TRUE(Library::UpgradeComponent(L"p1", L"c1", utils::toWstring(body), upgraded, err));
    EXPECT_EQ(Last().method, "PUT");
    EXPECT_EQ(Last().body, body);
    EXPECT_EQ(upgraded.version, 2);
}

// ----- Search and category tree: passed through whole ----------------------------------------

TEST_F(ComponentLibraryTest, SearchPassesTheCriteriaAndAppendsEachPage) {
    // The two answers are used in order, one for each search call below.
    Service().Script("POST", kBase + "/suites/search",
                     {ScriptedAnswer::Json(200, Data(R"({"totalCount":3,"list":[{"id":"a"}]})")),
                      ScriptedAnswer::Json(200, Data(R"({"list":[{"id":"b"},{"id":"c"}]})"))});
    ErrorCode err;
    std::vector<Component> components;
    int total = -1;
    // The page of -3 and the size of 100000 must arrive unclamped. The project id travels in the
    // body here, not in the path.
    EXPECT_TRUE(Library::SearchComponents(L"p1", SearchCriteria({L"A"}, L"墙", -3, 100000),
                                          components, total, err));
    EXPECT_EQ(BodyJson(Last()), JsonOf(R"({"categoryCodes":["A"],"keyword":"墙","page":-3,
                                           "pageSize":100000,"projectId":"p1"})"));
    EXPECT_EQ(total, 3);
    // The second page reports no count: the operation's reading, 0.
    EXPECT_TRUE(
        Library::SearchComponents(L"", SearchCriteria({}, L"", 2, 10), components, total, err));
    // An empty project id is sent as an empty string; the search neither refuses it nor drops the
    // field.
    EXPECT_EQ(BodyJson(Last()).at(ZSTR("projectId")).as_string(), ZSTR(""));
    EXPECT_EQ(total, 0);
    EXPECT_EQ(test::IdsOf(components), (std::vector<std::wstring>{L"a", L"b", L"c"}));
}

TEST_F(ComponentLibraryTest, CategoryTreeSendsTheCallersSoftwareVersionOnly) {
    // Sets an application version different from the one passed below, so the body shows which of
    // them is sent. Asserted, because the test would prove nothing if this failed.
    ASSERT_TRUE(ZelNetworkControl::SetAppVersion(L"9.8.7.6"));
    Service().Script("POST", kBase + "/p1/suite/category",
                     ScriptedAnswer::Json(200, Data(R"([{"id":1,"code":"A"}])")));
    ErrorCode err;
    // Starts with one default element, so the appended category must land at index 1.
    std::vector<Category> categories(1);
    EXPECT_TRUE(Library::GetCategoryTree(L"p1", {L"A", L"B"}, L"kw", L"host 1.2", categories, err));
    // The whole body is compared, so an additional field carrying the application version would
    // fail the test.
    EXPECT_EQ(BodyJson(Last()), JsonOf(R"({"categoryCodes":["A","B"],"keyword":"kw",
                                           "softwareVersion":"host 1.2"})"));
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[1].code, L"A");
}

TEST_F(ComponentLibraryTest, AnEmptyProjectIdGoesIntoTheDetailRequest) {
    Service().ScriptPrefix("GET", kBase + "/", ScriptedAnswer::Json(200, Data(R"({"id":"c1"})")));
    ErrorCode err;
    Component component;
    EXPECT_TRUE(Library::GetDetailInfoOfComponent(L"", L"c1", 1, component, err));
    // The empty id leaves two slashes in a row. The detail call accepts this, whereas
    // DeleteComponent refuses an empty project id.
    EXPECT_EQ(Last().target, kBase + "//suite/c1/1/info");
}

// ----- Refusals before any request -----------------------------------------------------------

TEST_F(ComponentLibraryTest, EmptyArgumentsAreRefusedWithoutARequest) {
    bool flag = false;
    std::wstring text;
    std::vector<Cutline> cutlines;
    Component component;
    std::vector<Component> components;
    const std::vector<RefusedCase> cases = {
        {"DeleteComponent",
         [&](ErrorCode& e) { return Library::DeleteComponent(L"p1", L"", flag, e); },
         Refusal{ErrorValue::FAILED, L"DeleteComponent：参数输入有误!"}},
        {"DeleteComponent",
         [&](ErrorCode& e) { return Library::DeleteComponent(L"", L"c1", flag, e); },
         Refusal{ErrorValue::FAILED, L"DeleteComponent：参数输入有误!"}},
        {"IsComponentExist",
         [&](ErrorCode& e) { return Library::IsComponentExist(L"", L"c1", flag, e); },
         Refusal{ErrorValue::FAILED, L"IsComponentExist：参数输入有误!"}},
        {"GetDownloadUrlOfComponent",
         [&](ErrorCode& e) { return Library::GetDownloadUrlOfComponent(L"p1", L"", 1, text, e); },
         Refusal{ErrorValue::FAILED, L"GetDownloadUrlOfComponent：参数输入有误!"}},
        {"GetXmlInfoOfComponent",
         [&](ErrorCode& e) { return Library::GetXmlInfoOfComponent(L"", L"c1", 1, text, e); },
         Refusal{ErrorValue::FAILED, L"GetXmlInfoOfComponent：参数输入有误!"}},
        {"GetAllFamilyTypeInfosOfComponent",
         [&](ErrorCode& e) {
             return Library::GetAllFamilyTypeInfosOfComponent(L"p1", L"", 1, text, e);
         },
         Refusal{ErrorValue::FAILED, L"GetAllFamilyTypeInfosOfComponent：参数输入有误!"}},
        {"GetCutlineOfComponent",
         [&](ErrorCode& e) { return Library::GetCutlineOfComponent(L"p1", L"", 1, cutlines, e); },
         Refusal{ErrorValue::FAILED, L"GetCutlineOfComponent：参数输入有误!"}},
        {"GetFamilyTypeInfoOfComponent",
         [&](ErrorCode& e) {
             // Only the family type name is empty here, so that argument alone accounts for the
             // refusal.
             return Library::GetFamilyTypeInfoOfComponent(L"p1", L"c1", 1, L"", text, e);
         },
         Refusal{ErrorValue::FAILED, L"GetFamilyTypeInfoOfComponent：参数输入有误!"}},
        {"UploadComponent",
         [&](ErrorCode& e) { return Library::UploadComponent(L"p1", L"", component, e); },
         Refusal{ErrorValue::FAILED, L"UploadComponent：参数输入有误!"}},
        {"UpgradeComponent",
         [&](ErrorCode& e) { return Library::UpgradeComponent(L"p1", L"c1", L"", component, e); },
         Refusal{ErrorValue::FAILED, L"UpgradeComponent：参数输入有误!"}},
        {"GetComponentsChanged",
         [&](ErrorCode& e) {
             return Library::GetComponentsChanged(L"", SpecialtyType::VYN, 0, components, e);
         },
         Refusal{ErrorValue::FAILED, L"GetComponentsChanged：参数输入有误!"}},
    };
    // With several attempts allowed, a refusal must still end without a single request.
    ZelNetworkControl::SetRetryLimitation(3);
    ExpectRefusedLocally(Service(), cases);
    // The outputs started empty and must stay so: a refused call writes nothing into them.
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(cutlines.empty() && components.empty());
}

// ----- Frame and retries ---------------------------------------------------------------------

TEST_F(ComponentLibraryTest, AHeldErrorIsLoggedByTheFrameThenClearedBeforeTheAttempt) {
    Service().Script("GET", kBase + "/p1/suite/c1", ScriptedAnswer::Json(200, Data("true")));
    ErrorCode err;
    // The error is in place before the call, which must still succeed and not report this old
    // failure as its own.
    err.Assign(ErrorValue::FAILED, std::make_shared<GenericError>(L"earlier failure"));
    bool deleted = false;
    EXPECT_TRUE(Library::DeleteComponent(L"p1", L"c1", deleted, err));
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(err.HasError());
    const auto lines = logging::CapturedLines();
    // Exactly one line, so the successful call itself adds nothing to the log.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].located);
    EXPECT_EQ(lines[0].file, "IProjectComponentLibrary");
    EXPECT_EQ(lines[0].function, "zel::IProjectComponentLibrary::DeleteComponent");
    // A fixed text followed by the message of the held error.
    EXPECT_EQ(lines[0].message, L"传入的ErrorCode，已有错误存在:earlier failure");
}

TEST_F(ComponentLibraryTest, AServerFailureIsRetriedAndAClientFailureIsNot) {
    ZelNetworkControl::SetRetryLimitation(3);
    Service().Script(
        "GET", kBase + "/p1/suite/c1/4",
        {ScriptedAnswer::Text(503, "busy"), ScriptedAnswer::Json(200, Data(R"("u")"))});
    Service().Script("GET", kBase + "/p1/suite/c2/4", ScriptedAnswer::Json(404, "{}"));
    ErrorCode err;
    // A marker that shows whether a call wrote the output: replaced after the success, still there
    // after the failure.
    std::wstring url = L"before";
    EXPECT_TRUE(Library::GetDownloadUrlOfComponent(L"p1", L"c1", 4, url, err));
    EXPECT_EQ(url, L"u");
    // Two requests although three attempts are allowed: retrying stops at the first success, and
    // the 503 from the first attempt does not stay in err.
    EXPECT_EQ(Service().RequestCount(), 2u);
    EXPECT_FALSE(err.HasError());

    Service().ClearRequests();
    url = L"before";
    EXPECT_FALSE(Library::GetDownloadUrlOfComponent(L"p1", L"c2", 4, url, err));
    // A 404 ends the call after one request even though the limit is still 3.
    EXPECT_EQ(Service().RequestCount(), 1u);
    EXPECT_EQ(url, L"before");
    const auto category = test::HeldCategory<HttpError>(err);
    // Must stop the test here, since the next line dereferences the result.
    ASSERT_TRUE(category);
    EXPECT_EQ(category->GetCode(), 404);
}

TEST(ComponentLibraryInterface, SpecialMembersLeaveObjectsAlone) {
    Library first;
    Library second(first);
    // Assignment has to return its left operand, so the address compared is that of second, not of
    // first.
    EXPECT_EQ(&(second = first), &second);
}

}  // namespace
}  // namespace zel
