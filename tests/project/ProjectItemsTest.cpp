// The building items of a project and their dataset links against the scripted service.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ErrorValue.h"
#include "ProjectFacadeTestSupport.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/HttpMessage.h"

namespace zel {
namespace {

using logging::LogLevel;
using test::ErrorLines;
using test::LinesAt;
using test::ProjectCall;
using test::ScriptedAnswer;

// The project itself is the binder here: p1 stands where a single item's configuration path has
// the item id.
const char kLatestItems[] = "/project/v2/p1/config/binder/p1/type/SubItem/latest";
// The 7 is the revision the tests pass to GetBuildingItems, so the two have to change together.
const char kItemsOfRevision[] = "/project/v2/p1/sub_item/revision/7";
// Scripted without the query string, although the real requests add one, such as
// ?dataId=d1&projectId=p1&type=SubItem. This path is asked with a dataset id and gives item ids;
// the next one works the other way round.
const char kItemIdsOfDataset[] = "/project/design/config/data/by/design";
const char kDatasetIdsOfItem[] = "/project/design/config/data/by/cfg";

// Two items with different revisions, 5 and then 6, so a test can see which one is reported. The
// second has neither version nor configValue and shows what an item gets when they are absent.
const char kItemAnswer[] = R"({"data":[
    {"id":"i1","version":3,"revision":5,"birthTime":"b1","creationTime":"c1",
     "configValue":"{\"data\":{\"name\":\"1号楼\"}}"},
    {"id":"i2","revision":6}]})";

// The tests look mostly at how many of these placeholders are left, so an id is enough.
ProjectItemConfig Stale() {
    ProjectItemConfig item;
    item.id = L"stale";
    return item;
}

// The out-parameters start with recognisable contents, so the tests can tell apart an argument
// left alone, one that was emptied and one that was filled.
class ProjectItemsTest : public test::ProjectFacadeFixture {
protected:
    std::vector<ProjectItemConfig> items_{Stale(), Stale()};
    // Differs from the results the operations give here: 0 for an empty list, -1 for a failure and
    // 6 for kItemAnswer.
    int revision_ = 42;
    std::wstring newItemId_ = L"before";
    std::vector<std::wstring> ids_{L"stale-1", L"stale-2"};

    // Every framed operation, with the arguments the request cases expect.
    std::vector<ProjectCall> Calls() {
        // The order is part of the contract. Two tests pair these calls by index with their own
        // tables, and one also reads positions as groups: 0 and 1 fill items_, 6 and 7 fill ids_.
        // A new operation needs a row in both tables. The lambdas work on the fixture's members,
        // so they may run only while the fixture exists.
        return {
            {"GetLatestBuildingItems",
             [&](ICollaborationProject& p, ErrorCode& e) {
                 return p.GetLatestBuildingItems(items_, revision_, e);
             }},
            {"GetBuildingItems", [&](ICollaborationProject& p,
                                     ErrorCode& e) { return p.GetBuildingItems(items_, 7, e); }},
            {"AddBuildingItem",
             [&](ICollaborationProject& p, ErrorCode& e) {
                 // The -1 is passed on unchanged and ends the path as sub_item/-1.
                 return p.AddBuildingItem(newItemId_, -1, LR"({"name":"1号楼"})", e);
             }},
            {"UpdateBuildingItem",
             [&](ICollaborationProject& p, ErrorCode& e) {
                 // The number comes before the id in the call but after it in the path: 3 and i1
                 // become sub_item/i1/3. Deleting follows the same order.
                 return p.UpdateBuildingItem(3, L"i1", LR"({"name":"2号楼"})", e);
             }},
            {"DeleteBuildingItem", [&](ICollaborationProject& p,
                                       ErrorCode& e) { return p.DeleteBuildingItem(3, L"i1", e); }},
            {"AssociateDatasetAndBuildingItem",
             [&](ICollaborationProject& p, ErrorCode& e) {
                 // Dataset first, item second. In the body they become dataId and cfgId, so
                 // swapped arguments would show there.
                 return p.AssociateDatasetAndBuildingItem(L"d1", L"i1", e);
             }},
            {"GetBuildingItemIdsByDatasetId",
             [&](ICollaborationProject& p, ErrorCode& e) {
                 return p.GetBuildingItemIdsByDatasetId(ids_, L"d1", e);
             }},
            {"GetDatasetIdsByBuildingItemId",
             [&](ICollaborationProject& p, ErrorCode& e) {
                 return p.GetDatasetIdsByBuildingItemId(ids_, L"i1", e);
             }},
        };
    }
};

TEST_F(ProjectItemsTest, EachOperationSendsItsRequest) {
    // Row i describes the request of Calls()[i]. Reads and the delete are expected to have an
    // empty payload.
    const struct {
        const char* method;
        const char* target;
        const char* body;
    } expected[] = {
        {"GET", kLatestItems, ""},
        {"GET", kItemsOfRevision, ""},
        {"POST", "/project/v2/p1/sub_item/-1",
         R"({"appKey":"BIM-MODEL","schemaVersion":1,"schemaKey":"SubItem","data":{"name":"1号楼"}})"},
        {"PUT", "/project/v2/p1/sub_item/i1/3",
         R"({"appKey":"BIM-MODEL","schemaVersion":1,"schemaKey":"SubItem","data":{"name":"2号楼"}})"},
        {"DELETE", "/project/v2/p1/sub_item/i1/3", ""},
        {"POST", "/project/design/config/data/bind",
         R"({"cfgId":"i1","configType":"SubItem","dataId":"d1","projectId":"p1"})"},
        {"GET", "/project/design/config/data/by/design?dataId=d1&projectId=p1&type=SubItem", ""},
        {"GET", "/project/design/config/data/by/cfg?cfgId=i1&projectId=p1&type=SubItem", ""},
    };
    // One item list answers every operation. AddBuildingItem finds no new id in it and the link
    // lookups find neither cfgId nor dataId, yet all of them succeed, so none of these makes the
    // call fail.
    Service().ScriptPrefix("*", "/project/", ScriptedAnswer::Json(200, kItemAnswer));
    const auto calls = Calls();
    // The loop indexes both tables, so a missing row has to stop the test before it reads past the
    // end.
    ASSERT_EQ(calls.size(), std::size(expected));
    for (size_t i = 0; i < calls.size(); ++i) {
        // Makes the count below belong to this call alone: exactly one request, with no extra
        // lookup or repeat.
        Service().ClearRequests();
        ErrorCode err;
        EXPECT_TRUE(calls[i].run(TheProject(), err)) << calls[i].name;
        EXPECT_FALSE(err.HasError()) << calls[i].name;
        ASSERT_EQ(Service().RequestCount(), 1u) << calls[i].name;
        EXPECT_EQ(Last().method, expected[i].method) << calls[i].name;
        EXPECT_EQ(Last().target, expected[i].target) << calls[i].name;
        EXPECT_EQ(Last().Payload(), expected[i].body) << calls[i].name;
    }
    // Nothing clears the capture in the loop, so this holds for the whole series.
    EXPECT_TRUE(ErrorLines().empty());
    EXPECT_TRUE(LinesAt(LogLevel::Warn).empty());
}

TEST_F(ProjectItemsTest, LatestItemsComeWithTheAnswersLastRevision) {
    Service().Script("GET", kLatestItems, ScriptedAnswer::Json(200, kItemAnswer));
    ErrorCode err;
    ASSERT_TRUE(TheProject().GetLatestBuildingItems(items_, revision_, err));
    // The elements carry 5 and 6, and the revision reported is that of the last one.
    EXPECT_EQ(revision_, 6);
    ASSERT_EQ(items_.size(), 2u);
    EXPECT_EQ(items_[0].id, L"i1");
    // The answer names no type, so the operation sets it itself.
    EXPECT_EQ(items_[0].configType, ConfigType::SubItem);
    EXPECT_EQ(items_[0].version, 3);
    // The text in the answer is {"data":{"name":"1号楼"}}; the item gets only the inner document.
    EXPECT_EQ(items_[0].configValue, LR"({"name":"1号楼"})");
    EXPECT_EQ(items_[0].birthTime, L"b1");
    EXPECT_EQ(items_[0].creationTime, L"c1");
    // An element without a version starts at 0.
    EXPECT_EQ(items_[1].id, L"i2");
    EXPECT_EQ(items_[1].version, 0);
}

// The revision is taken from the last element and must be a number. An empty list is valid and
// gives 0. A revision sent as the text "5" fails with -1, although the two items read by then stay
// in the list. Without a list there are no items either.
TEST_F(ProjectItemsTest, LatestItemsNeedARevision) {
    const struct {
        const char* answer;
        bool succeeds;
        int revision;
        size_t items;
    } cases[] = {
        {R"({"data":[]})", true, 0, 0},
        {R"({"data":[{"id":"i1"},{"id":"i2","revision":"5"}]})", false, -1, 2},
        {R"({"data":{}})", false, -1, 0},
        {R"({})", false, -1, 0},
    };
    for (const auto& c : cases) {
        logging::ClearCapture();
        Service().Script("GET", kLatestItems, ScriptedAnswer::Json(200, c.answer));
        // Three stale entries, a count that no row expects, so a list left as it was can't pass.
        items_.assign(3, Stale());
        ErrorCode err;
        EXPECT_EQ(TheProject().GetLatestBuildingItems(items_, revision_, err), c.succeeds)
            << c.answer;
        EXPECT_EQ(revision_, c.revision) << c.answer;
        EXPECT_EQ(items_.size(), c.items) << c.answer;
        // A failure caused by the content leaves the error code empty. Only the return value and
        // the warning tell of it, so a caller who checks err alone would miss it.
        EXPECT_FALSE(err.HasError()) << c.answer;
        EXPECT_EQ(LinesAt(LogLevel::Warn),
                  c.succeeds
                      ? std::vector<std::wstring>{}
                      : std::vector<std::wstring>{L"[ZELSDK]Failed to get latest building items."})
            << c.answer;
    }
}

// Stricter than the latest items: here an empty list is a failure, since a revision is expected to
// have items. The failure is logged as an error, not as a warning.
TEST_F(ProjectItemsTest, ARevisionWithoutItemsFails) {
    const struct {
        const char* answer;
        bool succeeds;
        size_t items;
    } cases[] = {
        {kItemAnswer, true, 2},
        {R"({"data":[]})", false, 0},
        {R"({})", false, 0},
    };
    for (const auto& c : cases) {
        logging::ClearCapture();
        Service().Script("GET", kItemsOfRevision, ScriptedAnswer::Json(200, c.answer));
        items_.assign(3, Stale());
        ErrorCode err;
        EXPECT_EQ(TheProject().GetBuildingItems(items_, 7, err), c.succeeds) << c.answer;
        // On failure the list is empty as well, so the three stale items can't be mistaken for the
        // revision's.
        EXPECT_EQ(items_.size(), c.items) << c.answer;
        EXPECT_EQ(ErrorLines(),
                  c.succeeds
                      ? std::vector<std::wstring>{}
                      : std::vector<std::wstring>{L"[ZELSDK]Project::GetBuildingItems error!"})
            << c.answer;
    }
}

// The new id is optional in the answer. It is taken only when data is an object with a text id;
// the number 9, a list or no data at all leaves the caller's string as it was. The call returns
// true in each case, so a caller can't conclude from success that the id was set.
TEST_F(ProjectItemsTest, AddedItemIdIsTakenWhenTheAnswerHasOne) {
    const struct {
        const char* answer;
        const wchar_t* newItemId;
    } cases[] = {
        {R"({"data":{"id":"i9"}})", L"i9"},
        {R"({"data":{"id":9}})", L"before"},
        {R"({"data":[]})", L"before"},
        {R"({})", L"before"},
    };
    for (const auto& c : cases) {
        Service().Script("POST", "/project/v2/p1/sub_item/4", ScriptedAnswer::Json(200, c.answer));
        // The first case writes "i9", which would otherwise still be there when the next one
        // expects "before".
        newItemId_ = L"before";
        ErrorCode err;
        EXPECT_TRUE(TheProject().AddBuildingItem(newItemId_, 4, L"{}", err)) << c.answer;
        EXPECT_EQ(newItemId_, c.newItemId) << c.answer;
    }
}

// Ids come back as text whatever their type in the answer: the number 12 becomes "12". An element
// without the field is not skipped but gives an empty string, so the result has as many entries as
// the answer's list.
TEST_F(ProjectItemsTest, LinkListsHoldOnlyTheAnswersIds) {
    const struct {
        const char* answer;
        std::vector<std::wstring> itemIds;
        std::vector<std::wstring> datasetIds;
    } cases[] = {
        {R"({"data":[{"cfgId":12,"dataId":"d1"},{"cfgId":13,"dataId":"数据集"}]})",
         {L"12", L"13"},
         {L"d1", L"数据集"}},
        {R"({"data":[{}]})", {L""}, {L""}},
        {R"({"data":[]})", {}, {}},
        // No list at all: still an answer, and nothing of the earlier contents passes for one.
        {R"({"data":{}})", {}, {}},
    };
    for (const auto& c : cases) {
        // The same answer serves both lookups. One reads cfgId from each element, the other
        // dataId.
        Service().Script("GET", kItemIdsOfDataset, ScriptedAnswer::Json(200, c.answer));
        Service().Script("GET", kDatasetIdsOfItem, ScriptedAnswer::Json(200, c.answer));
        ErrorCode err;
        // More entries than the longest answer gives, so appending to the list or overwriting only
        // its front would leave a stale id behind.
        ids_ = {L"stale-1", L"stale-2", L"stale-3"};
        EXPECT_TRUE(TheProject().GetBuildingItemIdsByDatasetId(ids_, L"d1", err)) << c.answer;
        EXPECT_EQ(ids_, c.itemIds) << c.answer;
        // Filled again because the first lookup has already replaced the contents.
        ids_ = {L"stale-1", L"stale-2", L"stale-3"};
        EXPECT_TRUE(TheProject().GetDatasetIdsByBuildingItemId(ids_, L"i1", err)) << c.answer;
        EXPECT_EQ(ids_, c.datasetIds) << c.answer;
    }
}

TEST_F(ProjectItemsTest, ARefusedRequestFailsWithTheStatusAndBothLines) {
    // Names under which the request itself is logged, in the order of Calls(). Only the first
    // differs from the operation's name.
    const char* webLines[] = {
        "GetLatestConfigByProjectIdAndOwnerId",
        "GetBuildingItems",
        "AddBuildingItem",
        "UpdateBuildingItem",
        "DeleteBuildingItem",
        "AssociateDatasetAndBuildingItem",
        "GetBuildingItemIdsByDatasetId",
        "GetDatasetIdsByBuildingItemId",
    };
    Service().ScriptPrefix("*", "/project/", ScriptedAnswer::Json(404, R"({"code":404})"));
    const auto calls = Calls();
    for (size_t i = 0; i < calls.size(); ++i) {
        logging::ClearCapture();
        // The operations write to these members even when they fail, so each call needs them
        // restored for the checks at the end of the loop.
        items_.assign(2, Stale());
        ids_ = {L"stale"};
        revision_ = 42;
        newItemId_ = L"before";
        ErrorCode err;
        EXPECT_FALSE(calls[i].run(TheProject(), err)) << calls[i].name;
        test::ExpectStatusError(err, 404);
        const std::wstring own =
            L"[ZELSDK]Project::" + utils::toWstring(calls[i].name) + L" error!";
        // The expected order runs from the inside out: the request's line with the status, then
        // the line about the retries, then the operation's own line.
        std::vector<std::wstring> expected = {
            L"[ZELSDK]Project::" + utils::toWstring(webLines[i]) + L" - code:404",
            test::kRetriesExhausted};
        // The latest items are the exception. Their own line is a warning, so the error lines end
        // after the first two.
        if (i == 0) {
            EXPECT_EQ(LinesAt(LogLevel::Warn),
                      std::vector<std::wstring>{L"[ZELSDK]Failed to get latest building items."});
        } else {
            expected.push_back(own);
        }
        EXPECT_EQ(ErrorLines(), expected) << calls[i].name;
        // What the operation prepared stays; nothing else is touched.
        EXPECT_EQ(items_.size(), i < 2 ? 0u : 2u) << calls[i].name;
        // The link lookups, calls 6 and 7, likewise empty the id list first; elsewhere the single
        // stale id remains.
        EXPECT_EQ(ids_.size(), i >= 6 ? 0u : 1u) << calls[i].name;
        // Reading the latest items sets the revision to -1 on failure, so the caller's old 42
        // can't pass for a current one.
        EXPECT_EQ(revision_, i == 0 ? -1 : 42) << calls[i].name;
        EXPECT_EQ(newItemId_, L"before") << calls[i].name;
    }
}

// The body is the same valid JSON that succeeds elsewhere and the status is 200. What fails is
// that the answer is declared as text, so the body's content doesn't rescue it.
TEST_F(ProjectItemsTest, AnAnswerThatIsNotJsonFailsAsAnHttpError) {
    Service().Script("GET", kItemsOfRevision, ScriptedAnswer::Text(200, kItemAnswer));
    ErrorCode err;
    EXPECT_FALSE(TheProject().GetBuildingItems(items_, 7, err));
    EXPECT_EQ(err.GetValue(), ErrorValue::HTTP_ERROR);
    EXPECT_TRUE(test::HeldCategory<HttpError>(err));
    // The list had been emptied before the answer was judged, so no stale item remains.
    EXPECT_TRUE(items_.empty());
    ASSERT_FALSE(ErrorLines().empty());
    EXPECT_EQ(ErrorLines().back(), L"[ZELSDK]Project::GetBuildingItems error!");
}

// An ErrorCode that still holds an earlier error doesn't block the operation. The old error is
// written to the log under the operation's name and then removed, so that an error found
// afterwards belongs to this call.
TEST_F(ProjectItemsTest, AHeldErrorIsLoggedThenClearedBeforeTheRequest) {
    Service().Script("DELETE", "/project/v2/p1/sub_item/i1/3", ScriptedAnswer::Json(200, "{}"));
    ErrorCode err;
    err.Assign(ErrorValue::FAILED, std::make_shared<GenericError>(L"earlier"));
    EXPECT_TRUE(TheProject().DeleteBuildingItem(3, L"i1", err));
    EXPECT_FALSE(err.HasError());
    EXPECT_EQ(test::LocatedLines(),
              std::vector<std::wstring>{L"zel::Project::DeleteBuildingItem: " +
                                        test::kHeldErrorLine + L"earlier"});
}

TEST_F(ProjectItemsTest, MessageFormsReportTheServicesRefusalAndClearOnSuccess) {
    // The three writes with an HttpMessage form. Only the first needs the fixture, because adding
    // also returns an id through newItemId_.
    const std::vector<std::function<bool(ICollaborationProject&, HttpMessage&)>> forms = {
        [&](ICollaborationProject& p, HttpMessage& m) {
            return p.AddBuildingItem(m, newItemId_, 1, L"{}");
        },
        [](ICollaborationProject& p, HttpMessage& m) {
            return p.UpdateBuildingItem(m, 1, L"i1", L"{}");
        },
        [](ICollaborationProject& p, HttpMessage& m) { return p.DeleteBuildingItem(m, 1, L"i1"); },
    };
    for (size_t i = 0; i < forms.size(); ++i) {
        // Scripted anew in each round, because the success script of the previous form covers the
        // same prefix.
        Service().ScriptPrefix("*", "/project/",
                               ScriptedAnswer::Json(409, R"({"code":40901,"msg":"版本冲突"})"));
        // Shared by the refused and the successful call of one form, so the second has something
        // to clear.
        HttpMessage message;
        EXPECT_FALSE(forms[i](TheProject(), message)) << i;
        // Taken from the body, 40901, and not from the status 409.
        EXPECT_EQ(message.code, 40901) << i;
        EXPECT_EQ(message.message, L"版本冲突") << i;

        Service().ScriptPrefix("*", "/project/", ScriptedAnswer::Json(200, R"({"data":{}})"));
        EXPECT_TRUE(forms[i](TheProject(), message)) << i;
        EXPECT_EQ(message.code, 0) << i;
        EXPECT_EQ(message.message, L"") << i;
        // The body is cleared too, even though the successful answer had one.
        EXPECT_EQ(message.body, L"") << i;
    }
}

// The calls share the fixture's members and build on each other: each later check relies on what
// the calls before it left there.
TEST_F(ProjectItemsTest, FormsWithoutAnErrorCodeGiveTheSameResult) {
    Service().Script("GET", kItemsOfRevision, ScriptedAnswer::Json(200, kItemAnswer));
    EXPECT_TRUE(TheProject().GetBuildingItems(items_, 7));
    EXPECT_EQ(items_.size(), 2u);
    Service().Script("GET", kItemsOfRevision, ScriptedAnswer::Json(500, "{}"));
    EXPECT_FALSE(TheProject().GetBuildingItems(items_, 7));
    // The two items from the successful read are gone, so the failed call emptied the list here as
    // well.
    EXPECT_TRUE(items_.empty());
    Service().Script("GET", kLatestItems, ScriptedAnswer::Json(200, R"({"data":[]})"));
    EXPECT_TRUE(TheProject().GetLatestBuildingItems(items_, revision_));
    // An empty list of latest items replaces the initial 42 with 0.
    EXPECT_EQ(revision_, 0);
    Service().Script("POST", "/project/design/config/data/bind", ScriptedAnswer::Json(500, "{}"));
    EXPECT_FALSE(TheProject().AssociateDatasetAndBuildingItem(L"d1", L"i1"));
    Service().Script("GET", kItemIdsOfDataset,
                     ScriptedAnswer::Json(200, R"({"data":[{"cfgId":1}]})"));
    EXPECT_TRUE(TheProject().GetBuildingItemIdsByDatasetId(ids_, L"d1"));
    EXPECT_EQ(ids_, std::vector<std::wstring>{L"1"});
    Service().Script("GET", kDatasetIdsOfItem, ScriptedAnswer::Json(500, "{}"));
    EXPECT_FALSE(TheProject().GetDatasetIdsByBuildingItemId(ids_, L"i1"));
    // The id "1" from the previous lookup does not survive the failed one.
    EXPECT_TRUE(ids_.empty());
}

}  // namespace
}  // namespace zel
