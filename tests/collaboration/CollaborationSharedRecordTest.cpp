// The shared record: what it was made with, and the datasets it fetches through the share
// contents of its own id.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "../datamodel/SpecialMemberChecks.h"
#include "CollaborationSharedRecord.h"
#include "OperationTestSupport.h"
#include "ZelLogging/Control.h"

namespace zel {

namespace members {
// Describes the dataset info to the shared copy and move checks called at the end of the tests.
// Numbers is empty because the struct's only integers sit inside a vector, which moves as the
// texts do.
template <>
struct Traits<CollaborationSharedDatasetInfo> {
    static CollaborationSharedDatasetInfo Filled() {
        CollaborationSharedDatasetInfo info;
        info.id = Long(L"d1");
        info.name = Long(L"结构");
        // Neither ascending nor descending, so a copy that reordered the versions would not
        // compare equal.
        info.versions = {4, 2, 9};
        return info;
    }
    static auto Numbers(const CollaborationSharedDatasetInfo&) { return std::make_tuple(); }
    static auto Containers(const CollaborationSharedDatasetInfo& info) {
        // make_tuple copies the members, so a tuple taken before a move still holds the old values
        // afterwards.
        return std::make_tuple(info.id, info.name, info.versions);
    }
};
}  // namespace members

namespace {

using test::BodyJson;
using test::JsonOf;
using test::ScriptedAnswer;

class SharedRecord : public test::SingleAttemptFixture {
protected:
    // Made as the team handle makes it: id, status, name, share id, consumed id.
    std::shared_ptr<ICollaborationSharedRecord> record_ =
        std::make_shared<CollaborationSharedRecord>(L"r1", ShareStatus::Consumed, L"第一次共享",
                                                    L"sh1", L"t9");
};

// Name, share id and consumed id are all strings, so swapped constructor arguments would still
// compile; distinct values expose a swap. The zero request count shows that these getters answer
// from memory.
TEST_F(SharedRecord, KeepsWhatItWasMadeWithInArgumentOrder) {
    EXPECT_EQ(record_->GetStatus(), ShareStatus::Consumed);
    EXPECT_EQ(record_->GetName(), L"第一次共享");
    EXPECT_EQ(record_->GetShareId(), L"sh1");
    EXPECT_EQ(Service().RequestCount(), 0u);
}

// d2 comes before d1 and version 7 before 2 in the answer, so sorting at either level would fail
// the test.
TEST_F(SharedRecord, DatasetsKeepTheContentsOrderAndVersions) {
    Service().Script("POST", "/project/share/contents", ScriptedAnswer::Json(200, R"({"data": [
        {"dataSet": {"id": "d2", "name": "b"}, "versions": [{"version": 7}, {"version": 2}]},
        {"dataSet": {"id": "d1", "name": "一层"}, "versions": [{"version": 1}]}]})"));
    ErrorCode err;
    const auto datasets = record_->GetSharedDataSets(err);
    ASSERT_EQ(datasets.size(), 2u);
    EXPECT_EQ(datasets[0].id, L"d2");
    EXPECT_EQ(datasets[0].name, L"b");
    EXPECT_EQ(datasets[0].versions, (std::vector<int>{7, 2}));
    EXPECT_EQ(datasets[1].id, L"d1");
    EXPECT_EQ(datasets[1].name, L"一层");
    EXPECT_EQ(datasets[1].versions, (std::vector<int>{1}));
    EXPECT_FALSE(err.HasError());
    // The record's own id is the key; the share id is not.
    EXPECT_EQ(BodyJson(Last()), JsonOf(R"(["r1"])"));
}

// One error code runs through both cases: an empty list leaves it clear, a 500 sets it. Both
// return an empty vector, so only the error code tells them apart.
TEST_F(SharedRecord, EmptyContentsAndRefusalsGiveNoDatasets) {
    Service().Script("POST", "/project/share/contents",
                     ScriptedAnswer::Json(200, R"({"data": []})"));
    ErrorCode err;
    EXPECT_TRUE(record_->GetSharedDataSets(err).empty());
    EXPECT_FALSE(err.HasError());

    // Scripting the same route again replaces its answer, which then serves both remaining calls.
    Service().Script("POST", "/project/share/contents", ScriptedAnswer::Json(500, "{}"));
    EXPECT_TRUE(record_->GetSharedDataSets(err).empty());
    EXPECT_TRUE(err.HasError());
    EXPECT_TRUE(record_->GetSharedDataSets().empty());
    // One request for each of the three calls: the 500 is not sent again under this fixture.
    EXPECT_EQ(Service().RequestCount(), 3u);
}

// The default-constructed value at the end also shows that no field starts with content.
TEST(SharedDatasetInfoMembers, CopiesAndMovesKeepEveryField) {
    members::ExpectCopyConstructionKeepsEveryField<CollaborationSharedDatasetInfo>();
    members::ExpectCopyAssignmentReplacesEveryField<CollaborationSharedDatasetInfo>();
    members::ExpectMoveConstructionTakesTextsAndKeepsNumbers<CollaborationSharedDatasetInfo>();
    members::ExpectMoveAssignmentTakesTextsAndKeepsNumbers<CollaborationSharedDatasetInfo>();
    const CollaborationSharedDatasetInfo empty;
    EXPECT_TRUE(empty.id.empty() && empty.name.empty() && empty.versions.empty());
}

}  // namespace
}  // namespace zel
