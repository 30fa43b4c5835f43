/*
 * Turns a manifest folder into scripted routes in two phases. ParseManifest reads the JSON and
 * builds every route through RouteOf and AnswerOf, loading body files and filling in the origin;
 * only then does LoadScriptManifest hand them to the service. Any fault throws during the first
 * phase, so a bad manifest leaves the service as it was. The member helpers treat an absent field
 * as its default but a field of the wrong type as an error.
 */
#include "ScriptManifest.h"

#include <cpprest/json.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace zel::test {
namespace {

namespace fs = std::filesystem;
using Json = web::json::value;

// A new route field must be listed here as well as read below, or CheckKeys refuses it. The array
// size must equal the number of entries: a larger one would leave null pointers that CheckKeys
// compares as strings.
constexpr std::array<const char*, 13> kRouteKeys = {
    "method",  "path", "prefix",  "status",  "bodyFile", "body",   "contentType",
    "headers", "gzip", "delayMs", "chunked", "drop",     "comment"};

constexpr std::array<std::pair<const char*, GzipMode>, 3> kGzipModes = {{
    {"none", GzipMode::None},
    {"header", GzipMode::WithHeader},
    {"raw", GzipMode::WithoutHeader},
}};

struct ManifestRoute {
    std::string method;
    std::string path;
    bool prefix = false;
    ScriptedAnswer answer;
};

// The index counts from 0, so the first route is reported as "route 0". Being noreturn lets
// GzipMember end in a call to it without a return value.
[[noreturn]] void Fail(std::size_t index, const std::string& what) {
    throw std::runtime_error("sample answers: route " + std::to_string(index) + ": " + what);
}

std::string ReadWhole(const fs::path& path) {
    // Binary mode keeps body bytes exact, with no newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("sample answers: cannot read " + path.string());
    }
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Both paths are resolved through symbolic links, then compared component by component; the file
// is inside when all of the folder's components come first. Comparing whole components matters:
// /a/bc/x is not inside /a/b, although the text starts alike.
bool InsideFolder(const fs::path& folder, const fs::path& file) {
    const fs::path base = fs::weakly_canonical(folder);
    const fs::path resolved = fs::weakly_canonical(file);
    const auto mismatch = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
    return mismatch.first == base.end();
}

std::string BodyFromFile(const fs::path& folder, const std::string& name, std::size_t index) {
    const fs::path relative(name);
    const bool climbs = std::any_of(relative.begin(), relative.end(),
                                    [](const fs::path& part) { return part == ".."; });
    // Checked on the name alone, before the disk is touched. Any ".." is refused, even in
    // "a/../b.json", which would stay inside.
    if (name.empty() || relative.is_absolute() || climbs) {
        Fail(index, "bodyFile must be a name inside the folder: " + name);
    }
    const fs::path file = folder / relative;
    // The name may still pass through a symbolic link that leads out of the folder, which only the
    // resolved paths show.
    if (!fs::is_regular_file(file) || !InsideFolder(folder, file)) {
        Fail(index, "bodyFile is not a file inside the folder: " + name);
    }
    return ReadWhole(file);
}

std::string Utf8(const utility::string_t& text) {
    return utility::conversions::to_utf8string(text);
}

// Returns null when the field is absent. The pointer refers into `route` and is valid only while
// that value lives. An explicit JSON null is present, so the typed helpers refuse it and do not
// use the fallback.
const Json* Member(const Json& route, const char* name) {
    const auto& object = route.as_object();
    const auto it = object.find(utility::conversions::to_string_t(name));
    return it == object.end() ? nullptr : &it->second;
}

std::string StringMember(const Json& route, const char* name, std::size_t index,
                         std::string fallback) {
    const Json* value = Member(route, name);
    if (value == nullptr) {
        return fallback;
    }
    if (!value->is_string()) {
        Fail(index, std::string(name) + " must be a string");
    }
    return Utf8(value->as_string());
}

bool BoolMember(const Json& route, const char* name, std::size_t index) {
    const Json* value = Member(route, name);
    if (value != nullptr && !value->is_boolean()) {
        Fail(index, std::string(name) + " must be true or false");
    }
    return value != nullptr && value->as_bool();
}

int IntMember(const Json& route, const char* name, std::size_t index, int fallback, int low,
              int high) {
    const Json* value = Member(route, name);
    if (value == nullptr) {
        return fallback;
    }
    // The type test must come first: as_integer throws its own exception on a value that is not a
    // number, and the message would then lack the route index. Both bounds are inclusive, so
    // status accepts 100 and 599.
    if (!value->is_integer() || value->as_integer() < low || value->as_integer() > high) {
        Fail(index, std::string(name) + " must be a whole number from " + std::to_string(low) +
                        " to " + std::to_string(high));
    }
    return value->as_integer();
}

// Without this, a misspelt optional field such as "stauts" would silently leave the default in
// place.
void CheckKeys(const Json& route, std::size_t index) {
    for (const auto& field : route.as_object()) {
        const std::string key = Utf8(field.first);
        if (std::none_of(kRouteKeys.begin(), kRouteKeys.end(),
                         [&](const char* known) { return key == known; })) {
            Fail(index, "unknown field " + key);
        }
    }
}

GzipMode GzipMember(const Json& route, std::size_t index) {
    // An absent field reads as "none", so it takes the same path through the table as an explicit
    // one.
    const std::string text = StringMember(route, "gzip", index, "none");
    for (const auto& [name, mode] : kGzipModes) {
        if (text == name) {
            return mode;
        }
    }
    Fail(index, "gzip must be none, header or raw");
}

std::vector<std::pair<std::string, std::string>> HeadersMember(const Json& route,
                                                               std::size_t index) {
    std::vector<std::pair<std::string, std::string>> headers;
    const Json* value = Member(route, "headers");
    if (value == nullptr) {
        return headers;
    }
    if (!value->is_object()) {
        Fail(index, "headers must be an object of texts");
    }
    for (const auto& header : value->as_object()) {
        if (!header.second.is_string()) {
            Fail(index, "headers must be an object of texts");
        }
        headers.emplace_back(Utf8(header.first), Utf8(header.second.as_string()));
    }
    return headers;
}

std::string WithOrigin(std::string body, const std::string& origin) {
    const std::string placeholder = kOriginPlaceholder;
    // The search resumes after the inserted origin, so inserted text is never scanned again. With
    // the placeholder at 6 and an origin of 21 characters, the next search starts at 27.
    for (std::size_t at = body.find(placeholder); at != std::string::npos;
         at = body.find(placeholder, at + origin.size())) {
        body.replace(at, placeholder.size(), origin);
    }
    return body;
}

ScriptedAnswer AnswerOf(const Json& route, const fs::path& folder, const std::string& origin,
                        std::size_t index) {
    // Presence is what counts, so even an empty "body" beside a "bodyFile" is refused.
    if (Member(route, "body") != nullptr && Member(route, "bodyFile") != nullptr) {
        Fail(index, "give body or bodyFile, not both");
    }
    ScriptedAnswer answer;
    answer.status = IntMember(route, "status", index, 200, 100, 599);
    // The origin is filled in for inline and file bodies alike. With neither field the body is
    // empty, whereas a "bodyFile" given as "" is refused by BodyFromFile.
    answer.body =
        WithOrigin(Member(route, "bodyFile") != nullptr
                       ? BodyFromFile(folder, StringMember(route, "bodyFile", index, ""), index)
                       : StringMember(route, "body", index, ""),
                   origin);
    // The default is the one ScriptedAnswer already holds, so it is defined in one place.
    answer.contentType = StringMember(route, "contentType", index, answer.contentType);
    answer.headers = HeadersMember(route, index);
    answer.gzip = GzipMember(route, index);
    answer.delay = std::chrono::milliseconds(IntMember(route, "delayMs", index, 0, 0, 600000));
    answer.chunked = BoolMember(route, "chunked", index);
    answer.drop = BoolMember(route, "drop", index);
    return answer;
}

ManifestRoute RouteOf(const Json& route, const fs::path& folder, const std::string& origin,
                      std::size_t index) {
    // Must precede CheckKeys and the member helpers, since as_object throws on anything but an
    // object.
    if (!route.is_object()) {
        Fail(index, "must be an object");
    }
    CheckKeys(route, index);
    ManifestRoute parsed;
    parsed.method = StringMember(route, "method", index, "");
    parsed.path = StringMember(route, "path", index, "");
    // The emptiness test guards path[0]. Absent method or path reads as "" and is refused here
    // too, which makes both fields mandatory.
    if (parsed.method.empty() || parsed.path.empty() || parsed.path[0] != '/') {
        Fail(index, "needs a method and a path starting with /");
    }
    parsed.prefix = BoolMember(route, "prefix", index);
    parsed.answer = AnswerOf(route, folder, origin, index);
    return parsed;
}

std::vector<ManifestRoute> ParseManifest(const fs::path& folder, const std::string& origin) {
    const std::string text = ReadWhole(folder / kManifestFileName);
    Json document;
    try {
        document = Json::parse(utility::conversions::to_string_t(text));
    } catch (const web::json::json_exception& e) {
        // Rethrown as runtime_error so that callers have one exception type to handle for a
        // malformed manifest.
        throw std::runtime_error(std::string("sample answers: manifest is not JSON: ") + e.what());
    }
    const utility::string_t routesKey = utility::conversions::to_string_t("routes");
    // The order matters: has_field and at are reached only for an object, and the array test only
    // when the field exists.
    if (!document.is_object() || !document.has_field(routesKey) ||
        !document.at(routesKey).is_array()) {
        throw std::runtime_error("sample answers: manifest needs a \"routes\" array");
    }
    std::vector<ManifestRoute> routes;
    std::size_t index = 0;
    for (const auto& route : document.at(routesKey).as_array()) {
        routes.push_back(RouteOf(route, folder, origin, index++));
    }
    return routes;
}

}  // namespace

std::size_t LoadScriptManifest(const fs::path& folder, ScriptedService& service) {
    // The service's origin is read here and baked into the bodies, so it must already be final
    // when this is called.
    std::vector<ManifestRoute> routes = ParseManifest(folder, service.Origin());
    for (auto& route : routes) {
        if (route.prefix) {
            service.ScriptPrefix(route.method, route.path, std::move(route.answer));
        } else {
            service.Script(route.method, route.path, std::move(route.answer));
        }
    }
    // Only the answers were moved out; the vector keeps its elements, so its size is still the
    // number of routes scripted.
    return routes.size();
}

}  // namespace zel::test
