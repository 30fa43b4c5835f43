#pragma once

// The payload processor's readers of the component library (defined in
// ZelPayloadProcessorComponent.cpp).

#include <cpprest/json.h>

#include <cstdint>
#include <optional>

#include "Category.h"
#include "Component.h"
#include "Cutline.h"
#include "datamodel/ZelPayloadProcessorFields.h"

namespace zel {
namespace ZelPayloadProcessor {

// The answers of the component operations, read member by member into the public value
// structs. A text member that is missing or not a string becomes empty text, an integer member
// that is missing or not an integral 32-bit number its answer's default; a value that is not an
// object has no members. None of these readings fails or throws.

// The answer a component record comes from; each carries its own members.
enum class ComponentAnswer {
    Search,          // id, categoryCode, publicComponentId, name, thumbnail, version (0), status
    CheckForUpdate,  // id, categoryCode, name, thumbnail, version (0), status
    Changed,         // id and publicComponentId from the number "id", version (-1), name,
                     // updateStatus
    Detail,          // id, publicComponentId, version, name, source, categoryId (-1 each),
                     // categoryCode, status, familyTypeNames, thumbnailSizes
    Upload,          // id, publicComponentId, categoryCode, name, thumbnail, version (-1), status
    Upgrade,         // id, categoryCode, publicComponentId, name, version (-1)
};

// Writes the members that `answer` carries from `object` into `component`; every other member
// keeps what it held. In a detail answer an array "familyTypeNames" replaces the names and an
// array "thumbnailSizes" replaces the map (non-string names and thumbnails are skipped, an
// element without a size is skipped with a log line); either list, when missing, stays.
void ReadComponentByJson(const web::json::value& object, ComponentAnswer answer,
                         Component& component);
// A fresh component with the members of `answer` read from one list element.
Component CreateComponentByJson(const web::json::value& element, ComponentAnswer answer);

// One category node; any JSON number gives the weight, -1.0 when there is none.
Category CreateCategoryByJson(const web::json::value& element);

// One placeholder; the id is any number cut toward zero (held to 64 bits), 0 when there is none.
Cutline CreateCutlineByJson(const web::json::value& element);

// A JSON number cut toward zero and held to the 64-bit range; nullopt for any other value.
std::optional<int64_t> TruncatedInt64(const web::json::value& value);

}  // namespace ZelPayloadProcessor
}  // namespace zel
