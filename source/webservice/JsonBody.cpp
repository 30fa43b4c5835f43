/*
 * Builds the JSON values of request bodies, converting wide text to the REST SDK's string type on
 * the way.
 */
#include "webservice/JsonBody.h"

#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {
namespace core {

web::json::value JsonObject(const JsonMembers& members) {
    std::vector<std::pair<utility::string_t, web::json::value>> fields;
    fields.reserve(members.size());
    for (const auto& [name, value] : members) {
        fields.emplace_back(toStringT(name), value);
    }
    // False means the given order is not kept, so members are sorted by name: "b", "a" goes out as
    // "a", "b".
    return web::json::value::object(fields, false);
}

web::json::value JsonString(const std::wstring& text) {
    return web::json::value::string(toStringT(text));
}

// Gives the SDK's overloaded number() a single int signature, so it can be passed by name as an
// element maker.
web::json::value JsonInteger(int number) {
    return web::json::value::number(number);
}

web::json::value JsonArray(std::vector<web::json::value> elements) {
    return web::json::value::array(std::move(elements));
}

}  // namespace core
}  // namespace ZelWebService
}  // namespace zel
