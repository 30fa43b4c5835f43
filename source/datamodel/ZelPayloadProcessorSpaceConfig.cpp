#include <map>
#include <memory>
#include <utility>

#include "SpaceConfig.h"
#include "SpaceConfigItem.h"
#include "ZelLogging/ILogManager.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

namespace {

using SpaceList = std::vector<std::shared_ptr<ISpaceConfigItem>>;

// The text of a string value; empty for any other value.
std::wstring TextOrEmpty(const web::json::value* value) {
    return value != nullptr && value->is_string() ? fromStringT(value->as_string())
                                                  : std::wstring();
}

SpaceList ItemsAtDepth(const web::json::value& value, int depth);

// One space at `depth` (1 for a top-level space). Missing required members, and a tree deeper
// than kMaxSpaceDepth, throw the REST SDK's json_exception.
std::shared_ptr<ISpaceConfigItem> ItemAtDepth(const web::json::value& space, int depth) {
    if (depth > kMaxSpaceDepth) {
        throw web::json::json_exception("space configuration nested too deep");
    }
    const auto& spaceType = space.at(ZSTR("spaceType"));
    const auto& spaceName = space.at(ZSTR("spaceName"));
    const auto& id = space.at(ZSTR("id"));
    const auto* description = FindField(space, ZSTR("spaceDescription"));
    const auto* subSpaces = FindField(space, ZSTR("subSpaces"));
    const auto* attachValues = FindField(space, ZSTR("attachValues"));

    const web::json::value* architectureLevel = nullptr;
    const web::json::value* structureLevel = nullptr;
    if (attachValues != nullptr && attachValues->is_object()) {
        architectureLevel = &attachValues->at(ZSTR("ArchitectureLevel"));
        structureLevel = &attachValues->at(ZSTR("StructureLevel"));
    }
    const auto type = SpaceTypeFromString(fromStringT(spaceType.as_string()));
    auto children = subSpaces != nullptr ? ItemsAtDepth(*subSpaces, depth + 1) : SpaceList();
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
    if (schemaVersion->as_integer() != kSpaceConfigSchemaVersion) {
        LogInvalidDocument(L"schema version isn't support");
        return SpaceList();
    }
    const auto* data = FindField(document, ZSTR("data"));
    if (data == nullptr) {
        LogInvalidDocument(L"no data");
        return SpaceList();
    }
    return ItemsAtDepth(*data, 1);
}

}  // namespace

std::shared_ptr<ISpaceConfig> CreateSpaceConfigByJson(const web::json::value& answer) {
    const auto& scopeEntityId = answer.at(ZSTR("scopeEntityId"));
    const auto& version = answer.at(ZSTR("version"));
    const auto& configValue = answer.at(ZSTR("configValue"));
    const auto document = web::json::value::parse(configValue.as_string());
    auto items = SpacesOfDocument(document);
    return std::make_shared<SpaceConfig>(fromStringT(scopeEntityId.as_string()),
                                         version.as_integer(), items);
}

std::vector<std::shared_ptr<ISpaceConfigItem>> CreateSpaceConfigItemsByJson(
    const web::json::value& value) {
    return ItemsAtDepth(value, 1);
}

std::shared_ptr<ISpaceConfigItem> CreateSpaceConfigItemByJson(const web::json::value& space) {
    return ItemAtDepth(space, 1);
}

SpaceType SpaceTypeFromString(const std::wstring& name) {
    static const std::map<std::wstring, SpaceType> kSpaceTypes = {
        {L"Site", SpaceTypeNumber::Site},
        {L"Building", SpaceTypeNumber::Building},
        {L"Region", SpaceTypeNumber::Region},
        {L"Floor", SpaceTypeNumber::Floor},
    };
    const auto found = kSpaceTypes.find(name);
    return found != kSpaceTypes.end() ? found->second : SpaceTypeNumber::Site;
}

}  // namespace ZelPayloadProcessor
}  // namespace zel
