// The configurations of a project's building items, and component ids.

#include <map>
#include <string>

#include "project/Project.h"

namespace zel {

bool Project::GetLatestProjectItemConfig(ProjectItemConfig& /*config*/,
                                         const std::wstring& /*subItemId*/,
                                         ConfigType /*configType*/, ErrorCode& /*err*/) {
    return false;
}

bool Project::GetLatestProjectItemConfig(ProjectItemConfig& config, const std::wstring& subItemId,
                                         ConfigType configType) {
    ErrorCode err;
    return GetLatestProjectItemConfig(config, subItemId, configType, err);
}

bool Project::GetProjectItemConfig(ProjectItemConfig& /*config*/, const std::wstring& /*subItemId*/,
                                   ConfigType /*configType*/, int /*version*/, ErrorCode& /*err*/) {
    return false;
}

bool Project::GetProjectItemConfig(ProjectItemConfig& config, const std::wstring& subItemId,
                                   ConfigType configType, int version) {
    ErrorCode err;
    return GetProjectItemConfig(config, subItemId, configType, version, err);
}

bool Project::CreateProjectItemConfig(const std::wstring& /*subItemId*/, ConfigType /*configType*/,
                                      const std::wstring& /*configContent*/, ErrorCode& /*err*/) {
    return false;
}

bool Project::CreateProjectItemConfig(HttpMessage& message, const std::wstring& subItemId,
                                      ConfigType configType, const std::wstring& configContent) {
    return RunReportingMessage(message, [&](ErrorCode& err) {
        return CreateProjectItemConfig(subItemId, configType, configContent, err);
    });
}

bool Project::UpdateProjectItemConfig(const std::wstring& /*subItemId*/, ConfigType /*configType*/,
                                      int /*version*/, const std::wstring& /*configContent*/,
                                      ErrorCode& /*err*/) {
    return false;
}

bool Project::UpdateProjectItemConfig(HttpMessage& message, const std::wstring& subItemId,
                                      ConfigType configType, int version,
                                      const std::wstring& configContent) {
    return RunReportingMessage(message, [&](ErrorCode& err) {
        return UpdateProjectItemConfig(subItemId, configType, version, configContent, err);
    });
}

bool Project::AddComponentsWithIds(const std::map<std::wstring, std::wstring>& /*componentIds*/,
                                   ErrorCode& /*err*/) {
    return false;
}

bool Project::AddComponentsWithIds(const std::map<std::wstring, std::wstring>& componentIds) {
    ErrorCode err;
    return AddComponentsWithIds(componentIds, err);
}

}  // namespace zel
