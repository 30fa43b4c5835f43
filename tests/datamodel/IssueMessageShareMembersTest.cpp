// Copy, move and assignment of the issue, message and share structs keep every field; a
// moved-from struct keeps its numbers and flags and has empty texts and containers; every number
// starts at a fixed value.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

#include "IssuedDataSet.h"
#include "SpecialMemberSuite.h"
#include "TeamSharedDatasetInfo.h"
#include "TeamSharedFolderInfo.h"
#include "ZELHTTPIssue.h"
#include "ZELHTTPPayloadMessage.h"

namespace zel {
namespace members {

using namespace http;

// Describes eight structs to the shared typed suite SpecialMemberSuite, then checks the starting
// values of their numbers. Each Traits specialization builds a sample object in Filled, gathers
// flags and numbers in Numbers, and gathers texts and lists in Containers. The split follows what
// a move does to its source: numbers stay behind, texts and containers are emptied. A field added
// to a struct has to be added to Filled and to one of the two tuples, or its loss goes unnoticed.
// The defaults test at the end reuses Numbers on freshly constructed objects.
template <>
struct Traits<IssuedDataSet> {
    static IssuedDataSet Filled() {
        IssuedDataSet d;
        // The flag and the version 4 differ from the defaults false and -1, so a copy that skips
        // either one is visible.
        d.isCurrent = true;
        // A text too long for the small-string buffer lives on the heap, so moving it hands over
        // the buffer instead of copying characters. This one is narrow and is written out in full,
        // whereas the wide texts go through Long.
        d.datasetId = "数据集 identifier longer than any small-string buffer";
        d.datasetName = Long(L"模型");
        d.version = 4;
        return d;
    }
    static auto Numbers(const IssuedDataSet& d) { return std::make_tuple(d.isCurrent, d.version); }
    // std::make_tuple stores copies, so a tuple taken before a move keeps its values when the
    // object is emptied.
    static auto Containers(const IssuedDataSet& d) {
        return std::make_tuple(d.datasetId, d.datasetName);
    }
};

template <>
struct Traits<ZELHTTPIssueRelationDataset> {
    static ZELHTTPIssueRelationDataset Filled() {
        ZELHTTPIssueRelationDataset r;
        r.isCurrent = true;
        r.datasetId = Long(L"d1");
        r.datasetName = Long(L"模型");
        r.teamId = Long(L"t1");
        r.teamName = Long(L"结构组");
        r.displayVersion = Long(L"V3");
        r.version = 3;
        // Set against its default of false, like isCurrent, so that both flags are tested by a
        // copy.
        r.deleted = true;
        return r;
    }
    // The flags belong here and not in Containers, because moving a bool leaves the source
    // unchanged.
    static auto Numbers(const ZELHTTPIssueRelationDataset& r) {
        return std::make_tuple(r.isCurrent, r.version, r.deleted);
    }
    static auto Containers(const ZELHTTPIssueRelationDataset& r) {
        return std::make_tuple(r.datasetId, r.datasetName, r.teamId, r.teamName, r.displayVersion);
    }
};

template <>
struct Traits<ZELHTTPIssue> {
    static ZELHTTPIssue Filled() {
        ZELHTTPIssue i;
        i.camera = Long(L"camera");
        i.creationTime = Long(L"2024-01-01");
        i.datasetId = Long(L"d1");
        i.description = Long(L"描述");
        i.elementId = Long(L"e1");
        i.elementName = Long(L"梁");
        i.file = Long(L"file");
        // Differs from the default of -1.
        i.id = 12;
        i.markCoordinate = Long(L"1,2,3");
        i.memo = Long(L"Open");
        i.teamId = Long(L"t1");
        i.teamName = Long(L"结构组");
        i.title = Long(L"碰撞");
        i.updateTime = Long(L"2024-01-02");
        i.userId = Long(L"u1");
        i.userName = Long(L"张工");
        i.type = Long(L"Comments");
        // One filled and one default entry, so the list holds an element with long texts next to
        // one with none.
        i.issueDatasets = {Traits<ZELHTTPIssueRelationDataset>::Filled(),
                           ZELHTTPIssueRelationDataset()};
        return i;
    }
    // A single number is still wrapped in a tuple, to keep the same shape for each struct.
    static auto Numbers(const ZELHTTPIssue& i) { return std::make_tuple(i.id); }
    static auto Containers(const ZELHTTPIssue& i) {
        // The strings are compared directly, but issueDatasets holds structs and therefore goes
        // through ContainersOf. All sixteen texts must be listed here for a forgotten one to be
        // noticed.
        return std::make_tuple(i.camera, i.creationTime, i.datasetId, i.description, i.elementId,
                               i.elementName, i.file, i.markCoordinate, i.memo, i.teamId,
                               i.teamName, i.title, i.updateTime, i.userId, i.userName, i.type,
                               ContainersOf(i.issueDatasets));
    }
};

template <>
struct Traits<ZELHTTPQueryIssueAck> {
    static ZELHTTPQueryIssueAck Filled() {
        ZELHTTPQueryIssueAck a;
        // Zero is a real change here, because a fresh envelope starts at -1.
        a.code = 0;
        a.msg = Long(L"ok");
        // Nests three levels deep: the envelope holds an issue, which in turn holds relation
        // datasets.
        a.data = {Traits<ZELHTTPIssue>::Filled()};
        return a;
    }
    static auto Numbers(const ZELHTTPQueryIssueAck& a) { return std::make_tuple(a.code); }
    static auto Containers(const ZELHTTPQueryIssueAck& a) {
        return std::make_tuple(a.msg, ContainersOf(a.data));
    }
};

template <>
struct Traits<ZELHTTPPayloadMessageContent> {
    static ZELHTTPPayloadMessageContent Filled() {
        ZELHTTPPayloadMessageContent c;
        c.content = Long(L"内容");
        c.producerType = Long(L"SYSTEM");
        c.consumerType = Long(L"USER");
        c.hasRead = true;
        c.deleted = true;
        // 2^41 does not fit in 32 bits, so a timestamp squeezed through an int would lose its
        // value. The shift has to start from an int64_t, since shifting a 32-bit int by 41 is
        // undefined.
        c.createTimestamp = int64_t{1} << 41;
        // The extra 5 keeps the two timestamps apart, so swapping them in a copy would show.
        c.updateTimestamp = (int64_t{1} << 41) + 5;
        return c;
    }
    static auto Numbers(const ZELHTTPPayloadMessageContent& c) {
        return std::make_tuple(c.hasRead, c.deleted, c.createTimestamp, c.updateTimestamp);
    }
    static auto Containers(const ZELHTTPPayloadMessageContent& c) {
        return std::make_tuple(c.content, c.producerType, c.consumerType);
    }
};

template <>
struct Traits<ZELHTTPPayloadMessage> {
    static ZELHTTPPayloadMessage Filled() {
        ZELHTTPPayloadMessage m;
        // This is a stored flag, not a query on contents: it is true here although contents has an
        // entry.
        m.empty = true;
        m.producerSourceId = Long(L"source");
        m.producerType = Long(L"SYSTEM");
        m.consumerId = Long(L"u1");
        m.consumerType = Long(L"USER");
        m.contents = {Traits<ZELHTTPPayloadMessageContent>::Filled()};
        return m;
    }
    static auto Numbers(const ZELHTTPPayloadMessage& m) { return std::make_tuple(m.empty); }
    static auto Containers(const ZELHTTPPayloadMessage& m) {
        return std::make_tuple(m.producerSourceId, m.producerType, m.consumerId, m.consumerType,
                               ContainersOf(m.contents));
    }
};

template <>
struct Traits<TeamSharedDatasetInfo> {
    static TeamSharedDatasetInfo Filled() {
        TeamSharedDatasetInfo t;
        t.teamId = Long(L"t1");
        t.teamName = Long(L"结构组");
        // Two entries, so that the order and number of the ids are compared too.
        t.resourceIds = {Long(L"d1"), Long(L"d2")};
        return t;
    }
    // There are no numbers to keep, so the tuple is empty, and two empty tuples compare equal.
    static auto Numbers(const TeamSharedDatasetInfo&) { return std::make_tuple(); }
    static auto Containers(const TeamSharedDatasetInfo& t) {
        return std::make_tuple(t.teamId, t.teamName, t.resourceIds);
    }
};

template <>
struct Traits<TeamSharedFolderInfo> {
    static TeamSharedFolderInfo Filled() {
        TeamSharedFolderInfo t;
        t.teamId = Long(L"t1");
        t.teamName = Long(L"结构组");
        // One id in this struct, where TeamSharedDatasetInfo has a list of them.
        t.resourceId = Long(L"f1");
        return t;
    }
    static auto Numbers(const TeamSharedFolderInfo&) { return std::make_tuple(); }
    static auto Containers(const TeamSharedFolderInfo& t) {
        return std::make_tuple(t.teamId, t.teamName, t.resourceId);
    }
};

using ExportedStructs =
    ::testing::Types<IssuedDataSet, ZELHTTPIssueRelationDataset, ZELHTTPIssue, ZELHTTPQueryIssueAck,
                     ZELHTTPPayloadMessageContent, ZELHTTPPayloadMessage, TeamSharedDatasetInfo,
                     TeamSharedFolderInfo>;
// Runs the suite's tests once for each listed type. The Traits specializations must stand before
// this line, since a specialization has to be declared before its first use.
INSTANTIATE_TYPED_TEST_SUITE_P(IssueMessageShareMembers, SpecialMemberSuite, ExportedStructs);

}  // namespace members

namespace {

using namespace http;
using members::Traits;

TEST(IssueMessageShareDefaults, NumbersStartAtFixedValues) {
    // The order follows Numbers: isCurrent is false, then version is -1.
    EXPECT_EQ(Traits<IssuedDataSet>::Numbers(IssuedDataSet()), std::make_tuple(false, -1));
    EXPECT_EQ(Traits<ZELHTTPIssueRelationDataset>::Numbers(ZELHTTPIssueRelationDataset()),
              std::make_tuple(false, -1, false));
    EXPECT_EQ(ZELHTTPIssue().id, -1);
    EXPECT_EQ(ZELHTTPQueryIssueAck().code, -1);
    // ZELHTTPMessage has no Traits here, so its field is read directly.
    EXPECT_EQ(ZELHTTPMessage().messageId, -1);
    // Timestamps start at 0, unlike the ids, versions and codes in this test, which start at -1.
    EXPECT_EQ(Traits<ZELHTTPPayloadMessageContent>::Numbers(ZELHTTPPayloadMessageContent()),
              std::make_tuple(false, false, int64_t{0}, int64_t{0}));
    EXPECT_FALSE(ZELHTTPPayloadMessage().empty);
}

}  // namespace
}  // namespace zel
