#pragma once

// The JSON bodies of the requests, internal to the library. Objects hold their members sorted by
// name, as the REST SDK sends them.

#include <cpprest/json.h>

#include <string>
#include <utility>
#include <vector>

namespace zel {
namespace ZelWebService {
namespace core {

using JsonMembers = std::vector<std::pair<std::wstring, web::json::value>>;
web::json::value JsonObject(const JsonMembers& members);
web::json::value JsonString(const std::wstring& text);

// A JSON number, as an element maker for JsonArray.
web::json::value JsonInteger(int number);

// A JSON array of the given elements.
web::json::value JsonArray(std::vector<web::json::value> elements);

// A JSON array of one element per item, made by `element` (JsonString, a number, ...).
template <typename Item, typename Element>
web::json::value JsonArray(const std::vector<Item>& items, Element element) {
    std::vector<web::json::value> elements;
    elements.reserve(items.size());
    for (const auto& item : items) {
        elements.push_back(element(item));
    }
    return web::json::value::array(std::move(elements));
}

}  // namespace core
}  // namespace ZelWebService
}  // namespace zel
