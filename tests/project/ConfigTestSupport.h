#pragma once

// Answers of the configuration service for a project's axis grid and space configuration.

#include <string>

#include "ProjectTestSupport.h"
#include "ScriptedAnswer.h"
#include "datamodel/JsonDocument.h"

namespace zel::test {

// Where the project's configuration of `kind` ("GridConfig", "SpaceConfig") is read.
inline std::string ConfigPath(const std::string& projectId, const std::string& kind) {
    return "/project/config/scope/Project/" + projectId + "/type/" + kind;
}

inline std::string VersionsPath(const std::string& projectId, const std::string& kind) {
    return ConfigPath(projectId, kind) + "/versions";
}

// The document an empty grid with this id writes of itself.
inline std::string EmptyGridDocument(const std::string& id) {
    return R"({"appKey":"BIM-MODEL","schemaVersion":3,"schemaKey":"GridConfig",)"
           R"("data":{"axis":{"lines":[],"arcs":[]},"id":")" +
           id + R"("}})";
}

// A stored version of the axis grid as the service sends it: "configValue" holds the document
// text and "id" ("cfg-" and the version) becomes the grid's id.
inline std::string GridRecord(int version, bool withId = true) {
    const std::string id = "cfg-" + std::to_string(version);
    JsonDocument record;
    record.Json().Add("version", version);
    record.Json().Add("configValue", EmptyGridDocument(id));
    if (withId) {
        record.Json().Add("id", id);
    }
    return record.Json().ToString();
}

inline ScriptedAnswer GridAnswer(int version) {
    return ScriptedAnswer::Json(200, GridRecord(version));
}

// A stored version of the space configuration: one site.
inline std::string SpaceRecord(const std::string& projectId, int version) {
    const std::string document =
        R"({"appKey":"BIM-MODEL","schemaVersion":1,"schemaKey":"SpaceConfig","data":)"
        R"([{"id":"s1","spaceName":"场地","spaceType":"Site"}]})";
    JsonDocument record;
    record.Json().Add("scopeEntityId", projectId);
    record.Json().Add("version", version);
    record.Json().Add("configValue", document);
    return record.Json().ToString();
}

}  // namespace zel::test
