// Dataset version, version-list and related-dataset readers and their records.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "RecordTestSupport.h"
#include "RelatedDatasetInfo.h"
#include "ZELHTTPPayloadVersionMVD.h"
#include "ZelLogging/Control.h"
#include "datamodel/ZelPayloadProcessor.h"

namespace zel {
namespace {

using test::JsonOf;

using http::ZELHTTPDatasetBaseInfo;
using http::ZELHTTPPayloadVersionMVD;
using http::ZELHTTPRelatedDatasetInfo;

// Parses the text with the shared JsonOf helper and passes the value to the version reader, so
// each test can state its response body inline.
ZELHTTPPayloadVersionMVD ReadVersion(const std::string& text) {
    return ZelPayloadProcessor::CreatePayloadVersionMVDByJson(JsonOf(text));
}

// A record nobody has filled differs from one read out of an empty body: here id and version are
// -1, while the reader gives 0 for both when the members are missing. Code that tests for -1
// therefore sees a default record, or a body that really carried -1.
TEST(VersionPayload, DefaultRecordHoldsMinusOnes) {
    const ZELHTTPPayloadVersionMVD version;
    EXPECT_EQ(version.id, -1);
    EXPECT_EQ(version.version, -1);
    EXPECT_EQ(version.suiteCount, -1);
    // refInfo is pointer-like: unset means there is no reference text, which is distinct from an
    // empty text.
    EXPECT_FALSE(version.refInfo);
    EXPECT_TRUE(version.dataSetId.empty());

    const ZELHTTPRelatedDatasetInfo related;
    EXPECT_EQ(related.datasetVersion, -1);
    EXPECT_FALSE(related.mainDataset);
    // The host-side record is a separate type from the HTTP one, so its defaults are checked on
    // their own and have to stay in step.
    const RelatedDatasetInfo hostRecord;
    EXPECT_EQ(hostRecord.datasetVersion, -1);
    EXPECT_FALSE(hostRecord.mainDataset);
}

// The reader takes the version from the "data" object when there is one and otherwise from the
// body itself, so callers need not unwrap the answer first.
TEST(VersionPayload, EnvelopeAndBareObjectGiveTheSameRecord) {
    for (const char* body : {R"({"code": 10000, "msg": "ok",
                                 "data": {"id": 7, "version": 2, "dataSetId": "d1"}})",
                             R"({"id": 7, "version": 2, "dataSetId": "d1"})"}) {
        const auto version = ReadVersion(body);
        EXPECT_EQ(version.id, 7) << body;
        EXPECT_EQ(version.version, 2) << body;
        EXPECT_EQ(version.dataSetId, "d1") << body;
        // suiteCount is in neither body and keeps its -1, unlike id and version, which a missing
        // member turns into 0.
        EXPECT_EQ(version.suiteCount, -1) << body;
        EXPECT_TRUE(version.displayVersion.empty()) << body;
        EXPECT_TRUE(version.metaInfo.empty()) << body;
        EXPECT_FALSE(version.refInfo) << body;
    }
}

// A member counts only if it is an integral number that fits an int. Otherwise id and version
// become 0 and suiteCount becomes -1: "2" as a string, 7.0, 2.5 and 4294967296 (2 to the 32nd) are
// all turned down, while an explicit -1 is kept. Once "data" is an object, nothing outside it is
// read, so {"data": {"version": 5}, "id": 9} gives id 0 and not 9.
TEST(VersionPayload, IntegersDefaultWhenNotIntegers) {
    const struct {
        const char* body;
        int id;
        int version;
        int suiteCount;
    } cases[] = {
        {R"({"id": 7, "version": "2", "suiteCount": 4})", 7, 0, 4},
        {R"({"id": 7.0, "version": 3})", 0, 3, -1},
        {R"({"id": -1, "version": -1, "suiteCount": -1})", -1, -1, -1},
        {R"({"id": 4294967296, "suiteCount": 2.5})", 0, 0, -1},
        // "data" that is not an object: the body itself is the version.
        {R"({"data": [1], "id": 9})", 9, 0, -1},
        {R"({"data": {"version": 5}, "id": 9})", 0, 5, -1},
        {"[]", 0, 0, -1},
    };
    for (const auto& c : cases) {
        const auto version = ReadVersion(c.body);
        EXPECT_EQ(version.id, c.id) << c.body;
        EXPECT_EQ(version.version, c.version) << c.body;
        EXPECT_EQ(version.suiteCount, c.suiteCount) << c.body;
    }
}

TEST(VersionPayload, EveryTextMemberIsRead) {
    const auto version = ReadVersion(R"({"data": {
        "dataSetId": "数据集", "dataSetSourceFile": "源文件.dwg", "displayVersion": "V3",
        "creationTime": "2024-05-01 10:00:00", "status": "Published", "verify": "v",
        "verifyStatus": "ok", "metaInfo": "{\"a\":1}", "viewingInfo": "vi", "rawData": "rd",
        "rawDataFile": "rf", "refInfoFile": "ri", "refInfo": "引用", "suiteCount": 3,
        "verifyStatusCode": 1}})");
    // Narrow members hold UTF-8 and wide members hold wide text. The bytes are spelled out here,
    // three for each of the three characters, so the expected encoding is visible.
    EXPECT_EQ(version.dataSetId, "\xE6\x95\xB0\xE6\x8D\xAE\xE9\x9B\x86");
    EXPECT_EQ(version.dataSetSourceFile, L"源文件.dwg");
    EXPECT_EQ(version.displayVersion, L"V3");
    EXPECT_EQ(version.creationTime, L"2024-05-01 10:00:00");
    EXPECT_EQ(version.status, L"Published");
    EXPECT_EQ(version.verify, "v");
    EXPECT_EQ(version.verifyStatus, "ok");
    // metaInfo arrives as a JSON string whose content happens to be JSON; only the string escapes
    // are undone and the content stays text.
    EXPECT_EQ(version.metaInfo, "{\"a\":1}");
    EXPECT_EQ(version.viewingInfo, "vi");
    EXPECT_EQ(version.rawData, "rd");
    EXPECT_EQ(version.rawDataFile, "rf");
    EXPECT_EQ(version.refInfoFile, "ri");
    // Must stop the test on failure, because the next line dereferences the pointer.
    ASSERT_TRUE(version.refInfo);
    EXPECT_EQ(*version.refInfo, "\xE5\xBC\x95\xE7\x94\xA8");
    EXPECT_EQ(version.suiteCount, 3);

    // Members of the wrong type are not converted: the number 1 does not become "1", and an object
    // under metaInfo is not serialized. A mistyped refInfo leaves the pointer unset instead of
    // pointing at an empty text.
    const auto mistyped = ReadVersion(R"({"status": 1, "metaInfo": {"a": 1}, "refInfo": 5})");
    EXPECT_TRUE(mistyped.status.empty());
    EXPECT_TRUE(mistyped.metaInfo.empty());
    EXPECT_FALSE(mistyped.refInfo);
}

// Copying a record copies the pointer and not the text behind it, so a change through one copy
// shows in the others. Code that needs its own text has to allocate a new one.
TEST(VersionPayload, CopiesShareTheReferenceText) {
    const auto original = ReadVersion(R"({"refInfo": "first"})");
    auto copy = original;
    ASSERT_TRUE(copy.refInfo);
    *copy.refInfo = "changed";
    EXPECT_EQ(*original.refInfo, "changed");

    // Moving hands the pointer over and leaves the source unset, while the text itself, still
    // shared with original, is unchanged.
    auto moved = std::move(copy);
    EXPECT_FALSE(copy.refInfo);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(*moved.refInfo, "changed");
}

// The reader appends to the caller's vector and adds an entry even for an element it cannot read,
// so one existing entry plus three elements gives four and positions still match the array.
TEST(VersionPayload, BaseInfosAppendOneEntryPerElement) {
    std::vector<ZELHTTPDatasetBaseInfo> entries(1);
    entries[0].dataSetId = L"kept";
    EXPECT_TRUE(ZelPayloadProcessor::CreateDatasetBaseInfosByJson(JsonOf(R"([
        {"dataSetId": "a", "version": 1, "id": 11, "status": "WIP", "suiteCount": 2,
         "displayVersion": "V1"},
        5,
        {"dataSetId": 3, "version": "2", "id": 1.5}])"),
                                                                  entries));
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].dataSetId, L"kept");
    EXPECT_EQ(entries[1].dataSetId, L"a");
    EXPECT_EQ(entries[1].version, 1);
    EXPECT_EQ(entries[1].id, 11);
    EXPECT_EQ(entries[1].status, L"WIP");
    EXPECT_EQ(entries[1].suiteCount, 2);
    EXPECT_EQ(entries[1].displayVersion, L"V1");
    // The number 5 and the object with mistyped members end up alike: empty texts and zeros.
    // suiteCount falls back to 0 here, whereas the single-version reader gives -1.
    for (const auto* entry : {&entries[2], &entries[3]}) {
        EXPECT_TRUE(entry->dataSetId.empty());
        EXPECT_EQ(entry->id, 0);
        EXPECT_EQ(entry->version, 0);
        EXPECT_EQ(entry->suiteCount, 0);
        EXPECT_TRUE(entry->status.empty());
    }
}

// Anything but an array returns false and leaves the vector as it was. The third body is a JSON
// string that contains brackets, not an array.
TEST(VersionPayload, BaseInfosRefuseWhatIsNotAnArray) {
    for (const char* body : {"{}", "null", R"("[]")", "3"}) {
        std::vector<ZELHTTPDatasetBaseInfo> entries(2);
        EXPECT_FALSE(ZelPayloadProcessor::CreateDatasetBaseInfosByJson(JsonOf(body), entries))
            << body;
        EXPECT_EQ(entries.size(), 2u) << body;
    }
}

// Linked datasets are appended first and the main one after them, although "mainDataset" comes
// first in the body; only that last record has its flag set. A null main or a "linkedDatasets"
// that is not an array adds nothing. The result is true even for "[]", so success does not mean
// that records were added.
TEST(VersionPayload, RelatedDatasetsPutTheMainOneLast) {
    const struct {
        const char* body;
        std::vector<std::pair<std::wstring, bool>> records;
    } cases[] = {
        {R"({"mainDataset": {"datasetId": "m"},
             "linkedDatasets": [{"datasetId": "l1"}, {"datasetId": "l2"}]})",
         {{L"l1", false}, {L"l2", false}, {L"m", true}}},
        {R"({"mainDataset": null, "linkedDatasets": [{"datasetId": "l1"}]})", {{L"l1", false}}},
        {R"({"mainDataset": {"datasetId": "m"}, "linkedDatasets": {"datasetId": "x"}})",
         {{L"m", true}}},
        {R"({"code": 10000})", {}},
        {"[]", {}},
    };
    for (const auto& c : cases) {
        std::vector<ZELHTTPRelatedDatasetInfo> related;
        EXPECT_TRUE(ZelPayloadProcessor::CreateRelatedDatasetsByJson(JsonOf(c.body), related))
            << c.body;
        // Reducing each record to its id and flag lets a single comparison check count, order and
        // flag together.
        std::vector<std::pair<std::wstring, bool>> records;
        for (const auto& record : related) {
            records.emplace_back(record.datasetId, record.mainDataset);
        }
        EXPECT_EQ(records, c.records) << c.body;
    }
}

// Records are added behind those already in the vector, so the kept one stays at index 0 and the
// linked ones follow at 1 and 2.
TEST(VersionPayload, RelatedDatasetMembersAndAppending) {
    std::vector<ZELHTTPRelatedDatasetInfo> related(1);
    related[0].datasetId = L"kept";
    ASSERT_TRUE(ZelPayloadProcessor::CreateRelatedDatasetsByJson(JsonOf(R"({
        "linkedDatasets": [{"datasetId": "l1", "datasetName": "链接", "datasetVersion": 4,
                            "displayVersion": "V4"},
                           {"datasetId": "l2", "datasetVersion": "5"}]})"),
                                                                 related));
    ASSERT_EQ(related.size(), 3u);
    EXPECT_EQ(related[0].datasetId, L"kept");
    EXPECT_EQ(related[1].datasetName, L"链接");
    EXPECT_EQ(related[1].datasetVersion, 4);
    EXPECT_EQ(related[1].displayVersion, L"V4");
    // The string "5" is not read as a number, and the version stays at the record's default of -1,
    // not the 0 that the version reader would give.
    EXPECT_EQ(related[2].datasetVersion, -1);
    EXPECT_TRUE(related[2].datasetName.empty());
}

// Copy and move, both as construction and as assignment, have to carry every member, so a member
// added to the record belongs in all four.
TEST(VersionPayload, RelatedDatasetInfoSpecialMembers) {
    RelatedDatasetInfo original;
    original.datasetId = L"d1";
    original.datasetName = L"名称";
    original.datasetVersion = 3;
    original.mainDataset = true;

    RelatedDatasetInfo copy(original);
    EXPECT_EQ(copy.datasetName, L"名称");
    EXPECT_EQ(copy.datasetVersion, 3);
    RelatedDatasetInfo moved(std::move(copy));
    EXPECT_TRUE(copy.datasetName.empty());  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(copy.datasetVersion, 3);      // numbers stay in the moved-from record
    EXPECT_TRUE(moved.mainDataset);
    RelatedDatasetInfo assigned;
    // original was only ever copied from, so it still holds its full texts here.
    assigned = original;
    EXPECT_EQ(assigned.datasetId, L"d1");
    assigned = std::move(moved);
    EXPECT_EQ(assigned.datasetName, L"名称");
}

}  // namespace
}  // namespace zel
