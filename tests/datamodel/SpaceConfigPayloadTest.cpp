// The space configuration reader: the answer, the document inside it over schema versions, the
// spaces and their edge cases, and the depth cap.

#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <memory>
#include <string>
#include <vector>

#include "SpaceConfig.h"
#include "SpaceConfigItem.h"
#include "ZelLogging/Testing.h"
#include "datamodel/EnumTexts.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace {

using zel::SpaceTypeFromString;
using ZelPayloadProcessor::CreateSpaceConfigByJson;
using ZelPayloadProcessor::CreateSpaceConfigItemByJson;
using ZelPayloadProcessor::CreateSpaceConfigItemsByJson;

// Malformed text makes parse throw a json_exception here, before any reader runs, so case texts
// passed through this helper must be valid JSON.
web::json::value Json(const std::string& text) {
    return web::json::value::parse(toStringT(text));
}

// The service's answer around a document text.
web::json::value Answer(const std::string& document, int version = 3) {
    // configValue carries the document as a string, not as a nested object, so the reader has to
    // parse a second time. That is why a broken document can sit inside a well-formed answer.
    auto answer = web::json::value::object();
    answer[ZSTR("scopeEntityId")] = web::json::value::string(ZSTR("project-1"));
    answer[ZSTR("version")] = web::json::value::number(version);
    answer[ZSTR("configValue")] = web::json::value::string(toStringT(document));
    return answer;
}

// The data text is spliced in unescaped and unchecked, so the caller passes a complete JSON value,
// such as "[]" for no spaces.
std::string Document(const std::string& data) {
    return R"({"appKey":"BIM-MODEL","schemaVersion":1,"schemaKey":"SpaceConfig","data":)" + data +
           "}";
}

// Two levels, with the description and subSpaces left out of the building on purpose of showing
// that both are optional.
const char kSiteWithBuilding[] = R"([{"id":"s1","spaceName":"场地","spaceType":"Site",
    "spaceDescription":"主场地","subSpaces":[{"id":"b1","spaceName":"1号楼",
    "spaceType":"Building"}]}])";

// Keeps only Error records that are not diagnostic, so an expected empty list means "no error
// reported", not "nothing logged".
std::vector<std::wstring> ErrorLines() {
    std::vector<std::wstring> lines;
    for (const auto& record : logging::CapturedLines()) {
        if (record.level == logging::LogLevel::Error && !record.diagnostic) {
            lines.push_back(record.message);
        }
    }
    return lines;
}

// A chain of `levels` spaces, each holding the next.
std::string NestedSpaces(int levels) {
    // The first loop opens one array and one space per level, "[]" ends the innermost subSpaces,
    // and the second loop closes the same number again. Two levels give s0 holding s1, whose
    // subSpaces is empty; zero levels give just "[]".
    std::string text;
    for (int level = 0; level < levels; ++level) {
        text += R"([{"id":"s)" + std::to_string(level) +
                R"(","spaceName":"n","spaceType":"Floor","subSpaces":)";
    }
    text += "[]";
    for (int level = 0; level < levels; ++level) {
        text += "}]";
    }
    return text;
}

// Follows only the first space of each level, which is enough for the chains of NestedSpaces() but
// would miss a deeper sibling in a wider tree.
int Depth(const std::vector<std::shared_ptr<ISpaceConfigItem>>& items) {
    int depth = 0;
    // A pointer, because it has to be moved on to the next level's vector, which a reference
    // cannot do. It points into the tree without owning it, so the items must outlive the walk.
    // The bound of 1000 makes the loop end whatever the tree looks like.
    const auto* level = &items;
    while (!level->empty() && depth < 1000) {
        ++depth;
        level = &level->front()->GetSubSpaces();
    }
    return depth;
}

class SpaceConfigReader : public ::testing::Test {
protected:
    // Runs before every TEST_F of this fixture, so that ErrorLines() sees nothing left by an
    // earlier test.
    void SetUp() override { logging::ClearCapture(); }
};

TEST_F(SpaceConfigReader, ReadsTheTreeOfTheDocument) {
    const auto config = CreateSpaceConfigByJson(Answer(Document(kSiteWithBuilding)));
    ASSERT_TRUE(config);
    EXPECT_EQ(config->GetVersion(), 3);
    // The scope entity id is read through the concrete class, so the returned object must really
    // be a SpaceConfig; the ASSERT stops the test before a failed cast is dereferenced.
    const auto concrete = std::dynamic_pointer_cast<SpaceConfig>(config);
    ASSERT_TRUE(concrete);
    EXPECT_EQ(concrete->GetScopeEntityId(), L"project-1");
    // Sizes are asserted, not just expected, wherever an index follows, since indexing an empty
    // vector is undefined behaviour.
    ASSERT_EQ(config->GetItems().size(), 1u);
    const auto& site = config->GetItems()[0];
    EXPECT_EQ(site->GetId(), L"s1");
    EXPECT_EQ(site->GetSpaceName(), L"场地");
    EXPECT_EQ(site->GetSpaceDescription(), L"主场地");
    EXPECT_EQ(site->GetSpaceType(), SpaceTypeNumber::Site);
    ASSERT_EQ(site->GetSubSpaces().size(), 1u);
    const auto& building = site->GetSubSpaces()[0];
    EXPECT_EQ(building->GetId(), L"b1");
    EXPECT_EQ(building->GetSpaceName(), L"1号楼");
    EXPECT_EQ(building->GetSpaceType(), SpaceTypeNumber::Building);
    EXPECT_EQ(building->GetSpaceDescription(), L"");
    EXPECT_TRUE(building->GetSubSpaces().empty());
    EXPECT_TRUE(ErrorLines().empty());
}

// A document with an unsupported schema is no failure of the read: the configuration still comes
// back with its version and scope entity id, but without spaces. Version 1 is accepted, while 0
// and 2 are refused. An array document has no members and is reported as lacking a schema version.
// Missing data is logged, but data of another type or an empty array is not.
TEST_F(SpaceConfigReader, DocumentsOutsideTheSchemaGiveNoSpaces) {
    const struct {
        const char* name;
        std::string document;
        std::vector<std::wstring> log;
    } cases[] = {
        {"no schema version",
         R"({"data":[]})",
         {L"[ZELSDK]Invalid space config data: no schema version"}},
        {"a document that is an array",
         R"([1,2])",
         {L"[ZELSDK]Invalid space config data: no schema version"}},
        {"schema version 2",
         R"({"schemaVersion":2,"data":)" + std::string(kSiteWithBuilding) + "}",
         {L"[ZELSDK]Invalid space config data: schema version isn't support"}},
        {"schema version 0",
         R"({"schemaVersion":0,"data":[]})",
         {L"[ZELSDK]Invalid space config data: schema version isn't support"}},
        {"no data", R"({"schemaVersion":1})", {L"[ZELSDK]Invalid space config data: no data"}},
        {"data not an array", R"({"schemaVersion":1,"data":{"id":"s1"}})", {}},
        {"empty data", R"({"schemaVersion":1,"data":[]})", {}},
    };
    for (const auto& c : cases) {
        logging::ClearCapture();
        // Version 7 differs from the default 3 of Answer(), so the check proves that the value
        // came from this answer.
        const auto config = CreateSpaceConfigByJson(Answer(c.document, 7));
        ASSERT_TRUE(config) << c.name;
        EXPECT_EQ(config->GetVersion(), 7) << c.name;
        EXPECT_EQ(std::dynamic_pointer_cast<SpaceConfig>(config)->GetScopeEntityId(), L"project-1")
            << c.name;
        EXPECT_TRUE(config->GetItems().empty()) << c.name;
        EXPECT_EQ(ErrorLines(), c.log) << c.name;
    }
}

// A missing member, or a wrong type where the reader insists on one, throws out of the whole read,
// and no partial tree is returned. One bad child is enough to lose its parent and the answer
// around it.
TEST_F(SpaceConfigReader, MalformedAnswersFailTheWholeRead) {
    // Starts from an answer that is valid apart from the erased member, so the throw can only come
    // from its absence.
    auto withoutMember = [](const char* name) {
        auto answer = Answer(Document("[]"));
        answer.erase(toStringT(std::string(name)));
        return answer;
    };
    // Overwrites one member of an otherwise valid answer, to test a wrong type or bad content in
    // that place alone.
    auto withMember = [](const char* name, web::json::value value) {
        auto answer = Answer(Document("[]"));
        answer[toStringT(std::string(name))] = value;
        return answer;
    };
    // Wraps one space in an array and a valid document, so the space itself is the only thing
    // wrong.
    auto withSpace = [](const std::string& space) { return Answer(Document("[" + space + "]")); };
    // Being absent and having another type are not the same for every member. A space without
    // spaceName fails here, yet a numeric or null spaceName is read as an empty text in
    // SpaceMembersOfOtherTypesGiveEmptyTexts. The levels in attachValues behave alike: leaving out
    // StructureLevel throws, giving it as a number does not.
    const struct {
        const char* name;
        web::json::value answer;
    } cases[] = {
        {"no scopeEntityId", withoutMember("scopeEntityId")},
        {"no version", withoutMember("version")},
        {"no configValue", withoutMember("configValue")},
        {"scopeEntityId a number", withMember("scopeEntityId", web::json::value::number(1))},
        {"version a string", withMember("version", web::json::value::string(ZSTR("3")))},
        {"configValue an object", withMember("configValue", Json(Document("[]")))},
        {"configValue not JSON", withMember("configValue", web::json::value::string(ZSTR("{")))},
        {"answer not an object", Json("[]")},
        {"schemaVersion a string", Answer(R"({"schemaVersion":"1","data":[]})")},
        {"space without id", withSpace(R"({"spaceName":"n","spaceType":"Site"})")},
        {"space without spaceName", withSpace(R"({"id":"s","spaceType":"Site"})")},
        {"space without spaceType", withSpace(R"({"id":"s","spaceName":"n"})")},
        {"id a number", withSpace(R"({"id":5,"spaceName":"n","spaceType":"Site"})")},
        {"spaceType a number", withSpace(R"({"id":"s","spaceName":"n","spaceType":3})")},
        {"space a number", withSpace("5")},
        {"attachValues without StructureLevel",
         withSpace(
             R"({"id":"s","spaceName":"n","spaceType":"Floor","attachValues":{"ArchitectureLevel":"0"}})")},
        {"child without id",
         withSpace(R"({"id":"s","spaceName":"n","spaceType":"Site","subSpaces":[{"spaceName":"c",
             "spaceType":"Building"}]})")},
        {"33 levels", Answer(Document(NestedSpaces(ZelPayloadProcessor::kMaxSpaceDepth + 1)))},
    };
    for (const auto& c : cases) {
        // EXPECT_THROW also fails on an exception of an unrelated type, so errors have to leave
        // the reader as json_exception or a class derived from it.
        EXPECT_THROW(CreateSpaceConfigByJson(c.answer), web::json::json_exception) << c.name;
    }
}

// Tests both sides of the limit: a chain of exactly kMaxSpaceDepth levels is read in full, and one
// level more is refused.
TEST_F(SpaceConfigReader, NestingUpToTheCapIsRead) {
    const auto config = CreateSpaceConfigByJson(
        Answer(Document(NestedSpaces(ZelPayloadProcessor::kMaxSpaceDepth))));
    EXPECT_EQ(Depth(config->GetItems()), ZelPayloadProcessor::kMaxSpaceDepth);
    // The cap counts from the space handed in, and is what refuses the next level.
    try {
        // The literals 33 and 32 pin the limit itself, where the check above follows the constant.
        // Changing kMaxSpaceDepth means changing these numbers too.
        CreateSpaceConfigItemsByJson(Json(NestedSpaces(33)));
        ADD_FAILURE() << "33 levels were read";
    } catch (const web::json::json_exception& e) {
        // The type alone would not show that the cap caused the failure, since malformed spaces
        // throw the same type; the text does.
        EXPECT_STREQ(e.what(), "space configuration nested too deep");
    }
    EXPECT_EQ(Depth(CreateSpaceConfigItemsByJson(Json(NestedSpaces(32)))), 32);
}

// These members are lenient: another type gives an empty text, or no children for subSpaces, and
// the rest of the space is still read. attachValues may be missing altogether or be a string, and
// both levels are then empty.
TEST_F(SpaceConfigReader, SpaceMembersOfOtherTypesGiveEmptyTexts) {
    const struct {
        const char* name;
        std::string extra;  // members after id, spaceType
        std::wstring spaceName;
        std::wstring description;
        std::wstring architectureLevel;
        std::wstring structureLevel;
        size_t children;
    } cases[] = {
        {"levels", R"("spaceName":"一层","attachValues":{"ArchitectureLevel":"0.000",
             "StructureLevel":"-0.050"})",
         L"一层", L"", L"0.000", L"-0.050", 0},
        {"no attachValues", R"("spaceName":"n")", L"n", L"", L"", L"", 0},
        {"attachValues a string", R"("spaceName":"n","attachValues":"0.000")", L"n", L"", L"", L"",
         0},
        {"levels as numbers",
         R"("spaceName":"n","attachValues":{"ArchitectureLevel":0,"StructureLevel":-0.05})", L"n",
         L"", L"", L"", 0},
        {"spaceName a number", R"("spaceName":12)", L"", L"", L"", L"", 0},
        {"spaceName null", R"("spaceName":null)", L"", L"", L"", L"", 0},
        {"description", R"("spaceName":"n","spaceDescription":"说明 𝄞")", L"n", L"说明 𝄞", L"", L"",
         0},
        {"description a number", R"("spaceName":"n","spaceDescription":1)", L"n", L"", L"", L"", 0},
        {"subSpaces an object",
         R"("spaceName":"n","subSpaces":{"id":"c","spaceName":"c","spaceType":"Site"})", L"n", L"",
         L"", L"", 0},
        {"two children",
         R"("spaceName":"n","subSpaces":[{"id":"c1","spaceName":"c","spaceType":"Site"},
             {"id":"c2","spaceName":"c","spaceType":"Site"}])",
         L"n", L"", L"", L"", 2},
    };
    for (const auto& c : cases) {
        // The extra members are pasted after a comma and before the closing brace, so each case
        // must give at least one member, without outer braces. spaceName has to be among them,
        // because a space lacking it throws.
        const auto space =
            CreateSpaceConfigItemByJson(Json(R"({"id":"s","spaceType":"Floor",)" + c.extra + "}"));
        ASSERT_TRUE(space) << c.name;
        EXPECT_EQ(space->GetId(), L"s") << c.name;
        EXPECT_EQ(space->GetSpaceType(), SpaceTypeNumber::Floor) << c.name;
        EXPECT_EQ(space->GetSpaceName(), c.spaceName) << c.name;
        EXPECT_EQ(space->GetSpaceDescription(), c.description) << c.name;
        EXPECT_EQ(space->GetArchitectureLevel(), c.architectureLevel) << c.name;
        EXPECT_EQ(space->GetStructureLevel(), c.structureLevel) << c.name;
        EXPECT_EQ(space->GetSubSpaces().size(), c.children) << c.name;
    }
}

// Order is checked on two levels, with three spaces on each, so that a reversal or a swap at
// either level changes the list of ids.
TEST_F(SpaceConfigReader, SpacesKeepTheOrderOfTheArrays) {
    const auto items = CreateSpaceConfigItemsByJson(Json(R"([
        {"id":"a","spaceName":"","spaceType":"Site","subSpaces":[
            {"id":"a1","spaceName":"","spaceType":"Building"},
            {"id":"a2","spaceName":"","spaceType":"Building"},
            {"id":"a3","spaceName":"","spaceType":"Building"}]},
        {"id":"b","spaceName":"","spaceType":"Site"},
        {"id":"c","spaceName":"","spaceType":"Site"}])"));
    std::vector<std::wstring> ids;
    for (const auto& item : items) {
        ids.push_back(item->GetId());
    }
    EXPECT_EQ(ids, (std::vector<std::wstring>{L"a", L"b", L"c"}));
    std::vector<std::wstring> childIds;
    for (const auto& child : items[0]->GetSubSpaces()) {
        childIds.push_back(child->GetId());
    }
    EXPECT_EQ(childIds, (std::vector<std::wstring>{L"a1", L"a2", L"a3"}));
    // A value that is not an array, null included, gives an empty list, whereas a bad element
    // inside an array throws.
    EXPECT_TRUE(CreateSpaceConfigItemsByJson(Json(R"({"id":"a"})")).empty());
    EXPECT_TRUE(CreateSpaceConfigItemsByJson(web::json::value::null()).empty());
}

// Matching is by exact text, so another case or a trailing blank misses. A miss gives 0, which is
// also the number of Site, so the result alone cannot tell an unknown name from a real Site.
TEST_F(SpaceConfigReader, SpaceTypesAreExactNames) {
    const struct {
        std::wstring name;
        SpaceType type;
    } cases[] = {
        {L"Site", 0},  {L"Building", 1}, {L"Region", 2}, {L"Floor", 3}, {L"floor", 0},
        {L"FLOOR", 0}, {L"Floor ", 0},   {L"", 0},       {L"楼层", 0},  {L"floor", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SpaceTypeFromString(c.name), c.type) << utils::toString(c.name);
    }
    // A name the table lacks is not added: the next lookup of it still misses.
    EXPECT_EQ(SpaceTypeFromString(L"Floor"), 3);
}

// Builds the objects directly, without JSON, so a failure here points to the classes and not to
// the reader.
TEST(SpaceConfigClasses, HoldWhatTheyWereMadeWith) {
    // The three texts after the name are the architecture level, structure level and description,
    // in that order. All are plain strings, so the compiler would not notice a swap; the distinct
    // values checked below would.
    auto child = std::make_shared<SpaceConfigItem>(
        L"f1", SpaceTypeNumber::Floor, L"一层", L"0.000", L"-0.050", L"说明",
        std::vector<std::shared_ptr<ISpaceConfigItem>>());
    // Held through the interface type, because the vectors of spaces and the assignment further
    // down both work on ISpaceConfigItem. The site's vector shares ownership of the child with the
    // local pointer.
    std::shared_ptr<ISpaceConfigItem> site =
        std::make_shared<SpaceConfigItem>(L"s1", SpaceTypeNumber::Site, L"场地", L"", L"", L"",
                                          std::vector<std::shared_ptr<ISpaceConfigItem>>{child});
    const SpaceConfig config(L"p1", 4, {site});
    EXPECT_EQ(config.GetVersion(), 4);
    EXPECT_EQ(config.GetScopeEntityId(), L"p1");
    ASSERT_EQ(config.GetItems().size(), 1u);
    // at() throws on an empty vector, so a lost child fails the test cleanly. The reference points
    // into the tree and stays valid only as long as the configuration keeps that tree.
    const auto& floor = config.GetItems()[0]->GetSubSpaces().at(0);
    EXPECT_EQ(floor->GetId(), L"f1");
    EXPECT_EQ(floor->GetSpaceType(), 3);
    EXPECT_EQ(floor->GetSpaceName(), L"一层");
    EXPECT_EQ(floor->GetArchitectureLevel(), L"0.000");
    EXPECT_EQ(floor->GetStructureLevel(), L"-0.050");
    EXPECT_EQ(floor->GetSpaceDescription(), L"说明");

    // Interface assignment copies nothing: both objects keep what they held.
    ISpaceConfigItem& target = *site;
    // Assigning through two interface references picks the operator of ISpaceConfigItem, not the
    // one of the concrete class. The site therefore keeps s1 and does not turn into a copy of f1.
    target = *child;
    EXPECT_EQ(site->GetId(), L"s1");
    EXPECT_EQ(child->GetId(), L"f1");

    // The configuration holds the last references to its spaces.
    std::weak_ptr<ISpaceConfigItem> watched = child;
    // With both local pointers reset, the child survives only through the chain from config to
    // site to child. If either link did not share ownership, the weak pointer would have expired.
    child.reset();
    site.reset();
    EXPECT_FALSE(watched.expired());
}

}  // namespace
}  // namespace zel
