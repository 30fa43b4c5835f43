// The space-configuration writer: the document text for a table of trees, the same trees read
// back by the payload processor, the malformed trees it refuses, and the store call.

#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <memory>
#include <string>
#include <vector>

#include "HttpClientServices.h"
#include "OperationTestSupport.h"
#include "SpaceConfig.h"
#include "SpaceConfigItem.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/Control.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace {

using test::BodyJson;
using test::ErrorLines;
using test::JsonOf;
using test::ScriptedAnswer;
using Spaces = std::vector<std::shared_ptr<ISpaceConfigItem>>;

// Builds trees of spaces in memory, has HttpClient::stringifySpaceConfig turn them into a JSON
// text, and checks that text either literally, by single fields, or by reading it back through
// ZelPayloadProcessor. Since a tree read back consists of new objects, Describe turns both trees
// into text and the texts are compared. Trees come from Space and Config, while MutableSpace and
// Chain make the cyclic and very deep ones. The last tests hand the finished text to
// updateSpaceConfig, which is a separate step and the one that sends a request.
std::shared_ptr<ISpaceConfigItem> Space(const std::wstring& id, SpaceType type,
                                        const std::wstring& name, Spaces children = {},
                                        const std::wstring& architectureLevel = L"",
                                        const std::wstring& structureLevel = L"",
                                        const std::wstring& description = L"") {
    return std::make_shared<SpaceConfigItem>(id, type, name, architectureLevel, structureLevel,
                                             description, std::move(children));
}

// The project id p1 and the version 3 do not show up in the written text, whose schemaVersion is
// 1. ReadBack supplies the same pair from outside the document.
std::shared_ptr<ISpaceConfig> Config(Spaces items) {
    return std::make_shared<SpaceConfig>(L"p1", 3, items);
}

// A space whose children can be changed after it is made, so a test can make it hold itself.
class MutableSpace : public ISpaceConfigItem {
public:
    explicit MutableSpace(std::wstring id) : id_(std::move(id)) {}
    const std::wstring& GetId() const override { return id_; }
    const std::wstring& GetSpaceName() const override { return id_; }
    const std::wstring& GetSpaceDescription() const override { return empty_; }
    SpaceType GetSpaceType() const override { return SpaceTypeNumber::Floor; }
    const std::wstring& GetArchitectureLevel() const override { return empty_; }
    const std::wstring& GetStructureLevel() const override { return empty_; }
    // Hands out a reference to the public member, so a change made to children after construction
    // is seen by the next walk over the tree.
    const Spaces& GetSubSpaces() const override { return children; }

    // Owning pointers: a space that reaches itself through this list keeps itself alive until the
    // list is cleared.
    Spaces children;

private:
    std::wstring id_;
    // The getters return references, so the empty text has to live as long as the object; a
    // temporary would leave the caller with a dangling reference.
    std::wstring empty_;
};

// The tree as text, for comparing a written tree with its reading: every field of every space,
// the levels of leaves only (the document carries no others).
std::wstring Describe(const Spaces& spaces) {
    std::wstring text = L"[";
    // Every pointer is followed and the recursion has no depth limit of its own, so the tree must
    // be free of cycles and of empty pointers. The tests with such trees compare them in other
    // ways.
    for (const auto& s : spaces) {
        const auto& children = s->GetSubSpaces();
        // A space with children gets a dash in place of its levels. The building b1 below is made
        // with 9.9 for both levels and is read back without them, and both versions still give the
        // same text.
        const auto levels = children.empty()
                                ? s->GetArchitectureLevel() + L"|" + s->GetStructureLevel()
                                : std::wstring(L"-");
        text += L"{" + s->GetId() + L"|" + s->GetSpaceName() + L"|" + s->GetSpaceDescription() +
                L"|" + std::to_wstring(s->GetSpaceType()) + L"|" + levels + L"|" +
                Describe(children) + L"}";
    }
    return text + L"]";
}

// What the payload processor reads from a document the writer wrote.
Spaces ReadBack(const std::wstring& document) {
    // Wraps the text the way a stored configuration comes back: configValue is a JSON string that
    // itself contains JSON, not a nested object. The escapes in the document are therefore
    // exercised a second time.
    const auto answer = web::json::value::object({
        {ZSTR("scopeEntityId"), web::json::value::string(ZSTR("p1"))},
        {ZSTR("version"), web::json::value::number(3)},
        {ZSTR("configValue"), web::json::value::string(toStringT(document))},
    });
    return ZelPayloadProcessor::CreateSpaceConfigByJson(answer)->GetItems();
}

struct WriterCase {
    const char* name;
    Spaces items;
    std::string document;  // the exact text
};

// The expected texts have no white space, and the keys of an object stand in alphabetical order,
// so a change in either breaks the comparison even if the JSON means the same. In the third case
// the levels 1.1 and 9.9 of the site and the building vanish, while the floor keeps 3.000 and
// 2.950. Levels are strings, which is what preserves the trailing zeros.
std::vector<WriterCase> WriterCases() {
    return {
        {"empty",
         {},
         R"({"appKey":"BIM-MODEL","data":[],"schemaKey":"SpaceConfig","schemaVersion":1})"},
        {"one leaf with levels as strings",
         {Space(L"s1", SpaceTypeNumber::Site, L"场地", {}, L"0.000", L"-0.050", L"说明")},
         R"({"appKey":"BIM-MODEL","data":[{"attachValues":{"ArchitectureLevel":"0.000",)"
         R"("StructureLevel":"-0.050"},"id":"s1","spaceDescription":"说明","spaceName":"场地",)"
         R"("spaceType":"Site"}],"schemaKey":"SpaceConfig","schemaVersion":1})"},
        {"site, building, floor: levels only on the leaf",
         {Space(L"s1", SpaceTypeNumber::Site, L"Site",
                {Space(L"b1", SpaceTypeNumber::Building, L"1#楼",
                       {Space(L"f1", SpaceTypeNumber::Floor, L"F1", {}, L"3.000", L"2.950")},
                       L"9.9", L"9.9")},
                L"1.1", L"1.1")},
         R"({"appKey":"BIM-MODEL","data":[{"id":"s1","spaceDescription":"","spaceName":"Site",)"
         R"("spaceType":"Site","subSpaces":[{"id":"b1","spaceDescription":"","spaceName":"1#楼",)"
         R"("spaceType":"Building","subSpaces":[{"attachValues":{"ArchitectureLevel":"3.000",)"
         R"("StructureLevel":"2.950"},"id":"f1","spaceDescription":"","spaceName":"F1",)"
         R"("spaceType":"Floor"}]}]}],"schemaKey":"SpaceConfig","schemaVersion":1})"},
        {"names needing escapes and a region",
         {Space(L"r\"1", SpaceTypeNumber::Region, L"区域\\A\n", {}, L"", L"")},
         R"({"appKey":"BIM-MODEL","data":[{"attachValues":{"ArchitectureLevel":"",)"
         R"("StructureLevel":""},"id":"r\"1","spaceDescription":"","spaceName":"区域\\A\n",)"
         R"("spaceType":"Region"}],"schemaKey":"SpaceConfig","schemaVersion":1})"},
    };
}

class SpaceConfigWriter : public test::SingleAttemptFixture {};

TEST_F(SpaceConfigWriter, WritesTheDocumentAndReadsBackTheSameTree) {
    for (const auto& c : WriterCases()) {
        const auto text = HttpClient::stringifySpaceConfig(Config(c.items));
        EXPECT_EQ(utils::toString(text), c.document) << c.name;
        EXPECT_EQ(Describe(ReadBack(text)), Describe(c.items)) << c.name;
    }
    // Checked once after the loop, so it covers all the cases: writing a document logs no error
    // and sends nothing.
    EXPECT_TRUE(ErrorLines().empty());
    EXPECT_EQ(Service().RequestCount(), 0u);
}

TEST_F(SpaceConfigWriter, AWiderTreeReadsBackEqual) {
    // Two roots, siblings, and leaves at different depths: f1 and f2 are on the third level, g1 on
    // the second and s2 on the first. The name of s2 starts with a character outside the basic
    // plane, which takes two units where wchar_t has 16 bits.
    const Spaces items = {
        Space(
            L"s1", SpaceTypeNumber::Site, L"园区",
            {Space(L"b1", SpaceTypeNumber::Building, L"A座",
                   {Space(L"f1", SpaceTypeNumber::Floor, L"一层", {}, L"0.000", L"-0.050", L"首层"),
                    Space(L"f2", SpaceTypeNumber::Floor, L"二层", {}, L"3.600", L"3.550")}),
             Space(L"g1", SpaceTypeNumber::Region, L"地库", {}, L"-4.500", L"-4.550")}),
        Space(L"s2", SpaceTypeNumber::Site, L"🏗 second", {}, L"1", L"2"),
    };
    const auto text = HttpClient::stringifySpaceConfig(Config(items));
    EXPECT_EQ(Describe(ReadBack(text)), Describe(items));
}

TEST_F(SpaceConfigWriter, AnUnlistedSpaceTypeIsWrittenAsEmptyTextAndAddsNothingToTheTable) {
    // The number 7 is not in the table of space types. The space is still written, with an empty
    // type text, instead of being refused.
    const auto odd =
        HttpClient::stringifySpaceConfig(Config({Space(L"x", 7, L"x", {}, L"0", L"0")}));
    const auto space = JsonOf(utils::toString(odd)).at(ZSTR("data")).at(0);
    EXPECT_EQ(space.at(ZSTR("spaceType")).as_string(), ZSTR(""));
    // Written after the unlisted type and in the same process, so a lookup that changed the table
    // would have a chance to show here.
    const auto floor = HttpClient::stringifySpaceConfig(
        Config({Space(L"y", SpaceTypeNumber::Floor, L"y", {}, L"0", L"0")}));
    EXPECT_EQ(
        JsonOf(utils::toString(floor)).at(ZSTR("data")).at(0).at(ZSTR("spaceType")).as_string(),
        ZSTR("Floor"));
}

TEST_F(SpaceConfigWriter, EmptyPointersAreLeftOutAndAnEmptyConfigurationGivesNoText) {
    // The list of children has one element, but that element is an empty pointer. Testing the size
    // of the list alone would take this space for a parent.
    const auto leafWithNullChild =
        Space(L"f1", SpaceTypeNumber::Floor, L"F1", {nullptr}, L"0.000", L"0.000");
    // Empty pointers stand before and after the real space at the top level and before the real
    // one among its children. Three entries become one in data, and two become one in subSpaces.
    const auto text = HttpClient::stringifySpaceConfig(
        Config({nullptr, Space(L"s1", SpaceTypeNumber::Site, L"S", {nullptr, leafWithNullChild}),
                nullptr}));
    const auto document = JsonOf(utils::toString(text));
    ASSERT_EQ(document.at(ZSTR("data")).size(), 1u);
    const auto& site = document.at(ZSTR("data")).at(0);
    ASSERT_EQ(site.at(ZSTR("subSpaces")).size(), 1u);
    // A space whose children are all empty pointers is a leaf.
    EXPECT_TRUE(site.at(ZSTR("subSpaces")).at(0).has_field(ZSTR("attachValues")));
    EXPECT_FALSE(site.at(ZSTR("subSpaces")).at(0).has_field(ZSTR("subSpaces")));

    // This has to come before the next call, which does log: leaving out an empty pointer inside a
    // tree is silent, but an empty configuration is reported.
    EXPECT_TRUE(ErrorLines().empty());
    EXPECT_EQ(HttpClient::stringifySpaceConfig(nullptr), L"");
    EXPECT_EQ(ErrorLines(),
              (std::vector<std::wstring>{
                  L"[ZELSDK]HttpClient::stringifySpaceConfig - spaceConfig is empty"}));
}

// A chain of `depth` spaces, each holding the next.
std::shared_ptr<MutableSpace> Chain(int depth) {
    auto top = std::make_shared<MutableSpace>(L"level1");
    auto current = top;
    // The depth counts the top space as well. A depth of 3 gives level1, level2 and level3, and a
    // depth of 1 skips the loop and gives a single leaf.
    for (int level = 2; level <= depth; ++level) {
        auto next = std::make_shared<MutableSpace>(L"level" + std::to_wstring(level));
        current->children = {next};
        current = next;
    }
    return top;
}

TEST_F(SpaceConfigWriter, ASpaceThatHoldsItselfEndsWithAnEmptyTextAndAnErrorLine) {
    // The same line is expected for the cycle and for the chain that is one level too deep,
    // because the writer tells them apart in neither the result nor the log.
    const std::wstring line =
        L"[ZELSDK]HttpClient::stringifySpaceConfig - spaces nested deeper than 32 levels (a "
        L"space that holds itself?)";
    auto loop = std::make_shared<MutableSpace>(L"a");
    auto inner = std::make_shared<MutableSpace>(L"b");
    // Holding the inner space twice doubles the number of paths at every second level: two at
    // level 2, four at level 4 and 65536 at level 32. The single error line expected below
    // requires the whole walk to end at the first path that is too deep.
    loop->children = {inner, inner};
    // From here on the two spaces own each other through shared_ptr, so they would not be freed
    // when the local pointers go out of scope.
    inner->children = {loop};
    EXPECT_EQ(HttpClient::stringifySpaceConfig(Config({loop})), L"");
    EXPECT_EQ(ErrorLines(), std::vector<std::wstring>{line});
    inner->children.clear();  // let the pair go

    // As deep as the reader accepts is written; one more level is refused like a cycle.
    const auto deepest = Chain(ZelPayloadProcessor::kMaxSpaceDepth);
    EXPECT_EQ(Describe(ReadBack(HttpClient::stringifySpaceConfig(Config({deepest})))),
              Describe({deepest}));
    // Drops the line logged for the cycle, so the one expected below can only come from the chain
    // that is too deep.
    logging::ClearCapture();
    EXPECT_EQ(
        HttpClient::stringifySpaceConfig(Config({Chain(ZelPayloadProcessor::kMaxSpaceDepth + 1)})),
        L"");
    EXPECT_EQ(ErrorLines(), std::vector<std::wstring>{line});
}

// ----- Storing the document ---------------------------------------------------------------------

TEST_F(SpaceConfigWriter, TheDocumentIsPostedForTheProjectOnce) {
    // Leaves room for two retries, which gives meaning to the count of one request after the 503
    // below: this post is not repeated even though the limit would allow it.
    ZelNetworkControl::SetRetryLimitation(2);
    const auto document = HttpClient::stringifySpaceConfig(
        Config({Space(L"s1", SpaceTypeNumber::Site, L"场地", {}, L"0.000", L"0.000")}));
    const std::string path = "/project/config/scope/Project/p1/type/SpaceConfig";
    Service().Script("POST", path, ScriptedAnswer::Json(200, R"({"code": 10000})"));
    EXPECT_TRUE(HttpClient::updateSpaceConfig(document, L"p1"));
    const auto request = Last();
    EXPECT_EQ(request.target, path);
    EXPECT_EQ(BodyJson(request), JsonOf(utils::toString(document)));

    Service().Script("POST", path, ScriptedAnswer::Text(503, "busy"));
    // Forgets the successful post above, so the count covers the failing call alone.
    Service().ClearRequests();
    EXPECT_FALSE(HttpClient::updateSpaceConfig(document, L"p1"));
    EXPECT_EQ(Service().RequestCount(), 1u);

    // Scripted by prefix, because the target now contains the encoded project id instead of the
    // one in path.
    Service().ScriptPrefix("POST", "/project/config/", ScriptedAnswer::Json(200, "{}"));
    EXPECT_TRUE(HttpClient::updateSpaceConfig(document, L"p/../q"));
    // The slashes in the project id are encoded and the dots are kept, so p/../q stays a single
    // path segment and does not change which resource is addressed.
    EXPECT_EQ(Last().target, "/project/config/scope/Project/p%2F..%2Fq/type/SpaceConfig");
}

TEST_F(SpaceConfigWriter, BadArgumentsGiveFalseWithoutARequest) {
    // The writer takes no ErrorCode: what it refused shows in the log alone.
    const auto update = [](std::wstring document, std::wstring projectId) {
        // Copies both arguments into the callable, since the parameters of the outer lambda are
        // gone by the time it is run.
        return [document, projectId](ErrorCode&) {
            return HttpClient::updateSpaceConfig(document, projectId);
        };
    };
    // The arguments are checked for different things: a text that does not parse ends in the
    // general exception line, while an empty document and an empty project id have lines of their
    // own. The last case passes a valid document, so the project id is the only reason for
    // refusal.
    test::ExpectRefusedLocally(
        Service(), {{"not JSON", update(L"{not json", L"p1"), std::nullopt, std::nullopt,
                     L"[END_API_IMPLEMENTATION][A generic exception caught] message["},
                    {"no document", update(L"", L"p1"), std::nullopt, std::nullopt,
                     L"[ZELSDK]UpdateSpaceConfig()未正常执行：spSpaceConfig为空"},
                    {"no project", update(L"{}", L""), std::nullopt, std::nullopt,
                     L"[ZELSDK]UpdateSpaceConfig()未正常执行：projectId为空"}});
}

}  // namespace
}  // namespace zel
