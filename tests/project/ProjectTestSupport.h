#pragma once

// Answers of the scripted service for the project model's tests, and a fixture that makes one
// attempt per request. The project manager is one object per process and keeps its caches
// across tests, so every test asks for ids of its own (UniqueId).

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "OperationTestSupport.h"
#include "RecordBuilders.h"
#include "ScriptedAnswer.h"

namespace zel::test {

// One project as the service sends it.
inline std::string ProjectJson(const std::string& id, long long size = 0,
                               const std::string& status = "Ongoing") {
    return R"({"id":")" + id + R"(","name":"项目)" + id + R"(","status":")" + status +
           R"(","gridType":"TYPE_ONE","size":)" + std::to_string(size) + "}";
}

inline std::string JsonArray(const std::vector<std::string>& items) {
    std::string array = "[";
    for (const auto& item : items) {
        array += (array.size() > 1 ? "," : "") + item;
    }
    return array + "]";
}

// The answer of the project-id lookup by modelling id (and of the dataset lookup, which shares
// its route).
inline ScriptedAnswer ModelingAnswer(const std::string& projectId, const std::string& datasetId) {
    return ScriptedAnswer::Json(200, R"({"data":[{"id":")" + datasetId + R"(","projectId":")" +
                                         projectId + R"(","name":"模型"}]})");
}

inline ScriptedAnswer ProjectAnswer(const std::string& id) {
    return ScriptedAnswer::Json(200, Envelope(ProjectJson(id)));
}

inline std::string ProjectPath(const std::string& id) {
    return "/project/v2/projects/" + id;
}

// An id no earlier test of this process asked for.
inline std::string UniqueId(const std::string& prefix) {
    static std::atomic<int> next{0};
    return prefix + "-" + std::to_string(next.fetch_add(1));
}

inline const std::wstring kHeldErrorLine = L"传入的ErrorCode，已有错误存在:";

}  // namespace zel::test
