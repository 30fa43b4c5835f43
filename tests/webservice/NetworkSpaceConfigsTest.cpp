// Space-configuration writes against the scripted service, with the default document.

#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ErrorValue.h"
#include "OperationTestSupport.h"
#include "ServiceFixture.h"
#include "SpaceConfig.h"
#include "ZelLogging/Testing.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkProject.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace {

using test::ErrorLines;
using test::ExpectGenericFailure;
using test::ExpectRefusedLocally;
using test::kOnlyLogged;
using test::ScriptedAnswer;

// Tests writing a project's space configuration, both the built-in default document and one
// supplied by the caller. The default is a chain of four nested spaces, each with a newly
// generated id, so the helpers pull the ids out of a sent request and rebuild the expected text
// around them. Another test feeds the sent body back through the payload processor to show that it
// reads as the same tree. The remaining tests cover empty arguments, text that isn't JSON and
// statuses other than 200.
const char kSpaceConfigPath[] = "/project/config/scope/Project/p1/type/SpaceConfig";

// The default document as the service receives it: members sorted by name.
std::string SortedDefaultDocument(const std::vector<std::string>& ids) {
    // The literal is cut at each place where an id belongs. Indexes 0 to 3 are read without a
    // check, so the caller must have made sure of four ids. Sorting by name puts "attachValues"
    // ahead of "id" in the floor, which is why only that level doesn't open with its id.
    return R"({"appKey":"BIM-MODEL","data":[{"id":")" + ids[0] +
           R"(","spaceDescription":"","spaceName":"未命名场地","spaceType":"Site","subSpaces":[{"id":")" +
           ids[1] +
           R"(","spaceDescription":"","spaceName":"未命名楼栋","spaceType":"Building","subSpaces":[{"id":")" +
           ids[2] +
           R"(","spaceDescription":"","spaceName":"未命名区域","spaceType":"Region","subSpaces":[{"attachValues":{"ArchitectureLevel":"0.000","StructureLevel":"-0.050"},"id":")" +
           ids[3] +
           R"(","spaceDescription":"","spaceName":"建筑未命名楼层","spaceType":"Floor"}]}]}]}],"schemaKey":"SpaceConfig","schemaVersion":1})";
}

// The ids of the chain of spaces in a sent document, outermost first.
std::vector<std::string> ChainIds(const web::json::value& document) {
    std::vector<std::string> ids;
    // Points into the document and moves one level down per round, so the document has to outlive
    // the walk; nothing is copied except the ids.
    const web::json::value* spaces = &document.at(ZSTR("data"));
    // The walk ends at a level that isn't an array of exactly one space, and after eight levels at
    // the latest. Extra levels beyond the expected four would therefore still show up in the
    // count.
    for (int level = 0; level < 8 && spaces->is_array() && spaces->size() == 1; ++level) {
        const auto& space = spaces->at(0);
        ids.push_back(fromStringTUtf8(space.at(ZSTR("id")).as_string()));
        // The innermost space has no "subSpaces" member, and at() throws for a missing one, so
        // this has to be asked first.
        if (!space.has_field(ZSTR("subSpaces"))) {
            break;
        }
        spaces = &space.at(ZSTR("subSpaces"));
    }
    return ids;
}

bool IsUuidV4(const std::string& text) {
    // The third group must start with 4, the version digit, and the fourth with 8, 9, a or b, the
    // variant. Upper-case hex digits don't match. Being static, the pattern is compiled once.
    static const std::regex form(
        "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    return std::regex_match(text, form);
}

// Needs no service, as it looks at the text before it is parsed. Here "schemaVersion" follows
// "appKey" and "data" comes last, whereas the sent body has its members sorted by name.
TEST(DefaultSpaceConfig, DocumentIsWrittenInItsMemberOrder) {
    EXPECT_EQ(
        ZelWebService::DefaultSpaceConfigDocument(L"s", L"b", L"r", L"f"),
        LR"({"appKey":"BIM-MODEL","schemaVersion":1,"schemaKey":"SpaceConfig","data":[{"id":"s","spaceName":"未命名场地","spaceType":"Site","spaceDescription":"","subSpaces":[{"id":"b","spaceName":"未命名楼栋","spaceType":"Building","spaceDescription":"","subSpaces":[{"id":"r","spaceName":"未命名区域","spaceType":"Region","spaceDescription":"","subSpaces":[{"id":"f","spaceName":"建筑未命名楼层","spaceType":"Floor","spaceDescription":"","attachValues":{"ArchitectureLevel":"0.000","StructureLevel":"-0.050"}}]}]}]}]})");
}

class SpaceConfigOps : public test::ServiceFixture {};

TEST_F(SpaceConfigOps, DefaultPostsFourFreshIdsEachCall) {
    // This single answer serves both calls below.
    Service().Script("POST", kSpaceConfigPath, ScriptedAnswer::Json(200, "{}"));
    ErrorCode err;
    ASSERT_TRUE(ZelWebService::AddDefaultSpaceConfig(err, L"p1"));
    ASSERT_TRUE(ZelWebService::AddDefaultSpaceConfig(err, L"p1"));
    const auto requests = Service().Requests();
    ASSERT_EQ(requests.size(), 2u);
    // A set drops repeats, so a total of 8 from two requests with four ids each is reached only if
    // no id occurs twice, within a document or across the two.
    std::set<std::string> allIds;
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, kSpaceConfigPath);
        const auto ids = ChainIds(test::BodyJson(request));
        // Stops the test before SortedDefaultDocument would index a list that is too short.
        ASSERT_EQ(ids.size(), 4u);
        for (const auto& id : ids) {
            EXPECT_TRUE(IsUuidV4(id)) << id;
            allIds.insert(id);
        }
        // Compares the exact text, not parsed JSON, so a change in member order or spacing fails
        // too. The ids come from the request itself; their form is checked separately above.
        EXPECT_EQ(request.body, SortedDefaultDocument(ids));
    }
    EXPECT_EQ(allIds.size(), 8u);
    EXPECT_FALSE(err.HasError());
}

TEST_F(SpaceConfigOps, DefaultReadsBackAsTheFourLevelTree) {
    Service().Script("POST", kSpaceConfigPath, ScriptedAnswer::Json(200, "{}"));
    ErrorCode err;
    ASSERT_TRUE(ZelWebService::AddDefaultSpaceConfig(err, L"p1"));
    ASSERT_TRUE(Service().LastRequest());
    auto answer = web::json::value::object();
    answer[ZSTR("scopeEntityId")] = web::json::value::string(ZSTR("p1"));
    answer[ZSTR("version")] = web::json::value::number(1);
    // The configuration goes in as a string containing JSON, not as a nested object.
    answer[ZSTR("configValue")] =
        web::json::value::string(toStringT(Service().LastRequest()->body));

    const auto config = ZelPayloadProcessor::CreateSpaceConfigByJson(answer);
    const struct {
        std::wstring name;
        SpaceType type;
    } levels[] = {
        {L"未命名场地", 0}, {L"未命名楼栋", 1}, {L"未命名区域", 2}, {L"建筑未命名楼层", 3}};
    // Points into the tree owned by config and steps down one level per round, while floor holds
    // on to the last space visited for the checks after the loop.
    const auto* spaces = &config->GetItems();
    std::shared_ptr<ISpaceConfigItem> floor;
    for (const auto& level : levels) {
        ASSERT_EQ(spaces->size(), 1u) << utils::toString(level.name);
        const auto& space = spaces->front();
        EXPECT_EQ(space->GetSpaceName(), level.name);
        EXPECT_EQ(space->GetSpaceType(), level.type);
        EXPECT_EQ(space->GetSpaceDescription(), L"");
        floor = space;
        spaces = &space->GetSubSpaces();
    }
    // After four rounds this is the floor's own list, so an empty one proves that the tree ends
    // there.
    EXPECT_TRUE(spaces->empty());
    EXPECT_EQ(floor->GetArchitectureLevel(), L"0.000");
    EXPECT_EQ(floor->GetStructureLevel(), L"-0.050");
}

// An empty project id is reported twice, as a FAILED error and as a log line, and no request goes
// out.
TEST_F(SpaceConfigOps, DefaultWithoutProjectIsFailedUnsent) {
    ErrorCode err;
    EXPECT_FALSE(ZelWebService::AddDefaultSpaceConfig(err, L""));
    ExpectGenericFailure(err, ErrorValue::FAILED, L"projectId is empty");
    EXPECT_EQ(ErrorLines(), std::vector<std::wstring>{
                                L"[ZELSDK]AddDefaultSpaceConfig()未正常执行：projectId为空"});
    EXPECT_EQ(Service().RequestCount(), 0u);
}

// The body is parsed and written out again: "schemaVersion" goes in first and comes out last,
// because the members are sorted by name. In the path the project id is percent-encoded as UTF-8,
// with its slash as %2F.
TEST_F(SpaceConfigOps, UpdatePostsTheParsedDocument) {
    Service().ScriptPrefix("POST", "/project/config/scope/Project/",
                           ScriptedAnswer::Json(200, "{}"));
    ErrorCode err;
    EXPECT_TRUE(ZelWebService::UpdateSpaceConfig(
        err, LR"({"schemaVersion":1,"appKey":"BIM-MODEL","data":[]})", L"项目/1"));
    const auto request = Service().LastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->target,
              "/project/config/scope/Project/%E9%A1%B9%E7%9B%AE%2F1/type/SpaceConfig");
    EXPECT_EQ(request->body, R"({"appKey":"BIM-MODEL","data":[],"schemaVersion":1})");
}

// The document is checked before the project id, so with both empty only the line about the
// document is logged. The expected line therefore differs by case and is given per row.
TEST_F(SpaceConfigOps, UpdateWithEmptyArgumentsOnlyLogs) {
    const auto update = [](std::wstring document, std::wstring projectId) {
        return [document, projectId](ErrorCode& err) {
            return ZelWebService::UpdateSpaceConfig(err, document, projectId);
        };
    };
    const std::wstring emptyDocument = L"[ZELSDK]UpdateSpaceConfig()未正常执行：spSpaceConfig为空";
    const std::wstring emptyProject = L"[ZELSDK]UpdateSpaceConfig()未正常执行：projectId为空";
    ExpectRefusedLocally(
        Service(), {{"no document", update(L"", L"p1"), kOnlyLogged, std::vector{emptyDocument}},
                    {"neither", update(L"", L""), kOnlyLogged, std::vector{emptyDocument}},
                    {"no project", update(L"{}", L""), kOnlyLogged, std::vector{emptyProject}}});
}

// Parsing happens before anything is sent, and its exception isn't turned into an ErrorCode or a
// false result. Callers passing text from elsewhere must be ready to catch it.
TEST_F(SpaceConfigOps, UpdateOfTextThatIsNotJsonThrowsUnsent) {
    ErrorCode err;
    EXPECT_THROW(ZelWebService::UpdateSpaceConfig(err, L"{\"data\":", L"p1"),
                 web::json::json_exception);
    EXPECT_EQ(Service().RequestCount(), 0u);
}

// Even 201 counts as a failure for both writes. The text "{}" is non-empty, valid JSON, so the
// update gets past its own checks and fails on the status alone.
TEST_F(SpaceConfigOps, AStatusOtherThan200FailsBoth) {
    Service().Script("POST", kSpaceConfigPath, ScriptedAnswer::Json(201, "{}"));
    ErrorCode err;
    EXPECT_FALSE(ZelWebService::AddDefaultSpaceConfig(err, L"p1"));
    EXPECT_FALSE(ZelWebService::UpdateSpaceConfig(err, L"{}", L"p1"));
    EXPECT_EQ(ErrorLines(),
              (std::vector<std::wstring>{L"[ZELSDK]ZelWebService::AddDefaultSpaceConfig - code:201",
                                         L"[ZELSDK]ZelWebService::UpdateSpaceConfig - code:201"}));
}

}  // namespace
}  // namespace zel
