// The issue-list reader: envelope, issues, relation datasets and the current dataset.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordTestSupport.h"
#include "ZELHTTPIssue.h"
#include "datamodel/ZelPayloadProcessor.h"

namespace zel {
namespace {

using test::JsonOf;

using http::ZELHTTPIssue;
using http::ZELHTTPQueryIssueAck;

// An envelope that already holds one issue, to see what a reading keeps.
ZELHTTPQueryIssueAck FilledAck() {
    ZELHTTPQueryIssueAck ack;
    // 77, "old" and the id 5 differ from the defaults -1, empty text and -1, so a reader that
    // resets the envelope can be told from one that leaves it alone.
    ack.code = 77;
    ack.msg = L"old";
    ack.data.resize(1);
    ack.data[0].id = 5;
    return ack;
}

// Wraps one array element in a valid envelope, reads it and returns the resulting issue, so the
// tests below can vary the element alone.
ZELHTTPIssue OnlyIssue(const std::string& issueJson) {
    ZELHTTPQueryIssueAck ack;
    EXPECT_TRUE(ZelPayloadProcessor::CreateIssuesByJson(
        JsonOf(R"({"code": 0, "data": [)" + issueJson + "]}"), ack));
    EXPECT_EQ(ack.data.size(), 1u) << issueJson;
    // The EXPECT above records a failure but does not stop, so an empty list has to be handled
    // before the first element is taken. ASSERT cannot be used here, because it returns without a
    // value.
    return ack.data.empty() ? ZELHTTPIssue() : ack.data[0];
}

// A refusal comes before anything is written: code, msg and the old issue all survive. An array
// that holds an envelope is refused as well; it is not unwrapped.
TEST(IssuePayload, BodiesThatAreNoObjectAreRefused) {
    for (const char* body : {"[]", R"([{"code": 0}])", R"("text")", "null", "7"}) {
        auto ack = FilledAck();
        EXPECT_FALSE(ZelPayloadProcessor::CreateIssuesByJson(JsonOf(body), ack)) << body;
        EXPECT_EQ(ack.code, 77) << body;
        EXPECT_EQ(ack.msg, L"old") << body;
        ASSERT_EQ(ack.data.size(), 1u) << body;
        EXPECT_EQ(ack.data[0].id, 5) << body;
    }
}

// Once the body is an object the call succeeds, and code and msg are overwritten even if absent:
// 77 becomes -1 and "old" becomes empty. The issue list is replaced only when data is an array.
TEST(IssuePayload, EnvelopeAlwaysReadAndDataOnlyFromAnArray) {
    const struct {
        // 4294967296 is 2^32 and would narrow to 0, so the expected -1 shows that the range is
        // checked. An empty array clears the list, and two elements give 2, not 3, because the old
        // issue is replaced.
        const char* body;
        int code;
        std::wstring msg;
        size_t issues;  // 1 means the old issue was kept
    } cases[] = {
        {R"({"code": 0, "msg": "ok"})", 0, L"ok", 1},
        {R"({"code": 0, "msg": "ok", "data": {}})", 0, L"ok", 1},
        {R"({"code": 0, "data": null})", 0, L"", 1},
        {R"({"code": "0"})", -1, L"", 1},
        {R"({"code": 1.0, "msg": 3})", -1, L"", 1},
        {R"({"code": 4294967296})", -1, L"", 1},
        {R"({"code": 0, "data": []})", 0, L"", 0},
        {R"({"data": [{}, {}]})", -1, L"", 2},
    };
    for (const auto& c : cases) {
        auto ack = FilledAck();
        EXPECT_TRUE(ZelPayloadProcessor::CreateIssuesByJson(JsonOf(c.body), ack)) << c.body;
        EXPECT_EQ(ack.code, c.code) << c.body;
        EXPECT_EQ(ack.msg, c.msg) << c.body;
        EXPECT_EQ(ack.data.size(), c.issues) << c.body;
    }
}

TEST(IssuePayload, EveryMemberOfAnIssue) {
    const auto issue = OnlyIssue(R"({
        "camera": "cam", "creationTime": "2024-01-01", "datasetId": "d0",
        "description": "描述", "elementId": "e1", "elementName": "梁", "file": "f.rvt", "id": 12,
        "markCoordinate": "1,2,3", "memo": "已解决", "teamId": "t1", "teamName": "结构组",
        "title": "碰撞", "updateTime": "2024-01-02", "userId": "u1", "userName": "张工",
        "type": "碰撞检测",
        "issueDatasets": [{"isCurrent": 0, "datasetId": "d1", "datasetName": "模型",
                           "teamId": "t2", "teamName": "建筑组", "displayVersion": "V3",
                           "version": 3, "deleted": true}]})");
    EXPECT_EQ(issue.camera, L"cam");
    EXPECT_EQ(issue.creationTime, L"2024-01-01");
    // Stays "d0" because the only relation dataset has isCurrent 0; with 1 it would become "d1".
    EXPECT_EQ(issue.datasetId, L"d0");
    EXPECT_EQ(issue.description, L"描述");
    EXPECT_EQ(issue.elementId, L"e1");
    EXPECT_EQ(issue.elementName, L"梁");
    EXPECT_EQ(issue.file, L"f.rvt");
    EXPECT_EQ(issue.id, 12);
    EXPECT_EQ(issue.markCoordinate, L"1,2,3");
    EXPECT_EQ(issue.memo, L"已解决");
    EXPECT_EQ(issue.teamId, L"t1");
    EXPECT_EQ(issue.teamName, L"结构组");
    EXPECT_EQ(issue.title, L"碰撞");
    EXPECT_EQ(issue.updateTime, L"2024-01-02");
    EXPECT_EQ(issue.userId, L"u1");
    EXPECT_EQ(issue.userName, L"张工");
    EXPECT_EQ(issue.type, L"碰撞检测");
    ASSERT_EQ(issue.issueDatasets.size(), 1u);
    const auto& relation = issue.issueDatasets[0];
    EXPECT_FALSE(relation.isCurrent);
    EXPECT_EQ(relation.datasetId, L"d1");
    EXPECT_EQ(relation.datasetName, L"模型");
    EXPECT_EQ(relation.teamId, L"t2");
    EXPECT_EQ(relation.teamName, L"建筑组");
    EXPECT_EQ(relation.displayVersion, L"V3");
    EXPECT_EQ(relation.version, 3);
    EXPECT_TRUE(relation.deleted);
}

TEST(IssuePayload, MistypedMembersKeepTheirDefaults) {
    const struct {
        const char* issue;
        int id;
        std::wstring title;
    } cases[] = {
        {R"({"title": "t"})", -1, L"t"},
        {R"({"id": "12", "title": 5})", -1, L""},
        {R"({"id": 1.5, "title": null})", -1, L""},
        {R"({"id": -3, "title": ["t"]})", -3, L""},
        {"7", -1, L""},
    };
    for (const auto& c : cases) {
        const auto issue = OnlyIssue(c.issue);
        EXPECT_EQ(issue.id, c.id) << c.issue;
        EXPECT_EQ(issue.title, c.title) << c.issue;
        EXPECT_TRUE(issue.issueDatasets.empty()) << c.issue;
    }
}

// The last relation dataset whose "isCurrent" is the integer 1 names the issue's dataset.
TEST(IssuePayload, CurrentRelationDatasetNamesTheIssueDataset) {
    const struct {
        const char* issue;
        // With B and C both current, the later one wins and the result is "C". A current entry
        // without a datasetId still overwrites "A", leaving the text empty.
        std::wstring datasetId;
        // The expected isCurrent of each relation dataset, in order. Only the integer 1 sets it;
        // true, "1" and 2 do not. It is empty in the last case, because an object in place of the
        // array is not read.
        std::vector<bool> current;
    } cases[] = {
        {R"({"datasetId": "A", "issueDatasets": [{"datasetId": "B", "isCurrent": 1}]})",
         L"B",
         {true}},
        {R"({"datasetId": "A", "issueDatasets": [{"datasetId": "B", "isCurrent": 0}]})",
         L"A",
         {false}},
        {R"({"datasetId": "A", "issueDatasets": [{"datasetId": "B", "isCurrent": true}]})",
         L"A",
         {false}},
        {R"({"datasetId": "A", "issueDatasets": [{"datasetId": "B"}]})", L"A", {false}},
        {R"({"datasetId": "A", "issueDatasets": [{"datasetId": "B", "isCurrent": "1"}]})",
         L"A",
         {false}},
        {R"({"datasetId": "A", "issueDatasets": [{"datasetId": "B", "isCurrent": 2}]})",
         L"A",
         {false}},
        {R"({"datasetId": "A", "issueDatasets": [{"datasetId": "B", "isCurrent": 1},
                                                 {"datasetId": "C", "isCurrent": 1}]})",
         L"C",
         {true, true}},
        {R"({"issueDatasets": [{"datasetId": "B", "isCurrent": 1}, {"datasetId": "C"}]})",
         L"B",
         {true, false}},
        {R"({"datasetId": 5, "issueDatasets": [{"datasetId": "B", "isCurrent": 0}]})",
         L"",
         {false}},
        {R"({"datasetId": "A", "issueDatasets": [{"isCurrent": 1}]})", L"", {true}},
        {R"({"datasetId": "A", "issueDatasets": {"datasetId": "B", "isCurrent": 1}})", L"A", {}},
    };
    for (const auto& c : cases) {
        const auto issue = OnlyIssue(c.issue);
        EXPECT_EQ(issue.datasetId, c.datasetId) << c.issue;
        std::vector<bool> current;
        for (const auto& relation : issue.issueDatasets) {
            current.push_back(relation.isCurrent);
        }
        // Comparing the whole vectors checks the number of relation datasets along with their
        // flags.
        EXPECT_EQ(current, c.current) << c.issue;
    }
}

// Here deleted follows the opposite rule to isCurrent: it takes the JSON value true, and the
// integer 1 leaves it false.
TEST(IssuePayload, RelationDatasetDefaults) {
    const struct {
        // 2147483648 is one above the int maximum, so version falls back to -1. An entry that is a
        // string or null still takes a slot, filled with defaults.
        const char* entry;
        int version;
        bool deleted;
        std::wstring displayVersion;
    } cases[] = {
        {R"({"deleted": 1, "version": 4})", 4, false, L""},
        {R"({"deleted": false, "displayVersion": 3})", -1, false, L""},
        {R"({"deleted": true, "version": "4", "displayVersion": "V4"})", -1, true, L"V4"},
        {R"({"version": 2147483648})", -1, false, L""},
        {R"("not an object")", -1, false, L""},
        {"null", -1, false, L""},
    };
    for (const auto& c : cases) {
        const auto issue = OnlyIssue(std::string(R"({"issueDatasets": [)") + c.entry + "]}");
        // Stops before the first element is read if the entry was skipped.
        ASSERT_EQ(issue.issueDatasets.size(), 1u) << c.entry;
        const auto& relation = issue.issueDatasets[0];
        EXPECT_EQ(relation.version, c.version) << c.entry;
        EXPECT_EQ(relation.deleted, c.deleted) << c.entry;
        EXPECT_EQ(relation.displayVersion, c.displayVersion) << c.entry;
        EXPECT_FALSE(relation.isCurrent) << c.entry;
    }
}

// The ids are deliberately out of order: sorting would give 1, 2, 3 and reversing 2, 1, 3.
TEST(IssuePayload, IssuesKeepTheAnswerOrder) {
    ZELHTTPQueryIssueAck ack;
    ASSERT_TRUE(ZelPayloadProcessor::CreateIssuesByJson(
        JsonOf(R"({"code": 0, "data": [{"id": 3}, {"id": 1}, {"id": 2}]})"), ack));
    std::vector<int> ids;
    for (const auto& issue : ack.data) {
        ids.push_back(issue.id);
    }
    EXPECT_EQ(ids, (std::vector<int>{3, 1, 2}));
}

}  // namespace
}  // namespace zel
