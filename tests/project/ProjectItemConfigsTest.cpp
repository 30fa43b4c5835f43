// The configurations of a project's building items and its component ids against the scripted
// service.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ErrorValue.h"
#include "ProjectFacadeTestSupport.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/Control.h"
#include "ZelNetwork/HttpMessage.h"

namespace zel {
namespace {

using logging::LogLevel;
using test::ErrorLines;
using test::ExpectGenericFailure;
using test::ExpectRefusedLocally;
using test::LinesAt;
using test::ProjectCall;
using test::Refusal;
using test::RefusedCase;
using test::ScriptedAnswer;

// Stored record that the successful reads return. Its configValue is JSON held as text, with the
// document wrapped in a "data" member, so a read has to parse twice and drop the wrapper to give
// {"h":3.5}. It carries both scopeEntityId "s1" and id "i1", which lets a test tell from which of
// the two a read took its id.
const char kStored[] = R"({"scopeEntityId":"s1","id":"i1","version":4,"revision":2,
    "birthTime":"b","creationTime":"c","configValue":"{\"data\":{\"h\":3.5}}"})";

// Values for id, version and configValue that no answer here contains, so a field the read left
// alone shows up as "stale" or 99. The type is Coordinate, so in a Coordinate case the type check
// alone can't tell a written type from an untouched one.
ProjectItemConfig Stale() {
    ProjectItemConfig config;
    config.configType = ConfigType::Coordinate;
    config.id = L"stale";
    config.version = 99;
    config.configValue = L"stale";
    return config;
}

// Each test starts with a fresh config_ because GoogleTest builds a new fixture object per test. A
// loop inside one test has to put Stale() back itself.
class ProjectItemConfigsTest : public test::ProjectFacadeFixture {
protected:
    ProjectItemConfig config_ = Stale();
};

// The kind decides three things: the path, whether the answer is a list or a single object, and
// which field becomes the id. SubItem goes through sub_item and takes the record's id "i1". The
// other kinds go through config and take scopeEntityId "s1".
TEST_F(ProjectItemConfigsTest, ReadsAskTheEndpointOfTheirKind) {
    const struct {
        const char* name;
        // The paths use other names than the enum: ElevationSet is read as SpaceConfig and
        // SubItemGridConfig as GridConfig.
        ConfigType type;
        bool latest;
        const char* target;
        // Only the opening of the answer. The loop appends the record and the closing brackets.
        const char* answer;
        const wchar_t* id;
    } cases[] = {
        {"latest item", ConfigType::SubItem, true, "/project/v2/p1/sub_item/i1/latest",
         R"({"data":)", L"i1"},
        {"latest elevations", ConfigType::ElevationSet, true,
         "/project/v2/p1/config/binder/i1/type/SpaceConfig/latest", R"({"data":[)", L"s1"},
        {"latest grid", ConfigType::SubItemGridConfig, true,
         "/project/v2/p1/config/binder/i1/type/GridConfig/latest", R"({"data":[)", L"s1"},
        {"item version", ConfigType::SubItem, false, "/project/v2/p1/sub_item/i1/version/4",
         R"({"data":)", L"i1"},
        {"coordinate version", ConfigType::Coordinate, false,
         "/project/v2/p1/config/i1/Coordinate/version/4", R"({"data":)", L"s1"},
    };
    for (const auto& c : cases) {
        const std::string opening = c.answer;
        // The last character of the opening picks the ending: {"data":[ is closed with ]} and
        // {"data": with a single brace.
        const std::string body = opening + kStored + (opening.back() == '[' ? "]}" : "}");
        // Scripted for the whole prefix, so a request to a wrong path under it is still answered
        // and the target check below reports the difference by case name.
        Service().ScriptPrefix("GET", "/project/", ScriptedAnswer::Json(200, body));
        // Without this reset, the values written by the previous case would satisfy the checks of
        // a read that wrote nothing.
        config_ = Stale();
        ErrorCode err;
        // Only the versioned read takes a number. The 4 ends up in its path and is also the
        // version of the stored record.
        const bool read = c.latest
                              ? TheProject().GetLatestProjectItemConfig(config_, L"i1", c.type, err)
                              : TheProject().GetProjectItemConfig(config_, L"i1", c.type, 4, err);
        EXPECT_TRUE(read) << c.name;
        EXPECT_EQ(Last().target, c.target) << c.name;
        EXPECT_EQ(config_.configType, c.type) << c.name;
        EXPECT_EQ(config_.id, c.id) << c.name;
        EXPECT_EQ(config_.version, 4) << c.name;
        // The inner document comes back without its "data" wrapper and as compact text:
        // {"data":{"h":3.5}} becomes {"h":3.5}.
        EXPECT_EQ(config_.configValue, LR"({"h":3.5})") << c.name;
        EXPECT_EQ(config_.birthTime, L"b") << c.name;
        EXPECT_EQ(config_.creationTime, L"c") << c.name;
    }
    // The capture is not cleared inside the loop, so these two checks cover the reads of all the
    // cases together.
    EXPECT_TRUE(ErrorLines().empty());
    EXPECT_TRUE(LinesAt(LogLevel::Warn).empty());
}

// For a kind whose latest configuration arrives as a list, the read accepts exactly one element.
// An empty list, two elements and an object in place of the list all fail, although the status is
// 200.
TEST_F(ProjectItemConfigsTest, LatestConfigurationNeedsExactlyOne) {
    const char* answers[] = {R"({"data":[]})", R"({"data":[{"version":1},{"version":2}]})",
                             R"({"data":{}})"};
    for (const char* answer : answers) {
        // The warning check below compares the whole list of lines, so a line left by the previous
        // answer would break it.
        logging::ClearCapture();
        Service().Script("GET", "/project/v2/p1/config/binder/i1/type/Coordinate/latest",
                         ScriptedAnswer::Json(200, answer));
        config_ = Stale();
        ErrorCode err;
        EXPECT_FALSE(
            TheProject().GetLatestProjectItemConfig(config_, L"i1", ConfigType::Coordinate, err))
            << answer;
        // The caller's record keeps its id and version. With two candidates, neither version 1 nor
        // version 2 is picked.
        EXPECT_EQ(config_.id, L"stale") << answer;
        EXPECT_EQ(config_.version, 99) << answer;
        EXPECT_EQ(LinesAt(LogLevel::Warn),
                  std::vector<std::wstring>{L"[ZELSDK]Failed to get latest configurations."})
            << answer;
    }
}

// A refused read still changes part of the caller's record. The requested type is written in each
// case and the id only for SubItem, while the version stays at 99. A latest read reports its
// failure as a warning, a versioned read as an error.
TEST_F(ProjectItemConfigsTest, ARefusedReadFailsWithItsLine) {
    const struct {
        const char* name;
        ConfigType type;
        bool latest;
        LogLevel level;
        const wchar_t* line;
        // What the record holds after the failure. The grid case shows the write: the type goes
        // from Coordinate to SubItemGridConfig although nothing was read.
        ConfigType typeAfter;
        const wchar_t* idAfter;
    } cases[] = {
        // The building-item reads name the record before they ask.
        {"latest item", ConfigType::SubItem, true, LogLevel::Warn,
         L"[ZELSDK]Failed to get latest building item.", ConfigType::SubItem, L"i1"},
        {"latest coordinate", ConfigType::Coordinate, true, LogLevel::Warn,
         L"[ZELSDK]Failed to get latest configurations.", ConfigType::Coordinate, L"stale"},
        {"item version", ConfigType::SubItem, false, LogLevel::Error,
         L"[ZELSDK]Project::GetBuildingItem error!", ConfigType::SubItem, L"i1"},
        {"grid version", ConfigType::SubItemGridConfig, false, LogLevel::Error,
         L"[ZELSDK]Project::GetProjectItemConfig error!", ConfigType::SubItemGridConfig, L"stale"},
    };
    // The body is not valid JSON, yet the cases expect the status error 503, so the status has to
    // be judged without relying on a readable body.
    Service().ScriptPrefix("GET", "/project/", ScriptedAnswer::Json(503, "busy"));
    for (const auto& c : cases) {
        logging::ClearCapture();
        config_ = Stale();
        ErrorCode err;
        const bool read = c.latest
                              ? TheProject().GetLatestProjectItemConfig(config_, L"i1", c.type, err)
                              : TheProject().GetProjectItemConfig(config_, L"i1", c.type, 4, err);
        EXPECT_FALSE(read) << c.name;
        test::ExpectStatusError(err, 503);
        // Other lines of the same level may come before the operation's own, so only the last one
        // is compared. The assertion guards back(), which must not be called on an empty vector.
        const auto lines = LinesAt(c.level);
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_EQ(lines.back(), c.line) << c.name;
        EXPECT_EQ(config_.configType, c.typeAfter) << c.name;
        EXPECT_EQ(config_.id, c.idAfter) << c.name;
        EXPECT_EQ(config_.version, 99) << c.name;
    }
}

// A write wraps the caller's bare document in an envelope whose schemaVersion and schemaKey depend
// on the kind. The path has its own naming: ElevationSet is posted to type/SpaceConfig but keeps
// ElevationSet as its schemaKey, while the grid uses GridConfig in both places and schemaVersion
// 4.
TEST_F(ProjectItemConfigsTest, WritesSendTheDocumentOfTheirKind) {
    const struct {
        const char* name;
        ConfigType type;
        bool create;
        const char* method;
        const char* target;
        // Compared as text, so the order of the keys and the absence of spaces count too.
        const char* body;
    } cases[] = {
        {"create elevations", ConfigType::ElevationSet, true, "POST",
         "/project/v2/p1/sub_item/i1/config/type/SpaceConfig",
         R"({"appKey":"BIM-MODEL","schemaVersion":1,"schemaKey":"ElevationSet","data":{"h":1}})"},
        {"create grid", ConfigType::SubItemGridConfig, true, "POST",
         "/project/v2/p1/sub_item/i1/config/type/GridConfig",
         R"({"appKey":"BIM-MODEL","schemaVersion":4,"schemaKey":"GridConfig","data":{"h":1}})"},
        {"update coordinate", ConfigType::Coordinate, false, "PUT",
         "/project/v2/p1/config/subItem/i1/type/Coordinate/version/2",
         R"({"appKey":"BIM-MODEL","schemaVersion":1,"schemaKey":"Coordinate","data":{"h":1}})"},
    };
    // The "*" lets one script answer both the POST and the PUT cases. The method is checked
    // separately below.
    Service().ScriptPrefix("*", "/project/", ScriptedAnswer::Json(200, "{}"));
    for (const auto& c : cases) {
        ErrorCode err;
        // The same document {"h":1} goes into each write and has to appear under "data". The
        // update's 2 becomes the end of its path, version/2, and is not part of the body.
        const bool written =
            c.create ? TheProject().CreateProjectItemConfig(L"i1", c.type, LR"({"h":1})", err)
                     : TheProject().UpdateProjectItemConfig(L"i1", c.type, 2, LR"({"h":1})", err);
        EXPECT_TRUE(written) << c.name;
        EXPECT_FALSE(err.HasError()) << c.name;
        EXPECT_EQ(Last().method, c.method) << c.name;
        EXPECT_EQ(Last().target, c.target) << c.name;
        EXPECT_EQ(Last().Payload(), c.body) << c.name;
    }
}

// These writes fail on their arguments alone, either because the kind has no envelope or because
// the content doesn't parse as JSON. Each case names the error it must leave and the line it must
// log.
TEST_F(ProjectItemConfigsTest, WritesWithoutADocumentAreRefusedBeforeSending) {
    // Builds a call to be run later. Type and content are captured by value because these
    // parameters are gone once the factory returns. The captured fixture pointer stays valid,
    // since the cases run within this test.
    const auto create = [this](ConfigType type, std::wstring content) {
        return [this, type, content](ErrorCode& err) {
            return TheProject().CreateProjectItemConfig(L"i1", type, content, err);
        };
    };
    // Same construction for updates, with the version fixed at 2 because the refusals don't depend
    // on it.
    const auto update = [this](ConfigType type, std::wstring content) {
        return [this, type, content](ErrorCode& err) {
            return TheProject().UpdateProjectItemConfig(L"i1", type, 2, content, err);
        };
    };
    const std::vector<std::wstring> createLine{L"[ZELSDK]Project::CreateProjectItemConfig error!"};
    const std::vector<std::wstring> updateLine{L"[ZELSDK]Project::UpdateProjectItemConfig error!"};
    // The envelope message prints the kind as a number, so SpaceConfig appears as 0 and GridConfig
    // as 1. Updates turn SpaceConfig and SubItem away with a message of their own, ahead of the
    // envelope lookup: SpaceConfig gets the envelope message on create but not on update. The
    // value -1 passes that first check and fails at the lookup.
    const std::vector<RefusedCase> cases = {
        {"create space", create(ConfigType::SpaceConfig, L"{}"),
         Refusal{ErrorValue::FAILED,
                 L"CreateProjectItemConfig: configuration type 0 has no envelope"},
         createLine},
        {"create grid", create(ConfigType::GridConfig, L"{}"),
         Refusal{ErrorValue::FAILED,
                 L"CreateProjectItemConfig: configuration type 1 has no envelope"},
         createLine},
        {"create other", create(static_cast<ConfigType>(9), L"{}"),
         Refusal{ErrorValue::FAILED,
                 L"CreateProjectItemConfig: configuration type 9 has no envelope"},
         createLine},
        {"create text", create(ConfigType::Coordinate, L"not json"),
         Refusal{ErrorValue::FAILED,
                 L"CreateProjectItemConfig: the configuration document is not JSON"},
         createLine},
        {"update space", update(ConfigType::SpaceConfig, L"{}"),
         Refusal{ErrorValue::FAILED, L"UpdateProjectItemConfig::参数输入有误"}, updateLine},
        {"update item", update(ConfigType::SubItem, L"{}"),
         Refusal{ErrorValue::FAILED, L"UpdateProjectItemConfig::参数输入有误"}, updateLine},
        {"update negative", update(static_cast<ConfigType>(-1), L"{}"),
         Refusal{ErrorValue::FAILED,
                 L"UpdateProjectItemConfig: configuration type -1 has no envelope"},
         updateLine},
        {"update empty", update(ConfigType::ElevationSet, L""),
         Refusal{ErrorValue::FAILED,
                 L"UpdateProjectItemConfig: the configuration document is not JSON"},
         updateLine},
    };
    ExpectRefusedLocally(Service(), cases);
}

// The HttpMessage forms fill code and message from three sources: a local refusal, the service's
// error body, and a success.
TEST_F(ProjectItemConfigsTest, MessageFormsCarryTheRefusal) {
    // One object serves all three calls, so the later checks also show that a call overwrites what
    // the previous one left.
    HttpMessage message;
    EXPECT_FALSE(
        TheProject().UpdateProjectItemConfig(message, L"i1", ConfigType::GridConfig, 1, L"{}"));
    // No answer exists for a local refusal, so the code is -1 and the text is that of the local
    // error.
    EXPECT_EQ(message.code, -1);
    EXPECT_EQ(message.message, L"UpdateProjectItemConfig::参数输入有误");

    Service().ScriptPrefix("POST", "/project/",
                           ScriptedAnswer::Json(400, R"({"code":40001,"msg":"格式错误"})"));
    EXPECT_FALSE(
        TheProject().CreateProjectItemConfig(message, L"i1", ConfigType::Coordinate, L"{}"));
    // The code is the 40001 from the body, not the HTTP status 400.
    EXPECT_EQ(message.code, 40001);
    EXPECT_EQ(message.message, L"格式错误");

    Service().ScriptPrefix("PUT", "/project/", ScriptedAnswer::Json(200, "{}"));
    EXPECT_TRUE(
        TheProject().UpdateProjectItemConfig(message, L"i1", ConfigType::Coordinate, 1, L"{}"));
    // Success resets both fields. Otherwise the caller would still see 40001 from the failed
    // create.
    EXPECT_EQ(message.code, 0);
    EXPECT_EQ(message.message, L"");
}

// The caller's map goes from project id to public id, and the body turns it round:
// {"proj-1","pub-1"} is sent as "pub-1":"proj-1". Public ids therefore have to be unique within a
// call, because JSON keys that repeat can't both survive.
TEST_F(ProjectItemConfigsTest, ComponentIdsAreSentKeyedByThePublicId) {
    ASSERT_TRUE(ZelNetworkControl::SetAppVersion(L"3.1.0.7"));
    const char path[] = "/structure/structural/project/p1/suite/local";
    // A 200 is not enough here. The answer's code must be the text "success"; another text or a
    // number such as 10000 counts as a failure.
    const struct {
        const char* answer;
        bool succeeds;
    } cases[] = {
        {R"({"code":"success"})", true},
        {R"({"code":"fail"})", false},
        {R"({"code":10000})", false},
    };
    for (const auto& c : cases) {
        logging::ClearCapture();
        Service().Script("POST", path, ScriptedAnswer::Json(200, c.answer));
        ErrorCode err;
        EXPECT_EQ(
            TheProject().AddComponentsWithIds({{L"proj-1", L"pub-1"}, {L"构件", L"pub-2"}}, err),
            c.succeeds)
            << c.answer;
        // Compared as parsed JSON, so the order of the map's entries doesn't matter.
        EXPECT_EQ(
            test::BodyJson(Last()),
            test::JsonOf(R"({"softwareVersion":"3.1","publicComponentIdToProjectComponentIdMap":
                                  {"pub-1":"proj-1","pub-2":"构件"}})"))
            << c.answer;
        if (!c.succeeds) {
            const auto lines = ErrorLines();
            // A refusal by content logs two error lines, and the operation's own comes last. The
            // count is asserted first so that back() has a line to return.
            ASSERT_EQ(lines.size(), 2u) << c.answer;
            EXPECT_EQ(lines.back(), L"[ZELSDK]Project::AddLocalComponents error!") << c.answer;
        }
    }
    // The opposite mix: the body says "success" but the status is 500, and the status wins.
    Service().Script("POST", path, ScriptedAnswer::Json(500, R"({"code":"success"})"));
    ErrorCode err;
    EXPECT_FALSE(TheProject().AddComponentsWithIds({}, err));
    test::ExpectStatusError(err, 500);
    // An empty map is not refused locally. It is sent as an empty object.
    EXPECT_EQ(Last().Payload(),
              R"({"softwareVersion":"3.1","publicComponentIdToProjectComponentIdMap":{}})");
    EXPECT_FALSE(TheProject().AddComponentsWithIds({}));
}

// The overloads without an ErrorCode have only the return value to report with, so both outcomes
// are tried.
TEST_F(ProjectItemConfigsTest, FormsWithoutAnErrorCodeGiveTheSameResult) {
    Service().Script("GET", "/project/v2/p1/sub_item/i1/latest",
                     ScriptedAnswer::Json(200, std::string(R"({"data":)") + kStored + "}"));
    EXPECT_TRUE(TheProject().GetLatestProjectItemConfig(config_, L"i1", ConfigType::SubItem));
    // The record is filled just as in the form with an error code; 4 replaces the stale 99.
    EXPECT_EQ(config_.version, 4);
    Service().Script("GET", "/project/v2/p1/sub_item/i1/version/2",
                     ScriptedAnswer::Json(404, "{}"));
    EXPECT_FALSE(TheProject().GetProjectItemConfig(config_, L"i1", ConfigType::SubItem, 2));
}

}  // namespace
}  // namespace zel
