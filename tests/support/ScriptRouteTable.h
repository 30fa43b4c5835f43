#pragma once

// The scripted service's routes: (method, raw path or raw path prefix) -> a sequence of
// answers. Not synchronised; the service guards it.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ScriptedAnswer.h"

namespace zel::test {

class ScriptRouteTable {
public:
    static constexpr const char* kAnyMethod = "*";

    // Replaces the route with the same method, path and kind. An empty sequence removes it.
    void Add(const std::string& method, const std::string& rawPath, bool prefix,
             std::vector<ScriptedAnswer> sequence);
    // The answer for a request, advancing the route's sequence (its last answer repeats).
    std::optional<ScriptedAnswer> Next(const std::string& method, const std::string& rawPath);
    void Clear();

private:
    struct Route {
        std::string method;
        std::string path;
        bool prefix = false;
        std::deque<ScriptedAnswer> answers;
    };

    Route* Best(const std::string& method, const std::string& rawPath);

    std::vector<Route> routes_;
};

}  // namespace zel::test
