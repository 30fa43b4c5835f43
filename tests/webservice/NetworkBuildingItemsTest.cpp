// Building-item operations and the configuration envelope against the scripted service.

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
using test::Refusal;
using test::RefusedCase;
using test::ScriptedAnswer;
using test::StaleRecord;

// The record has no id member, so a test can tell that an id it finds later came from somewhere
// else. Its configValue is JSON text inside JSON, so reading it takes two parses: the record
// first, then the envelope, of which only the data member, {"name":"1号楼","floors":3}, is kept.
const char kStored[] = R"({"version":4,"birthTime":"2026-01-02T03:04:05Z",
    "creationTime":"2026-01-03T00:00:00Z",
    "configValue":"{\"appKey\":\"BIM-MODEL\",\"schemaVersion\":1,\"schemaKey\":\"SubItem\",\"data\":{\"name\":\"1号楼\",\"floors\":3}}"})";

// ----- The envelope ------------------------------------------------------------------------

TEST(ConfigEnvelope, WrapsTheDocumentInInsertionOrder) {
    // The results are compared as whole text, so member order and spacing count. The input { "b":
    // 2, "a": 1 } must come out as {"b":2,"a":1}: blanks dropped, b still ahead of a. The cpprest
    // parser sorts object members by name unless told to keep their order, and that would put a
    // first.
    const struct {
        ConfigType type;
        // An empty text marks a type that gets no envelope. SubItemGridConfig is written under the
        // schema key GridConfig with schema version 4, while the enumerator GridConfig itself is
        // refused, so the key cannot be derived from the enumerator's name.
        std::wstring text;
    } cases[] = {
        {ConfigType::SubItem,
         LR"({"appKey":"BIM-MODEL","schemaVersion":1,"schemaKey":"SubItem","data":{"b":2,"a":1}})"},
        {ConfigType::ElevationSet,
         LR"({"appKey":"BIM-MODEL","schemaVersion":1,"schemaKey":"ElevationSet","data":{"b":2,"a":1}})"},
        {ConfigType::SubItemGridConfig,
         LR"({"appKey":"BIM-MODEL","schemaVersion":4,"schemaKey":"GridConfig","data":{"b":2,"a":1}})"},
        {ConfigType::Coordinate,
         LR"({"appKey":"BIM-MODEL","schemaVersion":1,"schemaKey":"Coordinate","data":{"b":2,"a":1}})"},
        {ConfigType::SpaceConfig, L""},
        {ConfigType::GridConfig, L""},
        {static_cast<ConfigType>(6), L""},
        {static_cast<ConfigType>(-1), L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZelWebService::CreateConfigEnvelopeJson(LR"({ "b": 2, "a": 1 })", c.type), c.text)
            << static_cast<int>(c.type);
    }
}

TEST(ConfigEnvelope, TakesAnyJsonDocumentAndRefusesOtherText) {
    // Whatever is valid JSON becomes the data member, not only objects. The row "abc" with its
    // quotes is a JSON string, while the bare words not json are refused. A complete object
    // followed by more text is refused too, so the parser has to use up the whole input.
    // Characters beyond ASCII pass through unescaped.
    const struct {
        std::wstring document;
        std::wstring text;
    } cases[] = {
        {LR"([1,"二",{"x":null}])",
         LR"({"appKey":"BIM-MODEL","schemaVersion":1,"schemaKey":"SubItem","data":[1,"二",{"x":null}]})"},
        {LR"("abc")",
         LR"({"appKey":"BIM-MODEL","schemaVersion":1,"schemaKey":"SubItem","data":"abc"})"},
        {LR"({"名称":"楼栋 𝄞"})",
         LR"({"appKey":"BIM-MODEL","schemaVersion":1,"schemaKey":"SubItem","data":{"名称":"楼栋 𝄞"}})"},
        {L"", L""},
        {L"{", L""},
        {L"not json", L""},
        {LR"({"a":1} trailing)", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZelWebService::CreateConfigEnvelopeJson(c.document, ConfigType::SubItem), c.text)
            << utils::toString(c.document);
    }
}

TEST(ConfigEnvelope, DataMemberComesBackOut) {
    // Objects and arrays come back as JSON text, but a string comes back as its bare content
    // without quotes. A number, a boolean, null, a missing member, an envelope that is an array
    // and text that is not JSON all give the same empty result, so a caller cannot tell these
    // apart.
    const struct {
        std::wstring envelope;
        std::wstring data;
    } cases[] = {
        {LR"({"data":{"b":2,"a":[1,2]}})", LR"({"b":2,"a":[1,2]})"},
        {LR"({"schemaKey":"SubItem","data":[1,2,3]})", L"[1,2,3]"},
        {LR"({"data":"abc"})", L"abc"},
        {LR"({"data":"楼"})", L"楼"},
        {LR"({"data":12})", L""},
        {LR"({"data":true})", L""},
        {LR"({"data":null})", L""},
        {LR"({"appKey":"BIM-MODEL"})", L""},
        {LR"([{"data":1}])", L""},
        {L"not json", L""},
        {L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZelWebService::ExtractDataMember(c.envelope), c.data)
            << utils::toString(c.envelope);
    }
    // The round trip gives back the identical text only because this document has no blanks
    // between its tokens. Wrapping drops them, as the first test shows, and a document that is a
    // JSON string would come back without its quotes.
    const std::wstring document = LR"({"name":"一号楼","levels":[1,2]})";
    EXPECT_EQ(ZelWebService::ExtractDataMember(
                  ZelWebService::CreateConfigEnvelopeJson(document, ConfigType::Coordinate)),
              document);
}

TEST(StoredConfigReader, TakesOnlyMembersOfTheirType) {
    // The record starts with recognisable values, such as version 99, so a member that was skipped
    // can be told from one that was overwritten with an empty value.
    auto record = StaleRecord(ConfigType::Coordinate);
    // Each of the four members has the wrong type here: a string for the version, numbers or null
    // for the texts. They are skipped one by one without an error, and the record keeps what it
    // held.
    ZelWebService::ReadStoredConfig(
        test::JsonOf(R"({"version":"4","configValue":7,"birthTime":1,"creationTime":null})"),
        record);
    EXPECT_EQ(record.version, 99);
    EXPECT_EQ(record.configValue, L"stale-value");
    EXPECT_EQ(record.birthTime, L"stale-birth");
    EXPECT_EQ(record.creationTime, L"stale-creation");

    // The same record is read into again, now with members of the right type. The id and the
    // configType stay stale because this reader does not fill them; the operations that call for a
    // record set those two themselves.
    ZelWebService::ReadStoredConfig(test::JsonOf(kStored), record);
    EXPECT_EQ(record.version, 4);
    EXPECT_EQ(record.configValue, LR"({"name":"1号楼","floors":3})");
    EXPECT_EQ(record.birthTime, L"2026-01-02T03:04:05Z");
    EXPECT_EQ(record.creationTime, L"2026-01-03T00:00:00Z");
    EXPECT_EQ(record.id, L"stale-id");
    EXPECT_EQ(record.configType, ConfigType::Coordinate);

    // 4294967296 is 2^32 and does not fit 32 bits, so the version is left at the 4 of the read
    // before instead of being cut to 0. The configValue is a string and therefore taken, but x is
    // not JSON, so what is extracted from it is empty and replaces the earlier value.
    ZelWebService::ReadStoredConfig(test::JsonOf(R"({"version":4294967296,"configValue":"x"})"),
                                    record);
    EXPECT_EQ(record.version, 4);
    EXPECT_EQ(record.configValue, L"");
}

// ----- Operations --------------------------------------------------------------------------

class BuildingItemOps : public test::ServiceFixture {};

TEST_F(BuildingItemOps, AddSendsTheEnvelopeAndTakesTheNewId) {
    // The answer is scripted under method and path, before the call that needs it. The number 5
    // passed to the operation becomes the last segment of that path.
    Service().Script("POST", "/project/v2/p1/sub_item/5",
                     ScriptedAnswer::Json(200, R"({"code":10000,"data":{"id":"item-9"}})"));
    ErrorCode err;
    std::wstring newId = L"before";
    EXPECT_TRUE(ZelWebService::AddBuildingItem(err, newId, L"p1", 5, LR"({"name":"1号楼"})"));
    EXPECT_EQ(newId, L"item-9");
    const auto request = Service().LastRequest();
    // The request is checked before it is dereferenced: if nothing had been sent, the test stops
    // here instead of reading through an empty result.
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->target, "/project/v2/p1/sub_item/5");
    EXPECT_EQ(
        request->body,
        R"({"appKey":"BIM-MODEL","schemaVersion":1,"schemaKey":"SubItem","data":{"name":"1号楼"}})");
    EXPECT_FALSE(err.HasError());
}

TEST_F(BuildingItemOps, AddKeepsTheIdWhenTheAnswerHasNone) {
    // The three answers have no data, an id that is a number, and data that is not an object. Each
    // still counts as success because the status is 200, so a true result does not prove that
    // newId was filled. The -1 goes into the path as it stands.
    for (const char* answer : {"{}", R"({"data":{"id":12}})", R"({"data":"item"})"}) {
        Service().Script("POST", "/project/v2/p1/sub_item/-1", ScriptedAnswer::Json(200, answer));
        ErrorCode err;
        std::wstring newId = L"before";
        EXPECT_TRUE(ZelWebService::AddBuildingItem(err, newId, L"p1", -1, L"{}")) << answer;
        EXPECT_EQ(newId, L"before") << answer;
    }
}

TEST_F(BuildingItemOps, WritesOfBrokenDocumentsAreRefusedUnsent) {
    // A truncated object, no text at all and XML are refused with the value FAILED. The message
    // opens with the name of the operation and goes on with the same words for both, so a new row
    // has to spell the operation exactly.
    const std::vector<RefusedCase> cases = {
        {"AddBuildingItem not JSON",
         [](ErrorCode& err) {
             std::wstring id = L"before";
             return ZelWebService::AddBuildingItem(err, id, L"p1", 1, L"{\"name\":");
         },
         Refusal{ErrorValue::FAILED, L"AddBuildingItem: the configuration document is not JSON"}},
        {"AddBuildingItem empty",
         [](ErrorCode& err) {
             std::wstring id;
             return ZelWebService::AddBuildingItem(err, id, L"p1", 1, L"");
         },
         Refusal{ErrorValue::FAILED, L"AddBuildingItem: the configuration document is not JSON"}},
        {"UpdateBuildingItem not JSON",
         [](ErrorCode& err) {
             return ZelWebService::UpdateBuildingItem(err, L"p1", 1, L"i1", L"<xml/>");
         },
         Refusal{ErrorValue::FAILED,
                 L"UpdateBuildingItem: the configuration document is not JSON"}},
    };
    ExpectRefusedLocally(Service(), cases);
    // A refusal made before sending is told through the ErrorCode alone. An answer with a failing
    // status, by contrast, writes one error line.
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(BuildingItemOps, UpdateAndDeleteAddressTheItemAtItsRevision) {
    // Both operations take the revision before the item id, but the path has them the other way
    // round: i1 first, then 3. Update and delete share this address and differ only in the method.
    Service().Script("PUT", "/project/v2/p1/sub_item/i1/3", ScriptedAnswer::Json(200, "{}"));
    Service().Script("DELETE", "/project/v2/p1/sub_item/i1/3", ScriptedAnswer::Json(200, "{}"));
    ErrorCode err;
    EXPECT_TRUE(ZelWebService::UpdateBuildingItem(err, L"p1", 3, L"i1", L"[1]"));
    EXPECT_TRUE(ZelWebService::DeleteBuildingItem(err, L"p1", 3, L"i1"));
    const auto requests = Service().Requests();
    // The size is asserted before the entries are indexed. Both calls finish before they return,
    // so the PUT is entry 0 and the DELETE entry 1.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "PUT");
    EXPECT_EQ(requests[0].body,
              R"({"appKey":"BIM-MODEL","schemaVersion":1,"schemaKey":"SubItem","data":[1]})");
    EXPECT_EQ(requests[1].method, "DELETE");
    EXPECT_EQ(requests[1].target, "/project/v2/p1/sub_item/i1/3");
    EXPECT_EQ(requests[1].body, "");
}

TEST_F(BuildingItemOps, IdentifiersStayOnePathSegment) {
    // The prefix answers whatever the path turns into, so a wrongly encoded identifier still gets
    // its answer and shows up in the comparison of the target below.
    Service().ScriptPrefix("GET", "/project/", ScriptedAnswer::Json(200, "{}"));
    ErrorCode err;
    ProjectItemConfig record;
    EXPECT_TRUE(ZelWebService::GetBuildingItem(err, record, L"p/1", L"../i 1", 2));
    ASSERT_TRUE(Service().LastRequest());
    // The slash in each identifier becomes %2F and the blank %20, so p/1 and ../i 1 each remain a
    // single segment. Left as they are, the two dots and the slash would read as a step up the
    // path.
    EXPECT_EQ(Service().LastRequest()->target, "/project/v2/p%2F1/sub_item/..%2Fi%201/version/2");
}

TEST_F(BuildingItemOps, OneItemIsReadFromTheDataObject) {
    // The stored record is spliced in as raw JSON to be the value of data. Both addresses give the
    // same body, so the read of a given version and the read of the latest one can be held to the
    // same results.
    Service().Script("GET", "/project/v2/p1/sub_item/i1/version/4",
                     ScriptedAnswer::Json(200, std::string(R"({"data":)") + kStored + "}"));
    Service().Script("GET", "/project/v2/p1/sub_item/i1/latest",
                     ScriptedAnswer::Json(200, std::string(R"({"data":)") + kStored + "}"));
    ErrorCode err;
    auto record = StaleRecord(ConfigType::Coordinate);
    EXPECT_TRUE(ZelWebService::GetBuildingItem(err, record, L"p1", L"i1", 4));
    // The type was Coordinate before the call, so SubItem shows that the operation sets it. The id
    // i1 can only come from the argument, since the stored record has none.
    EXPECT_EQ(record.configType, ConfigType::SubItem);
    EXPECT_EQ(record.id, L"i1");
    EXPECT_EQ(record.version, 4);
    EXPECT_EQ(record.configValue, LR"({"name":"1号楼","floors":3})");
    EXPECT_EQ(record.birthTime, L"2026-01-02T03:04:05Z");
    EXPECT_EQ(record.creationTime, L"2026-01-03T00:00:00Z");

    // A fresh stale record is used, so nothing left by the first read can make the second one look
    // right.
    auto latest = StaleRecord(ConfigType::Coordinate);
    EXPECT_TRUE(ZelWebService::GetLatestBuildingItem(err, latest, L"p1", L"i1"));
    EXPECT_EQ(latest.version, 4);
    EXPECT_EQ(latest.id, L"i1");
    EXPECT_EQ(Service().LastRequest()->target, "/project/v2/p1/sub_item/i1/latest");
}

TEST_F(BuildingItemOps, OneItemWithoutDataKeepsTheAnswerFields) {
    // With data missing, an array or null, the call still returns true, but only the type and the
    // id are written. Version and value keep what the caller passed in, so a caller that reuses a
    // record cannot tell old contents from new.
    for (const char* answer : {"{}", R"({"data":[{"version":1}]})", R"({"data":null})"}) {
        Service().Script("GET", "/project/v2/p1/sub_item/i1/latest",
                         ScriptedAnswer::Json(200, answer));
        ErrorCode err;
        auto record = StaleRecord(ConfigType::Coordinate);
        EXPECT_TRUE(ZelWebService::GetLatestBuildingItem(err, record, L"p1", L"i1")) << answer;
        EXPECT_EQ(record.configType, ConfigType::SubItem) << answer;
        EXPECT_EQ(record.id, L"i1") << answer;
        EXPECT_EQ(record.version, 99) << answer;
        EXPECT_EQ(record.configValue, L"stale-value") << answer;
    }
}

TEST_F(BuildingItemOps, ListReplacesEveryRecordWithTheAnswer) {
    Service().Script(
        "GET", "/project/v2/p1/sub_item/revision/7",
        ScriptedAnswer::Json(200, std::string(R"({"data":[)") +
                                      R"({"id":"a","version":4,"birthTime":"2026-01-02T03:04:05Z",
                                       "creationTime":"2026-01-03T00:00:00Z",
                                       "configValue":"{\"data\":{\"k\":1}}"},)" +
                                      R"({"id":7,"version":"x"}]})"));
    ErrorCode err;
    // Three stale records meet an answer of two entries, so the list has to shrink and the two
    // records that remain have to be rebuilt, not merely updated.
    std::vector<ProjectItemConfig> records(3, StaleRecord(ConfigType::Coordinate));
    EXPECT_TRUE(ZelWebService::GetBuildingItems(err, records, L"p1", 7));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].configType, ConfigType::SubItem);
    EXPECT_EQ(records[0].id, L"a");
    EXPECT_EQ(records[0].version, 4);
    EXPECT_EQ(records[0].configValue, LR"({"k":1})");
    EXPECT_EQ(records[0].birthTime, L"2026-01-02T03:04:05Z");
    EXPECT_EQ(records[0].creationTime, L"2026-01-03T00:00:00Z");
    // Nothing of the earlier contents survives in a record the answer left unfilled.
    EXPECT_EQ(records[1].configType, ConfigType::SubItem);
    // Unlike a single read, which takes the id from its argument, the list takes it from each
    // entry. Here it is the number 7, not a string, so it is left empty, and the version "x"
    // leaves 0.
    EXPECT_EQ(records[1].id, L"");
    EXPECT_EQ(records[1].version, 0);
    EXPECT_EQ(records[1].configValue, L"");
    EXPECT_EQ(records[1].birthTime, L"");
    EXPECT_EQ(records[1].creationTime, L"");
}

TEST_F(BuildingItemOps, ListWithoutDataArrayLeavesTheRecords) {
    // Only an array under data counts as a list. Without one the two old records stay and the call
    // still succeeds; an empty array is a real answer and empties the list.
    const struct {
        const char* answer;
        size_t size;
    } cases[] = {{"{}", 2}, {R"({"data":{}})", 2}, {R"({"data":[]})", 0}};
    for (const auto& c : cases) {
        Service().Script("GET", "/project/v2/p1/sub_item/revision/1",
                         ScriptedAnswer::Json(200, c.answer));
        ErrorCode err;
        std::vector<ProjectItemConfig> records(2, StaleRecord(ConfigType::Coordinate));
        EXPECT_TRUE(ZelWebService::GetBuildingItems(err, records, L"p1", 1)) << c.answer;
        ASSERT_EQ(records.size(), c.size) << c.answer;
        for (const auto& record : records) {
            EXPECT_EQ(record.id, L"stale-id") << c.answer;
        }
    }
}

TEST_F(BuildingItemOps, AssociationPostsTheFourIds) {
    Service().Script("POST", "/project/design/config/data/bind", ScriptedAnswer::Json(200, "{}"));
    ErrorCode err;
    EXPECT_TRUE(ZelWebService::AssociateDatasetAndBuildingItem(err, L"p1", L"d1", L"i1"));
    const auto request = Service().LastRequest();
    ASSERT_TRUE(request);
    // The body is compared as text, so its order matters: the members are sorted by name, not in
    // the order of the arguments p1, d1, i1. The configType is not an argument; the operation
    // fills in SubItem.
    EXPECT_EQ(request->body,
              R"({"cfgId":"i1","configType":"SubItem","dataId":"d1","projectId":"p1"})");
}

TEST_F(BuildingItemOps, ItemIdsOfADatasetAreTheNumbersInDecimal) {
    // Fractions are cut toward zero: 12.9 gives 12 and -3.7 gives -3. 9007199254740993 is 2^53 +
    // 1, which a double cannot hold, so it survives only if read as an integer.
    // 18446744073709551615 is 2^64 - 1, the largest accepted value, and 1.8e19 lies just below it
    // while 1e20 lies above. An entry without a usable number still takes its place as an empty
    // string.
    Service().Script("GET", "/project/design/config/data/by/design",
                     ScriptedAnswer::Json(200, R"({"data":[{"cfgId":12},{"cfgId":12.9},
                         {"cfgId":-3.7},{"cfgId":"15"},{},{"cfgId":9007199254740993},
                         {"cfgId":1e20},{"cfgId":18446744073709551615}, 4,
                         {"cfgId":1e308},{"cfgId":-1e308},{"cfgId":1.8e19}]})"));
    ErrorCode err;
    // The list starts with as many entries as the answer has, twelve, so a leftover cannot be
    // found by the size but shows up as the word stale.
    std::vector<std::wstring> ids(12, L"stale");
    EXPECT_TRUE(ZelWebService::GetBuildingItemIdsByDatasetId(err, ids, L"p 1", L"d&1"));
    // A number past the 64-bit range is no id: its entry is refused like a malformed one.
    EXPECT_EQ(ids, (std::vector<std::wstring>{L"12", L"12", L"-3", L"", L"", L"9007199254740993",
                                              L"", L"18446744073709551615", L"", L"", L"",
                                              L"18000000000000000000"}));
    const auto request = Service().LastRequest();
    ASSERT_TRUE(request);
    // The ampersand in d&1 must go out as %26; unencoded it would end the dataId parameter early.
    // The script above names the path without its query, so the query is checked only here.
    EXPECT_EQ(request->target,
              "/project/design/config/data/by/design?dataId=d%261&projectId=p%201&type=SubItem");
}

TEST_F(BuildingItemOps, DatasetIdsOfAnItemAreTheStrings) {
    Service().Script("GET", "/project/design/config/data/by/cfg",
                     ScriptedAnswer::Json(200, R"({"data":[{"dataId":"d1"},{"dataId":2},
                         {"dataId":"数据集"}]})"));
    ErrorCode err;
    std::vector<std::wstring> ids(5, L"stale");
    EXPECT_TRUE(ZelWebService::GetDatasetIdsByBuildingItemId(err, ids, L"p1", L"i1"));
    EXPECT_EQ(ids, (std::vector<std::wstring>{L"d1", L"", L"数据集"}));
    EXPECT_EQ(Service().LastRequest()->target,
              "/project/design/config/data/by/cfg?cfgId=i1&projectId=p1&type=SubItem");

    // The second answer for the same path has no data array, so the three ids of the first call
    // stay in the list.
    Service().Script("GET", "/project/design/config/data/by/cfg", ScriptedAnswer::Json(200, "{}"));
    EXPECT_TRUE(ZelWebService::GetDatasetIdsByBuildingItemId(err, ids, L"p1", L"i1"));
    EXPECT_EQ(ids.size(), 3u);
}

TEST_F(BuildingItemOps, AStatusOtherThan200FailsWithItsLine) {
    // Nothing is scripted in this test, so the service answers each call with 404. The lambdas
    // below capture these variables by reference and write to them, so they are declared ahead of
    // the table.
    ProjectItemConfig record;
    std::vector<ProjectItemConfig> records;
    std::vector<std::wstring> ids;
    std::wstring newId;
    const struct {
        const char* name;
        std::function<bool(ErrorCode&)> call;
    } cases[] = {
        {"AddBuildingItem",
         [&](ErrorCode& e) { return ZelWebService::AddBuildingItem(e, newId, L"p1", 1, L"{}"); }},
        {"UpdateBuildingItem",
         [&](ErrorCode& e) { return ZelWebService::UpdateBuildingItem(e, L"p1", 1, L"i", L"{}"); }},
        {"DeleteBuildingItem",
         [&](ErrorCode& e) { return ZelWebService::DeleteBuildingItem(e, L"p1", 1, L"i"); }},
        {"GetBuildingItem",
         [&](ErrorCode& e) { return ZelWebService::GetBuildingItem(e, record, L"p1", L"i", 1); }},
        {"GetLatestBuildingItem",
         [&](ErrorCode& e) {
             return ZelWebService::GetLatestBuildingItem(e, record, L"p1", L"i");
         }},
        {"GetBuildingItems",
         [&](ErrorCode& e) { return ZelWebService::GetBuildingItems(e, records, L"p1", 1); }},
        {"AssociateDatasetAndBuildingItem",
         [&](ErrorCode& e) {
             return ZelWebService::AssociateDatasetAndBuildingItem(e, L"p1", L"d", L"i");
         }},
        {"GetBuildingItemIdsByDatasetId",
         [&](ErrorCode& e) {
             return ZelWebService::GetBuildingItemIdsByDatasetId(e, ids, L"p1", L"d");
         }},
        {"GetDatasetIdsByBuildingItemId",
         [&](ErrorCode& e) {
             return ZelWebService::GetDatasetIdsByBuildingItemId(e, ids, L"p1", L"i");
         }},
    };
    for (const auto& c : cases) {
        // The error lines are compared as a whole list with exactly one entry, so the line of the
        // previous operation has to be cleared first.
        logging::ClearCapture();
        ErrorCode err;
        EXPECT_FALSE(c.call(err)) << c.name;
        // The expected line is built from the row's name, for example
        // [ZELSDK]Project::AddBuildingItem - code:404, so the name must match what the operation
        // logs.
        EXPECT_EQ(ErrorLines(),
                  std::vector<std::wstring>{L"[ZELSDK]Project::" + utils::toWstring(c.name) +
                                            L" - code:404"})
            << c.name;
        // Only the network library's own status error is held; the operation assigns nothing.
        EXPECT_FALSE(HeldCategory<GenericError>(err)) << c.name;
        const auto status = HeldCategory<HttpError>(err);
        ASSERT_TRUE(status) << c.name;
        EXPECT_EQ(status->GetCode(), 404) << c.name;
    }
    // Nine operations make nine requests: a 404 is not tried again.
    EXPECT_EQ(Service().RequestCount(), 9u);
}

TEST_F(BuildingItemOps, A201CountsAsFailure) {
    // HTTP counts 201 among its success codes, but the operation accepts 200 alone.
    Service().Script("DELETE", "/project/v2/p1/sub_item/i1/1", ScriptedAnswer::Json(201, "{}"));
    ErrorCode err;
    EXPECT_FALSE(ZelWebService::DeleteBuildingItem(err, L"p1", 1, L"i1"));
    EXPECT_EQ(ErrorLines(),
              std::vector<std::wstring>{L"[ZELSDK]Project::DeleteBuildingItem - code:201"});
}

TEST_F(BuildingItemOps, AnAnswerThatIsNotJsonThrows) {
    // The body is the same valid JSON that empties the list in an earlier test. Here it is sent as
    // plain text, so it is the declared type that makes the read throw.
    Service().Script("GET", "/project/v2/p1/sub_item/revision/1",
                     ScriptedAnswer::Text(200, R"({"data":[]})"));
    ErrorCode err;
    std::vector<ProjectItemConfig> records(1, StaleRecord(ConfigType::Coordinate));
    EXPECT_ANY_THROW(ZelWebService::GetBuildingItems(err, records, L"p1", 1));
    // The exception comes before the list is touched: the stale record is still there, where a
    // successful read of this body would have removed it.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id, L"stale-id");
}

}  // namespace
}  // namespace zel
