// Item-configuration and configuration-scope operations against the scripted service.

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
#include "ZelLogging/Testing.h"
#include "webservice/NetworkProject.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace {

using test::ErrorLines;
using test::ExpectGenericFailure;
using test::ExpectRefusedLocally;
using test::HeldCategory;
using test::kOnlyLogged;
using test::Refusal;
using test::RefusedCase;
using test::ScriptedAnswer;
using test::StaleRecord;

// Checks the configuration calls of ZelWebService by the requests they send and the records they
// fill. For item configurations the caller's document is parsed and wrapped in an envelope with
// app key, schema version and schema key; reading takes the wrapper off again and keeps the inner
// data in configValue. A scope configuration is sent without such a wrapper. The reading tests
// start from stale records, so that members a call leaves alone can be told from those it writes.
// Log lines are captured across calls and have to be cleared where a test checks one call by
// itself.
class ItemConfigOps : public test::ServiceFixture {};

TEST_F(ItemConfigOps, CreateNamesThePathAndTheEnvelopeByType) {
    // The name in the path and the schema key are chosen separately. ElevationSet is sent under
    // SpaceConfig but keeps ElevationSet as its key, and SubItemGridConfig uses GridConfig for
    // both. The schema version is 4 for the grid and 1 for the other types.
    const struct {
        ConfigType type;
        const char* target;
        const char* body;
    } cases[] = {
        {ConfigType::ElevationSet, "/project/v2/p1/sub_item/i1/config/type/SpaceConfig",
         R"({"appKey":"BIM-MODEL","schemaVersion":1,"schemaKey":"ElevationSet","data":{"h":3.5}})"},
        {ConfigType::SubItemGridConfig, "/project/v2/p1/sub_item/i1/config/type/GridConfig",
         R"({"appKey":"BIM-MODEL","schemaVersion":4,"schemaKey":"GridConfig","data":{"h":3.5}})"},
        {ConfigType::Coordinate, "/project/v2/p1/sub_item/i1/config/type/Coordinate",
         R"({"appKey":"BIM-MODEL","schemaVersion":1,"schemaKey":"Coordinate","data":{"h":3.5}})"},
        {ConfigType::SubItem, "/project/v2/p1/sub_item/i1/config/type/SubItem",
         R"({"appKey":"BIM-MODEL","schemaVersion":1,"schemaKey":"SubItem","data":{"h":3.5}})"},
    };
    for (const auto& c : cases) {
        Service().Script("POST", c.target, ScriptedAnswer::Json(200, "{}"));
        ErrorCode err;
        EXPECT_TRUE(
            ZelWebService::CreateProjectItemConfig(err, L"i1", c.type, LR"({"h":3.5})", L"p1"))
            << c.target;
        const auto request = Service().LastRequest();
        // Stops the test when nothing was sent, since the lines below dereference the result.
        ASSERT_TRUE(request);
        EXPECT_EQ(request->method, "POST");
        EXPECT_EQ(request->target, c.target);
        // Compared as text, not as parsed JSON, so the order of the members is part of the check.
        // The document appears as an object under data, not as a quoted string.
        EXPECT_EQ(request->body, c.body);
    }
}

TEST_F(ItemConfigOps, WritesWithoutAnEnvelopeAreRefusedUnsent) {
    // Takes the type as an int so that 6 and -1 can be cast and passed in.
    auto create = [](int type, std::wstring document) {
        // Both values are captured by copy because the call runs later, inside
        // ExpectRefusedLocally.
        return [type, document](ErrorCode& err) {
            return ZelWebService::CreateProjectItemConfig(err, L"i1", static_cast<ConfigType>(type),
                                                          document, L"p1");
        };
    };
    // Same shape as create, with a fixed version 1 that plays no part in the refusals.
    auto update = [](int type, std::wstring document) {
        return [type, document](ErrorCode& err) {
            return ZelWebService::UpdateProjectItemConfig(err, L"i1", static_cast<ConfigType>(type),
                                                          1, document, L"p1");
        };
    };
    // Creating and updating do not refuse the same types: SubItem can be created, as the test
    // above shows, but not updated. Types 0 and 1 are refused by both with different texts. The
    // rows with types 3 and 5 are turned down for the document, and an empty text counts as not
    // being JSON.
    const std::vector<RefusedCase> cases = {
        {"create SpaceConfig", create(0, L"{}"),
         Refusal{ErrorValue::FAILED,
                 L"CreateProjectItemConfig: configuration type 0 has no envelope"}},
        {"create GridConfig", create(1, L"{}"),
         Refusal{ErrorValue::FAILED,
                 L"CreateProjectItemConfig: configuration type 1 has no envelope"}},
        {"create 6", create(6, L"{}"),
         Refusal{ErrorValue::FAILED,
                 L"CreateProjectItemConfig: configuration type 6 has no envelope"}},
        {"create -1", create(-1, L"{}"),
         Refusal{ErrorValue::FAILED,
                 L"CreateProjectItemConfig: configuration type -1 has no envelope"}},
        {"create not JSON", create(5, L"{x}"),
         Refusal{ErrorValue::FAILED,
                 L"CreateProjectItemConfig: the configuration document is not JSON"}},
        {"create empty", create(3, L""),
         Refusal{ErrorValue::FAILED,
                 L"CreateProjectItemConfig: the configuration document is not JSON"}},
        {"update SpaceConfig", update(0, L"{}"),
         Refusal{ErrorValue::FAILED, L"UpdateProjectItemConfig::参数输入有误"}},
        {"update GridConfig", update(1, L"{}"),
         Refusal{ErrorValue::FAILED, L"UpdateProjectItemConfig::参数输入有误"}},
        {"update SubItem", update(2, L"{}"),
         Refusal{ErrorValue::FAILED, L"UpdateProjectItemConfig::参数输入有误"}},
        {"update 6", update(6, L"{}"),
         Refusal{ErrorValue::FAILED,
                 L"UpdateProjectItemConfig: configuration type 6 has no envelope"}},
        {"update -1", update(-1, L"{}"),
         Refusal{ErrorValue::FAILED,
                 L"UpdateProjectItemConfig: configuration type -1 has no envelope"}},
        {"update not JSON", update(5, L"{\"a\":"),
         Refusal{ErrorValue::FAILED,
                 L"UpdateProjectItemConfig: the configuration document is not JSON"}},
    };
    // Each row brings its own refusal, so no common one is passed.
    ExpectRefusedLocally(Service(), cases);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(ItemConfigOps, UpdatePutsTheEnvelopeAtItsVersion) {
    // An update uses another path than a create: config/subItem/i1 in place of sub_item/i1/config,
    // with the version at the end.
    const char target[] = "/project/v2/p1/config/subItem/i1/type/Coordinate/version/2";
    Service().Script("PUT", target, ScriptedAnswer::Json(200, "{}"));
    ErrorCode err;
    // The document may be an array as well as an object. The 2 goes into the path only; the
    // schemaVersion in the envelope stays 1, so the two numbers are independent.
    EXPECT_TRUE(ZelWebService::UpdateProjectItemConfig(err, L"i1", ConfigType::Coordinate, 2, L"[]",
                                                       L"p1"));
    const auto request = Service().LastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "PUT");
    EXPECT_EQ(request->target, target);
    EXPECT_EQ(request->body,
              R"({"appKey":"BIM-MODEL","schemaVersion":1,"schemaKey":"Coordinate","data":[]})");
}

TEST_F(ItemConfigOps, OneConfigurationIsReadFromTheDataObject) {
    const char target[] = "/project/v2/p1/config/i1/GridConfig/version/3";
    // configValue is JSON text inside a JSON string, so the call has to parse it a second time to
    // reach the data in the envelope.
    Service().Script("GET", target, ScriptedAnswer::Json(200, R"({"data":{"scopeEntityId":"i1",
        "version":3,"configValue":"{\"schemaKey\":\"GridConfig\",\"data\":[1]}",
        "birthTime":"b","creationTime":"c"}})"));
    ErrorCode err;
    // Starts with another type and stale members, so the values checked below must come from this
    // call.
    auto record = StaleRecord(ConfigType::SubItem);
    EXPECT_TRUE(ZelWebService::GetProjectItemConfig(err, record, L"p1", L"i1",
                                                    ConfigType::SubItemGridConfig, 3));
    EXPECT_EQ(Service().LastRequest()->target, target);
    EXPECT_EQ(record.configType, ConfigType::SubItemGridConfig);
    EXPECT_EQ(record.id, L"i1");
    EXPECT_EQ(record.version, 3);
    // Only the data of the envelope is kept: the schema key is dropped and [1] remains as text.
    EXPECT_EQ(record.configValue, L"[1]");
    EXPECT_EQ(record.birthTime, L"b");
    EXPECT_EQ(record.creationTime, L"c");
}

TEST_F(ItemConfigOps, OneConfigurationWithoutDataOnlyTakesTheType) {
    const char target[] = "/project/v2/p1/config/i1/Coordinate/version/1";
    // Three ways to get no usable member: no data at all, a data object whose id is a number, and
    // an error status whose body would otherwise be readable. The first two still count as
    // success, so true does not promise a filled record.
    const struct {
        ScriptedAnswer answer;
        bool result;
    } cases[] = {
        {ScriptedAnswer::Json(200, "{}"), true},
        {ScriptedAnswer::Json(200, R"({"data":{"scopeEntityId":5}})"), true},
        {ScriptedAnswer::Json(500, R"({"data":{"scopeEntityId":"x"}})"), false},
    };
    for (const auto& c : cases) {
        Service().Script("GET", target, c.answer);
        ErrorCode err;
        auto record = StaleRecord(ConfigType::SubItem);
        EXPECT_EQ(ZelWebService::GetProjectItemConfig(err, record, L"p1", L"i1",
                                                      ConfigType::Coordinate, 1),
                  c.result);
        // The type comes from the argument and is set even when the status is 500. A changed
        // configType is therefore no sign that the read worked.
        EXPECT_EQ(record.configType, ConfigType::Coordinate);
        // Also holds for the row with scopeEntityId 5: a number is not turned into text, and the
        // old id stays.
        EXPECT_EQ(record.id, L"stale-id");
        EXPECT_EQ(record.version, 99);
        EXPECT_EQ(record.configValue, L"stale-value");
    }
}

TEST_F(ItemConfigOps, LatestConfigurationsCarryTheirRevision) {
    const char target[] = "/project/v2/p1/config/binder/i1/type/Coordinate/latest";
    const struct {
        const char* name;
        ScriptedAnswer answer;
        bool result;
        // Becomes -1 unless data is an array, and 0 for an empty array. Otherwise the last
        // readable revision counts: 7 then 8 gives 8, 7 then the text "9" gives 7, and a lone
        // element without one gives -1.
        int revision;
        // The old records survive when data is missing or not an array, and are replaced
        // otherwise, even by an empty list.
        size_t records;
    } cases[] = {
        {"status 500", ScriptedAnswer::Json(500, R"({"data":[]})"), false, -1, 3},
        {"no data", ScriptedAnswer::Json(200, "{}"), true, -1, 3},
        {"data an object", ScriptedAnswer::Json(200, R"({"data":{"revision":4}})"), true, -1, 3},
        {"empty data", ScriptedAnswer::Json(200, R"({"data":[]})"), true, 0, 0},
        {"two revisions", ScriptedAnswer::Json(200, R"({"data":[{"revision":7},{"revision":8}]})"),
         true, 8, 2},
        {"last without revision",
         ScriptedAnswer::Json(200, R"({"data":[{"revision":7},{"revision":"9"}]})"), true, 7, 2},
        {"no revision at all", ScriptedAnswer::Json(200, R"({"data":[{}]})"), true, -1, 1},
    };
    for (const auto& c : cases) {
        Service().Script("GET", target, c.answer);
        ErrorCode err;
        // Three records, because no row delivers three elements; a 3 afterwards means that the
        // vector was left alone.
        std::vector<ProjectItemConfig> records(3, StaleRecord(ConfigType::SubItem));
        // No row expects 42, so a revision that was not written would be noticed.
        int revision = 42;
        EXPECT_EQ(ZelWebService::GetLatestConfigByProjectIdAndOwnerId(
                      err, records, revision, L"p1", L"i1", ConfigType::Coordinate),
                  c.result)
            << c.name;
        EXPECT_EQ(revision, c.revision) << c.name;
        EXPECT_EQ(records.size(), c.records) << c.name;
    }
}

TEST_F(ItemConfigOps, LatestConfigurationsTakeTheirIdByType) {
    // The first element is complete and carries two different ids. The second has nothing but a
    // version given as text.
    const std::string answer = R"({"data":[{"id":"item-1","scopeEntityId":"scope-1","version":2,
        "revision":5,"configValue":"{\"data\":{\"x\":0}}","birthTime":"b","creationTime":"c"},
        {"version":"3"}]})";
    const struct {
        // SubItem takes its id from the member id, the other two types from scopeEntityId. The
        // last row shows that reading uses the same SpaceConfig path name for ElevationSet as
        // creating does.
        ConfigType type;
        const char* target;
        std::wstring id;
    } cases[] = {
        {ConfigType::SubItem, "/project/v2/p1/config/binder/b1/type/SubItem/latest", L"item-1"},
        {ConfigType::Coordinate, "/project/v2/p1/config/binder/b1/type/Coordinate/latest",
         L"scope-1"},
        {ConfigType::ElevationSet, "/project/v2/p1/config/binder/b1/type/SpaceConfig/latest",
         L"scope-1"},
    };
    for (const auto& c : cases) {
        Service().Script("GET", c.target, ScriptedAnswer::Json(200, answer));
        ErrorCode err;
        std::vector<ProjectItemConfig> records(3, StaleRecord(ConfigType::SubItem));
        int revision = 0;
        ASSERT_TRUE(ZelWebService::GetLatestConfigByProjectIdAndOwnerId(err, records, revision,
                                                                        L"p1", L"b1", c.type));
        EXPECT_EQ(Service().LastRequest()->target, c.target);
        // The 5 comes from the first element; the second has no revision and does not reset it.
        EXPECT_EQ(revision, 5);
        // Ends the test on another count, since both records are indexed below.
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].configType, c.type);
        EXPECT_EQ(records[0].id, c.id);
        EXPECT_EQ(records[0].version, 2);
        // Taken from the data inside the configValue text, as in the read of a single
        // configuration.
        EXPECT_EQ(records[0].configValue, LR"({"x":0})");
        EXPECT_EQ(records[0].birthTime, L"b");
        EXPECT_EQ(records[0].creationTime, L"c");
        // The second record holds only what its element gave: nothing of the stale record.
        EXPECT_EQ(records[1].configType, c.type);
        EXPECT_EQ(records[1].id, L"");
        // The version "3" is text, so it is not read as a number and the member stays 0.
        EXPECT_EQ(records[1].version, 0);
        EXPECT_EQ(records[1].configValue, L"");
        EXPECT_EQ(records[1].birthTime, L"");
    }
}

TEST_F(ItemConfigOps, ScopeConfigurationIsPostedAsParsed) {
    const char target[] = "/project/config/scope/Project/p1/type/GridConfig";
    Service().Script("POST", target, ScriptedAnswer::Json(200, "{}"));
    ErrorCode err;
    // The schema key comes first in this text but second in the request below, so the text is
    // parsed and written anew and not passed through. No schemaVersion or data is added around it.
    EXPECT_TRUE(ZelWebService::UpdateProjectConfig(
        err, LR"({"schemaKey":"GridConfig","appKey":"BIM-MODEL"})", L"p1", ConfigType::GridConfig));
    const auto request = Service().LastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->target, target);
    EXPECT_EQ(request->body, R"({"appKey":"BIM-MODEL","schemaKey":"GridConfig"})");

    // Replaces the first answer, so the same path now fails.
    Service().Script("POST", target, ScriptedAnswer::Json(404, "{}"));
    // Drops what the first call may have logged, so the check below covers the failing call alone.
    // Unlike the item operations, this one returns false on a 404 without an error line.
    logging::ClearCapture();
    EXPECT_FALSE(ZelWebService::UpdateProjectConfig(err, L"{}", L"p1", ConfigType::GridConfig));
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(ItemConfigOps, ScopeConfigurationWithEmptyArgumentsOnlyLogs) {
    const auto update = [](std::wstring text, std::wstring id) {
        // Copies both texts, which have to last until the helper makes the call.
        return [text, id](ErrorCode& err) {
            return ZelWebService::UpdateProjectConfig(err, text, id, ConfigType::GridConfig);
        };
    };
    const std::wstring emptyContent = L"[ZELSDK]UpdateProjectConfig未正常执行：configContent为空";
    const std::wstring emptyProject = L"[ZELSDK]UpdateProjectConfig未正常执行：projectId为空";
    // The content is checked before the project id: with both empty, only the line about the
    // content is logged. These refusals show up in the log and the return value.
    ExpectRefusedLocally(
        Service(), {{"no content", update(L"", L"p1"), kOnlyLogged, std::vector{emptyContent}},
                    {"neither", update(L"", L""), kOnlyLogged, std::vector{emptyContent}},
                    {"no project", update(L"{}", L""), kOnlyLogged, std::vector{emptyProject}}});
    ErrorCode err;
    // Text that is not empty but cannot be parsed leaves the call as an exception, whereas
    // creating and updating an item configuration turn it into a refusal. Callers that pass on
    // foreign text have to expect the throw.
    EXPECT_THROW(ZelWebService::UpdateProjectConfig(err, L"{", L"p1", ConfigType::GridConfig),
                 web::json::json_exception);
    // The parsing comes before the sending, so the exception leaves no request behind.
    EXPECT_EQ(Service().RequestCount(), 0u);
}

TEST_F(ItemConfigOps, AStatusOtherThan200FailsWithItsLine) {
    // These outputs are declared before the table because its lambdas capture them by reference.
    ProjectItemConfig record;
    std::vector<ProjectItemConfig> records;
    int revision = 0;
    const struct {
        const char* name;
        // A std::function is needed because some of the calls capture the outputs and others
        // capture nothing, which gives them different types.
        std::function<bool(ErrorCode&)> call;
    } cases[] = {
        {"CreateProjectItemConfig",
         [](ErrorCode& e) {
             return ZelWebService::CreateProjectItemConfig(e, L"i", ConfigType::Coordinate, L"{}",
                                                           L"p1");
         }},
        {"GetProjectItemConfig",
         [&](ErrorCode& e) {
             return ZelWebService::GetProjectItemConfig(e, record, L"p1", L"i",
                                                        ConfigType::Coordinate, 1);
         }},
        {"UpdateProjectItemConfig",
         [](ErrorCode& e) {
             return ZelWebService::UpdateProjectItemConfig(e, L"i", ConfigType::Coordinate, 1,
                                                           L"{}", L"p1");
         }},
        {"GetLatestConfigByProjectIdAndOwnerId",
         [&](ErrorCode& e) {
             return ZelWebService::GetLatestConfigByProjectIdAndOwnerId(
                 e, records, revision, L"p1", L"i", ConfigType::Coordinate);
         }},
    };
    for (const auto& c : cases) {
        // Without this, lines from earlier calls would still be in the list and the exact
        // comparison below would fail from the second call on.
        logging::ClearCapture();
        ErrorCode err;
        // Nothing is scripted in this test; the service answers these paths with 404, which is the
        // status in the expected lines.
        EXPECT_FALSE(c.call(err)) << c.name;
        // These operations log under Project::, not under ZelWebService:: as the issue operations
        // do.
        EXPECT_EQ(ErrorLines(),
                  std::vector<std::wstring>{L"[ZELSDK]Project::" + utils::toWstring(c.name) +
                                            L" - code:404"})
            << c.name;
        // A bad status does not leave a GenericError, so a caller can tell it from the local
        // refusals above.
        EXPECT_FALSE(HeldCategory<GenericError>(err)) << c.name;
    }
    // Four calls and four requests: a 404 is not retried.
    EXPECT_EQ(Service().RequestCount(), 4u);
    // It started at 0, so the latest-configuration call has set it to -1 although it failed.
    EXPECT_EQ(revision, -1);
}

}  // namespace
}  // namespace zel
