/*
 * Converts space configurations between JSON and a tree of ISpaceConfigItem, in both directions.
 * Reading takes the answer apart, parses the text in "configValue" as a second JSON document,
 * checks its schema version and then descends, with ItemsAtDepth and ItemAtDepth calling each
 * other once per level. Writing mirrors this with SpaceListToJson and SpaceNodeToJson. Both
 * directions count levels from 1 and stop beyond kMaxSpaceDepth, but the reader stops by throwing
 * and the writer by returning nullopt.
 */
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "SpaceConfig.h"
#include "SpaceConfigItem.h"
#include "ZelLogging/ILogManager.h"
#include "datamodel/EnumTexts.h"
#include "datamodel/ZelPayloadProcessorSpaceConfig.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

namespace {

using SpaceList = std::vector<std::shared_ptr<ISpaceConfigItem>>;

// The text of a string value; empty for any other value.
std::wstring TextOrEmpty(const web::json::value* value) {
    // Serves optional members, where the pointer may be null, and members whose type is not
    // enforced.
    return value != nullptr && value->is_string() ? fromStringT(value->as_string())
                                                  : std::wstring();
}

// Declared ahead because a space reads its list of subspaces and that list reads spaces again.
SpaceList ItemsAtDepth(const web::json::value& value, int depth);

// One space at `depth` (1 for a top-level space). Missing required members, and a tree deeper
// than kMaxSpaceDepth, throw the REST SDK's json_exception.
std::shared_ptr<ISpaceConfigItem> ItemAtDepth(const web::json::value& space, int depth) {
    // Tested before anything is read, which also bounds the recursion. With a limit of 32, a space
    // on level 32 is read and one on level 33 throws; an empty "subSpaces" on level 32 is still
    // fine, since no space is read from it.
    if (depth > kMaxSpaceDepth) {
        throw web::json::json_exception("space configuration nested too deep");
    }
    // at() throws when the member is missing, which makes these three required, whereas the
    // FindField lookups below give null instead.
    const auto& spaceType = space.at(ZSTR("spaceType"));
    const auto& spaceName = space.at(ZSTR("spaceName"));
    const auto& id = space.at(ZSTR("id"));
    const auto* description = FindField(space, ZSTR("spaceDescription"));
    const auto* subSpaces = FindField(space, ZSTR("subSpaces"));
    const auto* attachValues = FindField(space, ZSTR("attachValues"));

    const web::json::value* architectureLevel = nullptr;
    const web::json::value* structureLevel = nullptr;
    // Without an "attachValues" object both pointers stay null and the levels become empty texts.
    // Once the object is there, at() demands both levels, though a level that is not a string
    // still reads as empty.
    if (attachValues != nullptr && attachValues->is_object()) {
        architectureLevel = &attachValues->at(ZSTR("ArchitectureLevel"));
        structureLevel = &attachValues->at(ZSTR("StructureLevel"));
    }
    const auto type = SpaceTypeFromString(fromStringT(spaceType.as_string()));
    // Children are built before their parent, so an exception from a deep space passes through
    // every level before any enclosing item exists.
    auto children = subSpaces != nullptr ? ItemsAtDepth(*subSpaces, depth + 1) : SpaceList();
    // The id and the space type must be strings, or as_string() throws. The name only has to be
    // present: one of another type becomes an empty text.
    return std::make_shared<SpaceConfigItem>(
        fromStringT(id.as_string()), type, TextOrEmpty(&spaceName), TextOrEmpty(architectureLevel),
        TextOrEmpty(structureLevel), TextOrEmpty(description), std::move(children));
}

SpaceList ItemsAtDepth(const web::json::value& value, int depth) {
    SpaceList items;
    if (!value.is_array()) {
        return items;
    }
    items.reserve(value.size());
    for (const auto& element : value.as_array()) {
        // `depth` is the level of the elements themselves, so it is passed on unchanged; the step
        // to the next level is made in ItemAtDepth.
        items.push_back(ItemAtDepth(element, depth));
    }
    return items;
}

void LogInvalidDocument(const std::wstring& problem) {
    ILogManager::Get()->Error(L"[ZELSDK]Invalid space config data: " + problem);
}

// The top-level spaces of a space-configuration document; none, with a log line, when the
// document has no schema version, one other than 1, or no "data".
SpaceList SpacesOfDocument(const web::json::value& document) {
    const auto* schemaVersion = FindField(document, ZSTR("schemaVersion"));
    if (schemaVersion == nullptr) {
        LogInvalidDocument(L"no schema version");
        return SpaceList();
    }
    // as_integer() throws for a version that is not a number, such as the text "1", so that case
    // ends in an exception and not in a log line.
    if (schemaVersion->as_integer() != kSpaceConfigSchemaVersion) {
        LogInvalidDocument(L"schema version isn't support");
        return SpaceList();
    }
    const auto* data = FindField(document, ZSTR("data"));
    if (data == nullptr) {
        LogInvalidDocument(L"no data");
        return SpaceList();
    }
    // A "data" that is present but no array gives no spaces and no log line.
    return ItemsAtDepth(*data, 1);
}

// ----- the document writer -----------------------------------------------------------------

web::json::value TextValue(const std::wstring& text) {
    return web::json::value::string(toStringT(text));
}

std::optional<web::json::value> SpaceListToJson(const SpaceList& spaces, int depth);

// One space at `depth` (1 for a top-level space) with the spaces it holds; nothing when the tree
// goes deeper than the document reader accepts, which is how a space that holds itself ends.
// Members go out sorted by name, as the REST SDK keeps an object's members.
std::optional<web::json::value> SpaceNodeToJson(const ISpaceConfigItem& space, int depth) {
    if (depth > kMaxSpaceDepth) {
        return std::nullopt;
    }
    const SpaceList children = space.GetSubSpaces();
    // The children are written first because the form of this node depends on whether any of them
    // was written.
    const auto written = SpaceListToJson(children, depth + 1);
    // A failure below is handed upwards at each level, so one branch that is too deep drops the
    // whole document and not just that branch.
    if (!written) {
        return std::nullopt;
    }
    auto node = web::json::value::object();
    node[ZSTR("id")] = TextValue(space.GetId());
    node[ZSTR("spaceName")] = TextValue(space.GetSpaceName());
    node[ZSTR("spaceType")] = TextValue(SpaceTypeName(space.GetSpaceType()));
    node[ZSTR("spaceDescription")] = TextValue(space.GetSpaceDescription());
    // Only a space with no written children carries its levels; one with subspaces goes out
    // without them and reads back with empty ones. The test looks at the written array and not at
    // `children`, so a list holding nothing but empty pointers counts as childless.
    if (written->size() == 0) {
        auto levels = web::json::value::object();
        levels[ZSTR("ArchitectureLevel")] = TextValue(space.GetArchitectureLevel());
        levels[ZSTR("StructureLevel")] = TextValue(space.GetStructureLevel());
        node[ZSTR("attachValues")] = std::move(levels);
    } else {
        node[ZSTR("subSpaces")] = *written;
    }
    return node;
}

// The spaces of a list in order, empty pointers left out.
std::optional<web::json::value> SpaceListToJson(const SpaceList& spaces, int depth) {
    std::vector<web::json::value> written;
    written.reserve(spaces.size());
    for (const auto& space : spaces) {
        if (!space) {
            continue;
        }
        auto json = SpaceNodeToJson(*space, depth);
        if (!json) {
            return std::nullopt;
        }
        written.push_back(std::move(*json));
    }
    return web::json::value::array(written);
}

}  // namespace

std::shared_ptr<ISpaceConfig> CreateSpaceConfigByJson(const web::json::value& answer) {
    // All three members are fetched before the document is parsed, so an answer lacking one throws
    // before anything is logged.
    const auto& scopeEntityId = answer.at(ZSTR("scopeEntityId"));
    const auto& version = answer.at(ZSTR("version"));
    const auto& configValue = answer.at(ZSTR("configValue"));
    // "configValue" is a string that holds JSON, not a nested object, hence the second parse.
    const auto document = web::json::value::parse(configValue.as_string());
    auto items = SpacesOfDocument(document);
    return std::make_shared<SpaceConfig>(fromStringT(scopeEntityId.as_string()),
                                         version.as_integer(), items);
}

std::vector<std::shared_ptr<ISpaceConfigItem>> CreateSpaceConfigItemsByJson(
    const web::json::value& value) {
    // Counting starts at 1 whatever level the array was taken from, so the depth limit applies
    // relative to this array.
    return ItemsAtDepth(value, 1);
}

std::shared_ptr<ISpaceConfigItem> CreateSpaceConfigItemByJson(const web::json::value& space) {
    return ItemAtDepth(space, 1);
}

std::vector<int> CreateConfigVersionsByJson(const web::json::value& answer) {
    std::vector<int> versions;
    for (const auto& element : answer.as_array()) {
        versions.push_back(element.as_integer());
    }
    return versions;
}

std::optional<std::wstring> WriteSpaceConfigDocument(const ISpaceConfig& spaceConfig) {
    const SpaceList items = spaceConfig.GetItems();
    const auto data = SpaceListToJson(items, 1);
    // Empty here means too deep, not without spaces: a configuration with no items gives an empty
    // array and still yields a document with "data": [].
    if (!data) {
        return std::nullopt;
    }
    auto document = web::json::value::object();
    document[ZSTR("appKey")] = TextValue(L"BIM-MODEL");
    document[ZSTR("data")] = *data;
    document[ZSTR("schemaKey")] = TextValue(L"SpaceConfig");
    // The same constant that SpacesOfDocument compares with, so changing it moves reader and
    // writer together and shuts out documents written before.
    document[ZSTR("schemaVersion")] = web::json::value::number(kSpaceConfigSchemaVersion);
    return fromStringT(document.serialize());
}

}  // namespace ZelPayloadProcessor
}  // namespace zel
