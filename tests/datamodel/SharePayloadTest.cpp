// Share records, share contents, permission resources, linked teams and team shares.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordTestSupport.h"
#include "TeamSharedDatasetInfo.h"
#include "ZELHTTPPayloadShare.h"
#include "ZelLogging/Testing.h"
#include "datamodel/ZelPayloadProcessor.h"

namespace zel {
namespace {

using test::JsonOf;

using http::ZELHTTPShareContent;
using http::ZELHTTPShareRecord;

// A member of another type is treated as absent rather than as an error: the numeric name comes
// out empty while the members around it are still read.
TEST(SharePayload, RecordTakesOnlyStrings) {
    const auto record = ZelPayloadProcessor::CreateShareRecordByJson(JsonOf(R"({
        "id": "r1", "shareId": "s1", "consumedId": "t2", "name": 5, "status": "Shared"})"));
    EXPECT_EQ(record.id, L"r1");
    EXPECT_EQ(record.shareId, L"s1");
    EXPECT_EQ(record.consumedId, L"t2");
    EXPECT_TRUE(record.name.empty());
    EXPECT_EQ(record.status, L"Shared");
}

// Records and contents are replaced only by a non-empty "data" array. Each element names its
// id both ways, so that one body serves both readers.
TEST(SharePayload, ListsAreReplacedOnlyByANonEmptyDataArray) {
    // Elements are not filtered. One that is not an object, or has no id, still takes its place in
    // the list with an empty id, so the last body gives three entries: a, an empty one for the 3,
    // and b. A body that is itself an array counts as having no "data".
    const struct {
        const char* body;
        std::vector<std::wstring> ids;
    } cases[] = {
        {R"({"data": []})", {L"old1", L"old2"}},
        {R"({"data": {}})", {L"old1", L"old2"}},
        {R"({"code": 10000})", {L"old1", L"old2"}},
        {R"([{"id": "bare", "dataSet": {"id": "bare"}}])", {L"old1", L"old2"}},
        {"null", {L"old1", L"old2"}},
        {R"({"data": [{}]})", {L""}},
        {R"({"data": [{"id": "a", "dataSet": {"id": "a"}}, 3,
                      {"id": "b", "dataSet": {"id": "b"}}]})",
         {L"a", L"", L"b"}},
    };
    for (const auto& c : cases) {
        auto records = test::TwoOldRecords<ZELHTTPShareRecord>();
        ZelPayloadProcessor::CreateShareRecordsByJson(JsonOf(c.body), records);
        EXPECT_EQ(test::IdsOf(records), c.ids) << c.body;

        // Seeded with the same ids as the old records, so that c.ids is the expected list for both
        // readers, also when nothing is replaced.
        std::vector<ZELHTTPShareContent> contents(2);
        contents[0].id = L"old1";
        contents[1].id = L"old2";
        ZelPayloadProcessor::CreateShareContentsByJson(JsonOf(c.body), contents);
        std::vector<std::wstring> contentIds;
        for (const auto& content : contents) {
            contentIds.push_back(content.id);
        }
        EXPECT_EQ(contentIds, c.ids) << c.body;
    }
}

// The id and name come from the nested "dataSet", the versions from the array beside it, and
// neither depends on the other. In the second case 3 and 6 survive: "4" is a string, {} has no
// version, 5 is not an object and 2.5 is not an integer. A "versions" that is not an array gives
// none.
TEST(SharePayload, ContentReadsDatasetAndIntegerVersions) {
    const struct {
        const char* element;
        std::wstring id;
        std::wstring name;
        std::vector<int> versions;
    } cases[] = {
        {R"({"dataSet": {"id": "d1", "name": "结构"}, "versions": [{"version": 1}]})",
         L"d1",
         L"结构",
         {1}},
        {R"({"versions": [{"version": 3}, {"version": "4"}, {}, 5, {"version": 2.5},
                          {"version": 6}]})",
         L"",
         L"",
         {3, 6}},
        {R"({"dataSet": "d1", "versions": [{"version": 3}]})", L"", L"", {3}},
        {R"({"dataSet": {"id": 1, "name": "n"}, "versions": {"version": 3}})", L"", L"n", {}},
        {"[]", L"", L"", {}},
    };
    for (const auto& c : cases) {
        const auto content = ZelPayloadProcessor::CreateShareContentByJson(JsonOf(c.element));
        EXPECT_EQ(content.id, c.id) << c.element;
        EXPECT_EQ(content.name, c.name) << c.element;
        EXPECT_EQ(content.versions, c.versions) << c.element;
    }
}

// An id is returned only if the type matches exactly, case included, and the id is a string. Of
// the Folder entries f1 and f5 remain: one has no id, one has the number 3, and f2 is typed
// "folder". The entry f4 has no type and appears in no list.
TEST(SharePayload, ResourceIdsOfTheAskedKind) {
    const auto body = JsonOf(R"({"data": [
        {"resourceType": "Folder", "resourceId": "f1"},
        {"resourceType": "DataSet", "resourceId": "d1"},
        {"resourceType": "Folder"},
        {"resourceType": "folder", "resourceId": "f2"},
        {"resourceType": "Folder", "resourceId": 3},
        {"resourceId": "f4"},
        {"resourceType": "Folder", "resourceId": "f5"},
        {"resourceType": "", "resourceId": "e1"}]})");
    const struct {
        std::wstring kind;
        std::vector<std::wstring> ids;
    } cases[] = {
        {L"Folder", {L"f1", L"f5"}},
        {L"DataSet", {L"d1"}},
        {L"Project", {}},
        {L"", {L"e1"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZelPayloadProcessor::CreateResourceIdsByJson(body, c.kind), c.ids);
    }
    // Without a "data" array the answer is an empty list, not an exception, whether data is an
    // object, missing, or the body is no object at all.
    for (const char* noData : {R"({"data": {}})", "{}", "[]", "null"}) {
        EXPECT_TRUE(ZelPayloadProcessor::CreateResourceIdsByJson(JsonOf(noData), L"Folder").empty())
            << noData;
    }
}

// Elements without a string id are passed over, not taken as a failure: {"id": 7} is skipped and
// t2 wins over the later t3. If no element qualifies, the caller's value stays as it was.
TEST(SharePayload, TeamIdIsTheFirstStringId) {
    const struct {
        const char* body;
        std::wstring teamId;
    } cases[] = {
        {R"({"data": [{"id": 7}, {"id": "t2"}, {"id": "t3"}]})", L"t2"},
        {R"({"data": [{"name": "x"}, {"id": "t2"}]})", L"t2"},
        {R"({"data": [{"id": 7}]})", L"old"},
        {R"({"data": []})", L"old"},
        {R"({"data": {}})", L"old"},
        {R"({"data": {"id": "t9"}})", L"old"},
        {"[]", L"old"},
    };
    for (const auto& c : cases) {
        // Seeded so that an untouched output shows as "old", which an empty start could not tell
        // from a written empty id.
        std::wstring teamId = L"old";
        ZelPayloadProcessor::CreateTeamIdByJson(JsonOf(c.body), teamId);
        EXPECT_EQ(teamId, c.teamId) << c.body;
    }
}

// Of the six resources only a and e pass. The others fall out for a Folder type, a missing
// resourceId, a type that differs in case, and a missing type. The order of the array is kept.
TEST(SharePayload, TeamSharedDatasetsKeepOnlyDatasets) {
    const auto info = ZelPayloadProcessor::CreateTeamSharedDatasetsByJson(JsonOf(R"({
        "teamId": "t1", "teamName": "结构组",
        "resources": [{"type": "DataSet", "resourceId": "a"}, {"type": "Folder", "resourceId": "b"},
                      {"type": "DataSet"}, {"type": "dataset", "resourceId": "c"},
                      {"resourceId": "d"}, {"type": "DataSet", "resourceId": "e"}]})"));
    EXPECT_EQ(info.teamId, L"t1");
    EXPECT_EQ(info.teamName, L"结构组");
    EXPECT_EQ(info.resourceIds, (std::vector<std::wstring>{L"a", L"e"}));

    // A single object in place of the resources array is not read as a list of one, and a numeric
    // teamId gives an empty text.
    const auto bare = ZelPayloadProcessor::CreateTeamSharedDatasetsByJson(
        JsonOf(R"({"teamId": 1, "resources": {"type": "DataSet", "resourceId": "a"}})"));
    EXPECT_TRUE(bare.teamId.empty());
    EXPECT_TRUE(bare.resourceIds.empty());
}

// These readers treat an unexpected shape as an ordinary result, unlike the permission and space
// readers, which log errors for some input. The body puts an object where the list readers look
// for an array, so each of them takes its "nothing to read" path.
TEST(SharePayload, NoShareReaderLogs) {
    logging::ClearCapture();
    const auto body = JsonOf(R"({"data": {"id": 1}})");
    std::vector<ZELHTTPShareRecord> records;
    ZelPayloadProcessor::CreateShareRecordsByJson(body, records);
    std::vector<ZELHTTPShareContent> contents;
    ZelPayloadProcessor::CreateShareContentsByJson(body, contents);
    std::wstring teamId;
    ZelPayloadProcessor::CreateTeamIdByJson(body, teamId);
    ZelPayloadProcessor::CreateResourceIdsByJson(body, L"Folder");
    ZelPayloadProcessor::CreateTeamSharedDatasetsByJson(body);
    // Checked on the raw capture, so that even a diagnostic record would fail the test.
    EXPECT_TRUE(logging::CapturedLines().empty());
}

}  // namespace
}  // namespace zel
