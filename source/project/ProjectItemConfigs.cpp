// The configurations of a project's building items, and component ids.

#include <map>
#include <string>
#include <vector>

#include "project/Project.h"
#include "project/ProjectFacade.h"
#include "webservice/NetworkBuildingItems.h"
#include "webservice/NetworkComponents.h"
#include "webservice/NetworkItemConfigs.h"

namespace zel {

namespace {

// The item-configuration operations and the line each writes when it fails. The two reads ask
// the building-item endpoints for the kind SubItem, the configuration endpoints for the others.
const FacadeOperation kLatestBuildingItem{ZEL_API_SITE("zel::Project::GetLatestProjectItemConfig"),
                                          FailureLevel::Warn,
                                          L"Failed to get latest building item."};
// Shares its frame name with the row above, so only the text of the line shows which endpoint
// failed.
const FacadeOperation kLatestItemConfig{ZEL_API_SITE("zel::Project::GetLatestProjectItemConfig"),
                                        FailureLevel::Warn,
                                        L"Failed to get latest configurations."};
// Version reads log an error where the latest reads only warn. Here too the text tells the two
// endpoints apart, as the frame is the same.
const FacadeOperation kBuildingItemVersion{ZEL_API_SITE("zel::Project::GetProjectItemConfig"),
                                           FailureLevel::Error, L"Project::GetBuildingItem error!"};
const FacadeOperation kItemConfigVersion{ZEL_API_SITE("zel::Project::GetProjectItemConfig"),
                                         FailureLevel::Error,
                                         L"Project::GetProjectItemConfig error!"};
// The forms with an HttpMessage have no row of their own: they run the full form, which writes
// this line.
const FacadeOperation kCreateProjectItemConfig{
    ZEL_API_SITE("zel::Project::CreateProjectItemConfig"), FailureLevel::Error,
    L"Project::CreateProjectItemConfig error!"};
const FacadeOperation kUpdateProjectItemConfig{
    ZEL_API_SITE("zel::Project::UpdateProjectItemConfig"), FailureLevel::Error,
    L"Project::UpdateProjectItemConfig error!"};
const FacadeOperation kAddComponentsWithIds{ZEL_API_SITE("zel::Project::AddComponentsWithIds"),
                                            FailureLevel::Error,
                                            L"Project::AddLocalComponents error!"};

}  // namespace

// Picks the endpoint by kind. SubItem reads the building item straight into the config; for other
// kinds the service answers with a list, which must hold exactly one entry.
bool Project::GetLatestProjectItemConfig(ProjectItemConfig& config, const std::wstring& subItemId,
                                         ConfigType configType, ErrorCode& err) {
    if (configType == ConfigType::SubItem) {
        return FacadeCall(kLatestBuildingItem, &ZelWebService::GetLatestBuildingItem, err, config,
                          m_id, subItemId);
    }
    // The building item binds its configurations; its latest one of a kind is the only one
    // listed.
    std::vector<ProjectItemConfig> latest;
    // Only passed to the call; its value is not looked at afterwards.
    int revision = -1;
    // The size check makes an answered request fail when the list has no entry or several: the
    // warning is written and the result is false, though err may then hold no error.
    const bool found = CheckedFacadeCall(
        kLatestItemConfig, [&] { return latest.size() == 1; },
        &ZelWebService::GetLatestConfigByProjectIdAndOwnerId, err, latest, revision, m_id,
        subItemId, configType);
    // Reading the front entry relies on the size check above. With two entries listed, found is
    // false and the caller's config keeps its old value.
    if (found) {
        config = latest.front();
    }
    return found;
}

bool Project::GetLatestProjectItemConfig(ProjectItemConfig& config, const std::wstring& subItemId,
                                         ConfigType configType) {
    ErrorCode err;
    return GetLatestProjectItemConfig(config, subItemId, configType, err);
}

// The version goes to the service as given, with no range check here. For SubItem the kind is not
// sent, since the endpoint already implies it: version 3 goes out as project id, item id, 3, while
// another kind adds configType before the 3.
bool Project::GetProjectItemConfig(ProjectItemConfig& config, const std::wstring& subItemId,
                                   ConfigType configType, int version, ErrorCode& err) {
    if (configType == ConfigType::SubItem) {
        return FacadeCall(kBuildingItemVersion, &ZelWebService::GetBuildingItem, err, config, m_id,
                          subItemId, version);
    }
    return FacadeCall(kItemConfigVersion, &ZelWebService::GetProjectItemConfig, err, config, m_id,
                      subItemId, configType, version);
}

bool Project::GetProjectItemConfig(ProjectItemConfig& config, const std::wstring& subItemId,
                                   ConfigType configType, int version) {
    ErrorCode err;
    return GetProjectItemConfig(config, subItemId, configType, version, err);
}

// The web layer refuses a kind without a configuration document, and content that is not JSON,
// before anything is sent, so no write goes out with an empty body.
bool Project::CreateProjectItemConfig(const std::wstring& subItemId, ConfigType configType,
                                      const std::wstring& configContent, ErrorCode& err) {
    // The project id comes last in the write calls but before the item id in the reads. Both are
    // wide strings, so swapping them would still compile and send the ids in each other's place.
    return FacadeCall(kCreateProjectItemConfig, &ZelWebService::CreateProjectItemConfig, err,
                      subItemId, configType, configContent, m_id);
}

// For callers that want the service's answer as a message: the error stays inside, and its text is
// parsed into the message once the full form has returned.
bool Project::CreateProjectItemConfig(HttpMessage& message, const std::wstring& subItemId,
                                      ConfigType configType, const std::wstring& configContent) {
    return RunReportingMessage(message, [&](ErrorCode& err) {
        return CreateProjectItemConfig(subItemId, configType, configContent, err);
    });
}

bool Project::UpdateProjectItemConfig(const std::wstring& subItemId, ConfigType configType,
                                      int version, const std::wstring& configContent,
                                      ErrorCode& err) {
    // Takes the same order as the create call, with the version between the kind and the content;
    // the project id is again last.
    return FacadeCall(kUpdateProjectItemConfig, &ZelWebService::UpdateProjectItemConfig, err,
                      subItemId, configType, version, configContent, m_id);
}

bool Project::UpdateProjectItemConfig(HttpMessage& message, const std::wstring& subItemId,
                                      ConfigType configType, int version,
                                      const std::wstring& configContent) {
    return RunReportingMessage(message, [&](ErrorCode& err) {
        // The ErrorCode at the end selects the full form, so this does not call itself.
        return UpdateProjectItemConfig(subItemId, configType, version, configContent, err);
    });
}

bool Project::AddComponentsWithIds(const std::map<std::wstring, std::wstring>& componentIds,
                                   ErrorCode& err) {
    // The map is handed on as it is, so an empty one is not stopped here. Being a map, it holds
    // each key once.
    return FacadeCall(kAddComponentsWithIds, &ZelWebService::AddComponentsWithIds, err,
                      componentIds, m_id);
}

// Drops the error; the caller learns only whether the call succeeded, and the reason is lost with
// the local ErrorCode.
bool Project::AddComponentsWithIds(const std::map<std::wstring, std::wstring>& componentIds) {
    ErrorCode err;
    return AddComponentsWithIds(componentIds, err);
}

}  // namespace zel
