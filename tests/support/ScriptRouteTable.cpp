/*
 * Picks the scripted answer for a request from a flat list of routes. Add keeps at most one route
 * per method, path and kind; Next asks Best for the most specific match and takes the front of
 * that route's answers. Best returns a pointer into the vector, so it must be used before the next
 * Add or Clear.
 */
#include "ScriptRouteTable.h"

#include <algorithm>
#include <tuple>

namespace zel::test {
namespace {

bool PathMatches(const std::string& routePath, bool prefix, const std::string& rawPath) {
    return prefix ? rawPath.compare(0, routePath.size(), routePath) == 0 : rawPath == routePath;
}

// Greater is more specific: exact over prefix, longer prefix over shorter, named method over any.
using Specificity = std::tuple<bool, std::size_t, bool>;

// Tuples compare from left to right, so the kind of path decides first: an exact any-method route
// for /a/b beats a GET prefix route for /a/.
Specificity SpecificityOf(const std::string& routePath, bool prefix, bool anyMethod) {
    return {!prefix, routePath.size(), !anyMethod};
}

}  // namespace

void ScriptRouteTable::Add(const std::string& method, const std::string& rawPath, bool prefix,
                           std::vector<ScriptedAnswer> sequence) {
    routes_.erase(std::remove_if(routes_.begin(), routes_.end(),
                                 [&](const Route& route) {
                                     return route.method == method && route.path == rawPath &&
                                            route.prefix == prefix;
                                 }),
                  routes_.end());
    if (!sequence.empty()) {
        routes_.push_back(
            Route{method, rawPath, prefix,
                  std::deque<ScriptedAnswer>(std::make_move_iterator(sequence.begin()),
                                             std::make_move_iterator(sequence.end()))});
    }
}

ScriptRouteTable::Route* ScriptRouteTable::Best(const std::string& method,
                                                const std::string& rawPath) {
    Route* best = nullptr;
    Specificity bestScore{};
    for (Route& route : routes_) {
        const bool anyMethod = route.method == kAnyMethod;
        if ((!anyMethod && route.method != method) ||
            !PathMatches(route.path, route.prefix, rawPath)) {
            continue;
        }
        const Specificity score = SpecificityOf(route.path, route.prefix, anyMethod);
        // The null check lets an any-method route with an empty prefix be chosen, as its score
        // {false, 0, false} only equals the initial one.
        if (best == nullptr || score > bestScore) {
            best = &route;
            bestScore = score;
        }
    }
    return best;
}

std::optional<ScriptedAnswer> ScriptRouteTable::Next(const std::string& method,
                                                     const std::string& rawPath) {
    Route* route = Best(method, rawPath);
    if (route == nullptr) {
        return std::nullopt;
    }
    ScriptedAnswer answer = route->answers.front();
    // A sequence A, B answers A, B, B and so on. The deque never runs empty, because Add stores no
    // route without answers.
    if (route->answers.size() > 1) {
        route->answers.pop_front();
    }
    return answer;
}

void ScriptRouteTable::Clear() {
    routes_.clear();
}

}  // namespace zel::test
