// The component library's value structs and the readers of the component answers: defaults,
// copies and moves, and what each kind of answer writes into a record and what it leaves.

#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Category.h"
#include "Component.h"
#include "ComponentInfo.h"
#include "Cutline.h"
#include "SearchCriteria.h"
#include "ZelLogging/Testing.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace {

using ZelPayloadProcessor::ComponentAnswer;

using ThumbnailMap = std::map<std::wstring, std::vector<std::wstring>>;

// Long enough to live on the heap, so that a move really hands the buffer over.
const std::wstring kLong = L"构件库 component text longer than any small-string buffer ";

// Error text by which the tests count thumbnail entries skipped for lack of a size. The wording
// belongs to the contract: if the reader logged another text, the cases that expect one or two
// lines would count none.
const std::wstring kSizeIsEmpty = L"[ZELSDK]size is empty, maybe response json not normal.";

// The conversion yields the string type that the JSON library uses on the platform. Malformed text
// makes parse throw, so a broken literal in a table fails its test instead of passing as an empty
// answer.
web::json::value Json(const std::string& text) {
    return web::json::value::parse(toStringT(text));
}

// A record with every member set, to show which members a reading keeps.
Component Held() {
    // The numbers 41, 42 and 43 differ from each other and from 0 and -1, the values the readers
    // fall back to. A kept member can therefore be told from a defaulted or swapped one, and the
    // separate text endings do the same for the strings.
    Component c;
    c.id = kLong + L"id";
    c.publicComponentId = kLong + L"public";
    c.version = 41;
    c.name = kLong + L"name";
    c.source = 42;
    c.categoryId = 43;
    c.categoryCode = kLong + L"code";
    c.status = kLong + L"status";
    c.familyTypeNames = {L"held-a", L"held-b"};
    c.thumbnail = kLong + L"thumb";
    c.thumbnailSizes = {{L"32", {L"held.png"}}};
    c.updateStatus = kLong + L"update";
    return c;
}

// Every member, for whole-record comparisons.
auto Fields(const Component& c) {
    // The tuple holds copies, so it also serves as a snapshot that later changes to the record
    // cannot reach. A member added to the struct must be added here too, or the comparisons will
    // ignore it.
    return std::make_tuple(c.id, c.publicComponentId, c.version, c.name, c.source, c.categoryId,
                           c.categoryCode, c.status, c.familyTypeNames, c.thumbnail,
                           c.thumbnailSizes, c.updateStatus);
}

auto Fields(const Category& c) {
    return std::make_tuple(c.id, c.parentId, c.name, c.weight, c.count, c.level, c.code,
                           c.parentCode);
}

auto Fields(const Cutline& c) {
    return std::make_tuple(c.id, c.name, c.thumbnail, c.placeholderType);
}

// ----- Special members -----------------------------------------------------------------------

TEST(ComponentStructsTest, DefaultsAreEmptyTextsAndMinusOne) {
    const Component component;
    // One side is default-initialized and the other value-initialized. They agree only if the
    // struct sets its own numbers rather than leaving them indeterminate.
    EXPECT_EQ(Fields(component), Fields(Component()));
    EXPECT_TRUE(component.id.empty());
    EXPECT_TRUE(component.publicComponentId.empty());
    EXPECT_TRUE(component.name.empty());
    EXPECT_TRUE(component.categoryCode.empty());
    EXPECT_TRUE(component.status.empty());
    EXPECT_TRUE(component.thumbnail.empty());
    EXPECT_TRUE(component.updateStatus.empty());
    EXPECT_TRUE(component.familyTypeNames.empty());
    EXPECT_TRUE(component.thumbnailSizes.empty());
    EXPECT_EQ(component.version, -1);
    EXPECT_EQ(component.source, -1);
    EXPECT_EQ(component.categoryId, -1);

    const ComponentInfo info;
    EXPECT_EQ(info.version, -1);
    // The id starts at 0, although the version beside it starts at -1.
    EXPECT_EQ(info.id, 0);

    const Category category;
    // Even the count and the weight start at -1, so a zero sent by the service stays distinct from
    // a member that was never set.
    EXPECT_EQ(Fields(category), std::make_tuple(-1, -1, std::wstring(), -1.0, -1, -1,
                                                std::wstring(), std::wstring()));
    const Cutline cutline;
    // A cutline without an id has 0, not the -1 of a category; the explicit int64_t matches the
    // width of the member.
    EXPECT_EQ(Fields(cutline),
              std::make_tuple(int64_t{0}, std::wstring(), std::wstring(), std::wstring()));
}

TEST(ComponentStructsTest, ComponentInfoIsTriviallyCopyable) {
    // Adding a string member or a hand-written copy operation to ComponentInfo would break this
    // property.
    EXPECT_TRUE(std::is_trivially_copyable_v<ComponentInfo>);
    ComponentInfo info;
    // Bit 40 is lost if the id passes through a 32-bit integer anywhere in the assignment.
    info.id = int64_t{1} << 40;
    info.version = 7;
    ComponentInfo assigned;
    assigned = info;
    EXPECT_EQ(assigned.id, info.id);
    EXPECT_EQ(assigned.version, 7);
}

TEST(ComponentStructsTest, SearchCriteriaCopiesItsArgumentsAndLeavesTheCallersVector) {
    const std::vector<std::wstring> codes = {L"A", L"B"};
    // The vector is const, so the constructor has to copy the codes and cannot take them over.
    const SearchCriteria criteria(codes, L"wall", 1, 20);
    EXPECT_EQ(criteria.categoryCodes, (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_EQ(criteria.keyword, L"wall");
    EXPECT_EQ(criteria.page, 1);
    EXPECT_EQ(criteria.pageSize, 20);
    EXPECT_EQ(codes, (std::vector<std::wstring>{L"A", L"B"}));

    SearchCriteria copy(criteria);
    SearchCriteria moved(std::move(copy));
    EXPECT_EQ(moved.categoryCodes, criteria.categoryCodes);
    SearchCriteria source({kLong}, kLong, 3, 4);
    // The target already holds the codes A and B and page 1 from the move construction above, so
    // the assignment must replace old values and not just fill an empty object.
    moved = std::move(source);
    EXPECT_EQ(moved.keyword, kLong);
    EXPECT_EQ(moved.page, 3);
    EXPECT_TRUE(source.categoryCodes.empty());
    EXPECT_TRUE(source.keyword.empty());
    EXPECT_EQ(source.pageSize, 4);
}

TEST(ComponentStructsTest, MovingAComponentEmptiesItsContainersAndKeepsItsNumbers) {
    Component source = Held();
    const Component moved(std::move(source));
    // The expectation is built afresh by Held() because the source has just been emptied.
    EXPECT_EQ(Fields(moved), Fields(Held()));
    EXPECT_TRUE(source.familyTypeNames.empty());
    EXPECT_TRUE(source.thumbnailSizes.empty());
    EXPECT_TRUE(source.id.empty());
    EXPECT_TRUE(source.updateStatus.empty());
    // Numbers have no buffer to give away, so the moved-from record still shows 41, 42 and 43.
    EXPECT_EQ(source.version, 41);
    EXPECT_EQ(source.source, 42);
    EXPECT_EQ(source.categoryId, 43);

    // Move assignment is a separate operation from move construction, and either could be changed
    // without the other, so both are checked.
    Component assignedSource = Held();
    Component assigned;
    assigned = std::move(assignedSource);
    EXPECT_EQ(Fields(assigned), Fields(Held()));
    EXPECT_TRUE(assignedSource.thumbnailSizes.empty());
    EXPECT_TRUE(assignedSource.familyTypeNames.empty());
    EXPECT_EQ(assignedSource.categoryId, 43);
}

TEST(ComponentStructsTest, CopiesAreEqualAndIndependent) {
    const Component original = Held();
    Component copy(original);
    EXPECT_EQ(Fields(copy), Fields(original));
    // Indexing inserts the missing key 64 into the copy. With a shared map the original would then
    // have two sizes instead of one.
    copy.thumbnailSizes[L"64"].push_back(L"new.png");
    EXPECT_EQ(original.thumbnailSizes.size(), 1u);

    Component assigned;
    assigned = original;
    EXPECT_EQ(Fields(assigned), Fields(original));
}

TEST(ComponentStructsTest, SelfAssignmentLeavesTheStructUnchanged) {
    Category category;
    category.id = 5;
    category.name = kLong;
    category.weight = 2.5;
    category.code = kLong + L"code";
    // The snapshot is taken by value before the assignment. An assignment that cleared its target
    // before copying would lose the long text and differ from it.
    const auto before = Fields(category);
    auto& alias = category;
    category = alias;
    EXPECT_EQ(Fields(category), before);

    Cutline cutline;
    cutline.id = 9;
    cutline.name = kLong;
    const auto cutlineBefore = Fields(cutline);
    auto& cutlineAlias = cutline;
    cutline = cutlineAlias;
    EXPECT_EQ(Fields(cutline), cutlineBefore);
}

TEST(ComponentStructsTest, MovingCategoriesAndCutlinesKeepsNumbers) {
    Category category;
    category.id = 5;
    category.weight = 2.5;
    category.name = kLong;
    const Category movedCategory(std::move(category));
    EXPECT_EQ(movedCategory.name, kLong);
    EXPECT_TRUE(category.name.empty());
    EXPECT_EQ(category.id, 5);
    EXPECT_EQ(category.weight, 2.5);

    Cutline cutline;
    // The value needs more than 32 bits, so the last check also shows that the move does not
    // narrow the id.
    cutline.id = int64_t{1} << 50;
    cutline.placeholderType = kLong;
    Cutline movedCutline;
    movedCutline = std::move(cutline);
    EXPECT_EQ(movedCutline.placeholderType, kLong);
    EXPECT_TRUE(cutline.placeholderType.empty());
    EXPECT_EQ(cutline.id, int64_t{1} << 50);
}

// ----- Component readers ---------------------------------------------------------------------

struct ComponentCase {
    // Becomes part of the test name through the lambda at the end of the suite. Googletest needs
    // these names to be unique within the suite and made of letters, digits or underscores.
    const char* label;
    // Selects the set of members the reader writes and the fallback for a missing version.
    ComponentAnswer answer;
    const char* json;
    // What the reading changes in Held(); every other member must keep its value.
    void (*expect)(Component&);
};

class ComponentReaderTest : public ::testing::TestWithParam<ComponentCase> {
protected:
    // Captured log lines outlive a single test, so they are dropped first and the count covers
    // only the reading of the current case.
    void SetUp() override { logging::ClearCapture(); }
};

// Both records start from the same values. The reader changes one, the case's function changes the
// other, and then all members are compared. A write that the case does not mention therefore fails
// the test, as does a missing one.
TEST_P(ComponentReaderTest, WritesTheMembersOfItsAnswerAndKeepsTheOthers) {
    Component component = Held();
    Component expected = Held();
    GetParam().expect(expected);

    ZelPayloadProcessor::ReadComponentByJson(Json(GetParam().json), GetParam().answer, component);

    EXPECT_EQ(Fields(component), Fields(expected));
    // None of these answers may log the missing size, including the one whose thumbnailSizes is an
    // object: it is passed over as a whole and its entries are not examined.
    EXPECT_EQ(logging::CountLines(logging::LogLevel::Error, kSizeIsEmpty), 0u);
}

// Texts that a Search or Upload answer blanks when they are absent. The version is left out
// because its fallback depends on the answer: 0 for Search, -1 for Upload. CheckForUpdate cases
// use this as well and then put the public id back.
void BlankSearchTexts(Component& c) {
    c.id.clear();
    c.categoryCode.clear();
    c.publicComponentId.clear();
    c.name.clear();
    c.thumbnail.clear();
    c.status.clear();
}

// A missing or mistyped version becomes 0 for Search and CheckForUpdate, and -1 for Changed,
// Upload, Upgrade and Detail. Members outside an answer's set keep their held value even when the
// JSON carries them.
INSTANTIATE_TEST_SUITE_P(
    Answers, ComponentReaderTest,
    ::testing::Values(
        ComponentCase{"SearchFull", ComponentAnswer::Search,
                      R"({"id":"c1","categoryCode":"A01","publicComponentId":"pub-1",
                          "name":"矩形柱","thumbnail":"t.png","version":3,"status":"PUBLISHED",
                          "source":9,"categoryId":9,"updateStatus":"x","familyTypeNames":["x"]})",
                      [](Component& c) {
                          // The source, category id, update status and type names in the JSON are
                          // not listed here, because Search ignores them: the source stays 42 and
                          // the category id 43.
                          c.id = L"c1";
                          c.categoryCode = L"A01";
                          c.publicComponentId = L"pub-1";
                          c.name = L"矩形柱";
                          c.thumbnail = L"t.png";
                          c.version = 3;
                          c.status = L"PUBLISHED";
                      }},
        ComponentCase{"SearchOnlyId", ComponentAnswer::Search, R"({"id":"c1"})",
                      [](Component& c) {
                          // Absent texts are blanked, not kept, so reusing a record does not leave
                          // old search texts behind. The order matters: blank first, then set the
                          // id.
                          BlankSearchTexts(c);
                          c.id = L"c1";
                          c.version = 0;
                      }},
        ComponentCase{"SearchMistypedMembers", ComponentAnswer::Search,
                      R"({"id":12,"name":null,"version":"3","status":["a"]})",
                      [](Component& c) {
                          // A value of the wrong type counts as missing. The number 12 does not
                          // become a text id, and the text "3" does not become version 3.
                          BlankSearchTexts(c);
                          c.version = 0;
                      }},
        ComponentCase{"SearchFractionalVersion", ComponentAnswer::Search, R"({"version":3.5})",
                      [](Component& c) {
                          // A fractional version is rejected, not cut to 3, unlike the numeric id
                          // of a Changed answer.
                          BlankSearchTexts(c);
                          c.version = 0;
                      }},
        ComponentCase{"SearchVersionBeyond32Bits", ComponentAnswer::Search,
                      R"({"version":4294967296})",
                      [](Component& c) {
                          // The number is 2 to the power of 32, too large for a 32-bit version, so
                          // it is treated as missing.
                          BlankSearchTexts(c);
                          c.version = 0;
                      }},
        ComponentCase{"SearchElementNotAnObject", ComponentAnswer::Search, R"(["c1"])",
                      [](Component& c) {
                          // An array has no named members, so it reads like an empty object and
                          // does not throw.
                          BlankSearchTexts(c);
                          c.version = 0;
                      }},
        ComponentCase{"CheckForUpdateHasNoPublicId", ComponentAnswer::CheckForUpdate,
                      R"({"id":"c2","publicComponentId":"pub","name":"梁","version":5})",
                      [](Component& c) {
                          BlankSearchTexts(c);
                          // The helper has just cleared the public id, but this answer leaves that
                          // member alone even though the JSON contains one. The held value is
                          // therefore restored.
                          c.publicComponentId = Held().publicComponentId;
                          c.id = L"c2";
                          c.name = L"梁";
                          c.version = 5;
                      }},
        ComponentCase{"CheckForUpdateVersionMissing", ComponentAnswer::CheckForUpdate, "{}",
                      [](Component& c) {
                          BlankSearchTexts(c);
                          c.publicComponentId = Held().publicComponentId;
                          c.version = 0;
                      }},
        ComponentCase{"ChangedIntegralId", ComponentAnswer::Changed,
                      R"({"id":123,"name":"板","publicComponentId":"ignored"})",
                      [](Component& c) {
                          // The service sends this id as a number. It is written as text into both
                          // id members, and the publicComponentId in the JSON is ignored.
                          c.id = L"123";
                          c.publicComponentId = L"123";
                          // The absent version overwrites the held 41 with -1. Category code,
                          // status and thumbnail are not part of this answer and stay.
                          c.version = -1;
                          c.name = L"板";
                          c.updateStatus.clear();
                      }},
        ComponentCase{"ChangedFractionalId", ComponentAnswer::Changed,
                      R"({"id":12.7,"version":2,"updateStatus":"UPDATED"})",
                      [](Component& c) {
                          // The fraction is dropped without rounding: 12.7 gives 12, where
                          // rounding would give 13.
                          c.id = L"12";
                          c.publicComponentId = L"12";
                          c.version = 2;
                          c.name.clear();
                          c.updateStatus = L"UPDATED";
                      }},
        ComponentCase{"ChangedNegativeFractionalId", ComponentAnswer::Changed, R"({"id":-12.7})",
                      [](Component& c) {
                          // The cut goes toward zero, so -12.7 gives -12; rounding down would give
                          // -13.
                          c.id = L"-12";
                          c.publicComponentId = L"-12";
                          c.version = -1;
                          c.name.clear();
                          c.updateStatus.clear();
                      }},
        ComponentCase{"ChangedLargeId", ComponentAnswer::Changed, R"({"id":9007199254740993})",
                      [](Component& c) {
                          // This is 2 to the power of 53 plus 1, which a double cannot hold. A
                          // detour through floating point would end in 992, so the integer has to
                          // be turned into text directly.
                          c.id = L"9007199254740993";
                          c.publicComponentId = L"9007199254740993";
                          c.version = -1;
                          c.name.clear();
                          c.updateStatus.clear();
                      }},
        ComponentCase{"ChangedStringId", ComponentAnswer::Changed, R"({"id":"123"})",
                      [](Component& c) {
                          // Only a number is accepted as the id here. A text id clears both
                          // members instead of leaving the held ids, which would point at another
                          // component.
                          c.id.clear();
                          c.publicComponentId.clear();
                          c.version = -1;
                          c.name.clear();
                          c.updateStatus.clear();
                      }},
        ComponentCase{"UploadIdAndVersionOnly", ComponentAnswer::Upload,
                      R"({"id":"c9","version":1})",
                      [](Component& c) {
                          // Name, thumbnail, status, category code and public id are absent and
                          // therefore blank, while the source and category id keep their held
                          // values.
                          BlankSearchTexts(c);
                          c.id = L"c9";
                          c.version = 1;
                      }},
        ComponentCase{"UploadVersionMissing", ComponentAnswer::Upload,
                      R"({"status":"DRAFT","thumbnail":"u.png"})",
                      [](Component& c) {
                          BlankSearchTexts(c);
                          c.status = L"DRAFT";
                          c.thumbnail = L"u.png";
                          // Upload marks a missing version with -1, where Search writes 0.
                          c.version = -1;
                      }},
        ComponentCase{"UpgradeKeepsThumbnailAndStatus", ComponentAnswer::Upgrade,
                      R"({"id":"c9","name":"墙","thumbnail":"x","status":"x"})",
                      [](Component& c) {
                          // The shared blanking helper would not fit: Upgrade does not touch the
                          // thumbnail or the status, so the "x" values are ignored and the held
                          // texts remain.
                          c.id = L"c9";
                          c.categoryCode.clear();
                          c.publicComponentId.clear();
                          c.name = L"墙";
                          c.version = -1;
                      }},
        ComponentCase{"DetailWithoutLists", ComponentAnswer::Detail,
                      R"({"id":"d1","version":4,"source":1,"categoryId":77,"thumbnail":"x",
                          "updateStatus":"x"})",
                      [](Component& c) {
                          // Detail reads the source and category id but ignores the thumbnail and
                          // update status. The two lists are absent from the JSON, so the held
                          // lists stay, while absent texts are blanked.
                          c.id = L"d1";
                          c.publicComponentId.clear();
                          c.version = 4;
                          c.name.clear();
                          c.source = 1;
                          c.categoryId = 77;
                          c.categoryCode.clear();
                          c.status.clear();
                      }},
        ComponentCase{"DetailListsOfAnotherType", ComponentAnswer::Detail,
                      R"({"familyTypeNames":"a","thumbnailSizes":{"size":"64"}})",
                      [](Component& c) {
                          // A string and an object in place of the arrays count as missing lists,
                          // so both held lists survive. The plain members are still reset,
                          // including the source and category id, which drop from 42 and 43 to -1.
                          c.id.clear();
                          c.publicComponentId.clear();
                          c.version = -1;
                          c.name.clear();
                          c.source = -1;
                          c.categoryId = -1;
                          c.categoryCode.clear();
                          c.status.clear();
                      }}),
    [](const ::testing::TestParamInfo<ComponentCase>& info) { return info.param.label; });

TEST(ComponentCreateTest, StartsFromAFreshRecord) {
    const auto component =
        ZelPayloadProcessor::CreateComponentByJson(Json(R"({"id":"c1"})"), ComponentAnswer::Search);
    Component expected;
    expected.id = L"c1";
    // The version is 0 because Search writes its own fallback over the default of -1. The source
    // and category id, which Search does not write, show the defaults of a new record.
    expected.version = 0;
    EXPECT_EQ(Fields(component), Fields(expected));
}

// ----- Detail lists --------------------------------------------------------------------------

struct DetailListCase {
    const char* label;
    const char* json;
    // For an answer without a usable list this is the held list, since the reader then leaves the
    // member as it was.
    std::vector<std::wstring> names;
    ThumbnailMap sizes;
    // Exact number of error lines expected, one for each entry without a usable size.
    size_t emptySizeLines;
};

class DetailListTest : public ::testing::TestWithParam<DetailListCase> {
protected:
    // The expected counts are exact, so lines left by an earlier case would make this one fail.
    void SetUp() override { logging::ClearCapture(); }
};

TEST_P(DetailListTest, ReplacesTheListsTheAnswerCarries) {
    Component component = Held();

    ZelPayloadProcessor::ReadComponentByJson(Json(GetParam().json), ComponentAnswer::Detail,
                                             component);

    EXPECT_EQ(component.familyTypeNames, GetParam().names);
    EXPECT_EQ(component.thumbnailSizes, GetParam().sizes);
    // Checked for each case, because neither member belongs to a Detail answer, whatever its lists
    // contain.
    EXPECT_EQ(component.thumbnail, Held().thumbnail);
    EXPECT_EQ(component.updateStatus, Held().updateStatus);
    EXPECT_EQ(logging::CountLines(logging::LogLevel::Error, kSizeIsEmpty),
              GetParam().emptySizeLines);
}

// Repeats the list set in Held(). The two must change together, or the cases that expect a kept
// list will fail.
const std::vector<std::wstring> kHeldNames = {L"held-a", L"held-b"};
const ThumbnailMap kHeldSizes = {{L"32", {L"held.png"}}};

// An absent list keeps the old one, while an empty array clears it. A present array replaces the
// whole list, so the held size 32 disappears when 64 arrives. Type names keep their order and
// duplicates. A size given twice keeps only its last thumbnails: b.png, not both. An entry without
// usable thumbnails still creates its size with an empty list. An empty size is skipped with one
// log line; in the last case the numeric size 64 and the bare "x" each log one, giving two, and
// size 8 is still read.
INSTANTIATE_TEST_SUITE_P(
    Lists, DetailListTest,
    ::testing::Values(
        DetailListCase{"Missing", "{}", kHeldNames, kHeldSizes, 0},
        DetailListCase{"EmptyArrays", R"({"familyTypeNames":[],"thumbnailSizes":[]})", {}, {}, 0},
        DetailListCase{"NamesInOrder",
                       R"({"familyTypeNames":["600x600","400x400","600x600"]})",
                       {L"600x600", L"400x400", L"600x600"},
                       kHeldSizes,
                       0},
        DetailListCase{"NonStringNamesSkipped",
                       R"({"familyTypeNames":["a",1,null,{"b":1},"c"]})",
                       {L"a", L"c"},
                       kHeldSizes,
                       0},
        DetailListCase{"EmptySizeSkippedWithALog",
                       R"({"thumbnailSizes":[{"size":"","thumbnails":["e.png"]},
                           {"size":"64","thumbnails":["a.png","b.png"]}]})",
                       kHeldNames,
                       {{L"64", {L"a.png", L"b.png"}}},
                       1},
        DetailListCase{"SameSizeTwiceLastWins",
                       R"({"thumbnailSizes":[{"size":"64","thumbnails":["a.png"]},
                           {"size":"64","thumbnails":["b.png"]}]})",
                       kHeldNames,
                       {{L"64", {L"b.png"}}},
                       0},
        DetailListCase{"NonStringThumbnailsSkipped",
                       R"({"thumbnailSizes":[{"size":"128","thumbnails":[1,"c.png",true]}]})",
                       kHeldNames,
                       {{L"128", {L"c.png"}}},
                       0},
        DetailListCase{"ThumbnailsMissingOrNoArray",
                       R"({"thumbnailSizes":[{"size":"16"},{"size":"24","thumbnails":"x"}]})",
                       kHeldNames,
                       {{L"16", {}}, {L"24", {}}},
                       0},
        DetailListCase{"SizeNotTextOrElementNotObject",
                       R"({"thumbnailSizes":[{"size":64,"thumbnails":["a"]},"x",{"size":"8"}]})",
                       kHeldNames,
                       {{L"8", {}}},
                       2}),
    [](const ::testing::TestParamInfo<DetailListCase>& info) { return info.param.label; });

// ----- Categories ----------------------------------------------------------------------------

struct CategoryCase {
    const char* label;
    const char* json;
    Category expected;
};

// The parameters follow the order of Fields, so a row can be compared with a failure message from
// left to right.
Category MakeCategory(int id, int parentId, const std::wstring& name, double weight, int count,
                      int level, const std::wstring& code, const std::wstring& parentCode) {
    Category category;
    category.id = id;
    category.parentId = parentId;
    category.name = name;
    category.weight = weight;
    category.count = count;
    category.level = level;
    category.code = code;
    category.parentCode = parentCode;
    return category;
}

class CategoryReaderTest : public ::testing::TestWithParam<CategoryCase> {};

TEST_P(CategoryReaderTest, ReadsEveryMember) {
    // The reader returns a new record, so members absent from the JSON show the struct's defaults
    // and need no prepared record as in the component tests.
    EXPECT_EQ(Fields(ZelPayloadProcessor::CreateCategoryByJson(Json(GetParam().json))),
              Fields(GetParam().expected));
}

// The weight takes whole and fractional numbers, but text or null leaves it at -1.0. The integer
// members are stricter: 3.5, true and the text "12" are refused. The level 4294967296 must give
// -1; keeping just its low 32 bits would give 0. An array in place of the object yields the
// default record.
INSTANTIATE_TEST_SUITE_P(
    Nodes, CategoryReaderTest,
    ::testing::Values(
        CategoryCase{"Full",
                     R"({"id":12,"parentId":3,"name":"结构柱","weight":2.5,"count":40,
                         "level":2,"code":"A0102","parentCode":"A01"})",
                     MakeCategory(12, 3, L"结构柱", 2.5, 40, 2, L"A0102", L"A01")},
        // JSON does not tell 5 from 5.0.
        CategoryCase{"IntegralWeight", R"({"weight":5})",
                     MakeCategory(-1, -1, L"", 5.0, -1, -1, L"", L"")},
        CategoryCase{"NegativeWeight", R"({"weight":-0.25})",
                     MakeCategory(-1, -1, L"", -0.25, -1, -1, L"", L"")},
        CategoryCase{"WeightAsText", R"({"weight":"2.5"})",
                     MakeCategory(-1, -1, L"", -1.0, -1, -1, L"", L"")},
        CategoryCase{"WeightNull", R"({"weight":null})",
                     MakeCategory(-1, -1, L"", -1.0, -1, -1, L"", L"")},
        CategoryCase{"Empty", "{}", MakeCategory(-1, -1, L"", -1.0, -1, -1, L"", L"")},
        CategoryCase{"NotAnObject", "[1,2]", MakeCategory(-1, -1, L"", -1.0, -1, -1, L"", L"")},
        CategoryCase{"MistypedIntegers",
                     R"({"id":"12","parentId":3.5,"count":true,"level":4294967296,"code":7})",
                     MakeCategory(-1, -1, L"", -1.0, -1, -1, L"", L"")}),
    [](const ::testing::TestParamInfo<CategoryCase>& info) { return info.param.label; });

// ----- Cutlines ------------------------------------------------------------------------------

struct CutlineCase {
    const char* label;
    const char* json;
    // Expected id after cutting and limiting; 0 stands for an id that is missing or not a number.
    int64_t id;
};

class CutlineReaderTest : public ::testing::TestWithParam<CutlineCase> {};

// A cutline id is more lenient than the category integers: a fraction is cut and an oversized
// number is limited to the range, where a category would fall back to -1.
TEST_P(CutlineReaderTest, TakesAnyNumberCutTowardZero) {
    const auto cutline = ZelPayloadProcessor::CreateCutlineByJson(Json(GetParam().json));
    EXPECT_EQ(cutline.id, GetParam().id);
}

// The limits are the results expected for numbers beyond the range, and the largest one is also
// tested as an ordinary id.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// 3.9 gives 3 and -3.9 gives -3, not -4. The unsigned 18446744073709551615 must become the largest
// id; reusing its bits as a signed number would give -1. The values 1e300 and -1e300 have to be
// limited before the conversion, because casting a double outside the target range is undefined in
// C++. Text, a missing member and a bare number instead of an object all give 0.
INSTANTIATE_TEST_SUITE_P(
    Ids, CutlineReaderTest,
    ::testing::Values(CutlineCase{"Integral", R"({"id":7})", 7},
                      CutlineCase{"Fraction", R"({"id":3.9})", 3},
                      CutlineCase{"NegativeFraction", R"({"id":-3.9})", -3},
                      CutlineCase{"Beyond32Bits", R"({"id":1099511627776})", int64_t{1} << 40},
                      CutlineCase{"Largest", R"({"id":9223372036854775807})", kMax},
                      CutlineCase{"UnsignedBeyondRange", R"({"id":18446744073709551615})", kMax},
                      CutlineCase{"HugeFraction", R"({"id":1e300})", kMax},
                      CutlineCase{"HugeNegativeFraction", R"({"id":-1e300})", kMin},
                      CutlineCase{"Text", R"({"id":"5"})", 0},
                      CutlineCase{"Missing", R"({"name":"n"})", 0},
                      CutlineCase{"NotAnObject", R"(5)", 0}),
    [](const ::testing::TestParamInfo<CutlineCase>& info) { return info.param.label; });

TEST(CutlineTextsTest, ReadsTheTexts) {
    const auto cutline = ZelPayloadProcessor::CreateCutlineByJson(
        Json(R"({"id":2,"name":"洞口","thumbnail":"h.png","placeholderType":"OPENING"})"));
    EXPECT_EQ(Fields(cutline), std::make_tuple(int64_t{2}, std::wstring(L"洞口"),
                                               std::wstring(L"h.png"), std::wstring(L"OPENING")));
    // A number, a null and an object stand where texts belong. Each leaves its member empty, and
    // the absent id stays 0, so the result equals a default cutline.
    const auto mistyped = ZelPayloadProcessor::CreateCutlineByJson(
        Json(R"({"name":1,"thumbnail":null,"placeholderType":{}})"));
    EXPECT_EQ(Fields(mistyped), Fields(Cutline()));
}

}  // namespace
}  // namespace zel
