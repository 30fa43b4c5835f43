#pragma once

// The payload processor's reader and writer of space configurations (defined in
// ZelPayloadProcessorSpaceConfig.cpp).

#include <cpprest/json.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ISpaceConfig.h"
#include "datamodel/ZelPayloadProcessorFields.h"

namespace zel {
namespace ZelPayloadProcessor {

// The answer {"scopeEntityId", "version", "configValue"} holds the document as JSON text; the
// document's "data" lists the top-level spaces, each holding its "subSpaces".

// The only schema version of the space-configuration document.
inline constexpr int kSpaceConfigSchemaVersion = 1;
// Spaces nested deeper than this fail the read (the system writes four levels).
inline constexpr int kMaxSpaceDepth = 32;

// Never empty. A document without "schemaVersion", with another one, or without "data" gives a
// configuration without spaces and one log line. Missing or mistyped answer members, a
// "configValue" that is not JSON text, a space lacking "id", "spaceName" or "spaceType" (or an
// "attachValues" object lacking a level), and spaces nested deeper than kMaxSpaceDepth throw the
// REST SDK's json_exception: no partial tree is returned.
std::shared_ptr<ISpaceConfig> CreateSpaceConfigByJson(const web::json::value& answer);
// The spaces of an array, in order; none for any other value.
std::vector<std::shared_ptr<ISpaceConfigItem>> CreateSpaceConfigItemsByJson(
    const web::json::value& value);
// One space object, with the spaces it holds.
std::shared_ptr<ISpaceConfigItem> CreateSpaceConfigItemByJson(const web::json::value& space);
// The version numbers of a configuration's version list, in order; an answer that is no array,
// or an element that is no integer, throws the REST SDK's json_exception.
std::vector<int> CreateConfigVersionsByJson(const web::json::value& answer);
// The document of a configuration, as compact JSON text with each object's members sorted by
// name; none when its spaces nest deeper than kMaxSpaceDepth (a space that holds itself).
std::optional<std::wstring> WriteSpaceConfigDocument(const ISpaceConfig& spaceConfig);

}  // namespace ZelPayloadProcessor
}  // namespace zel
