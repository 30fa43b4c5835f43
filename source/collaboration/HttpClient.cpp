// The direct service functions of namespace HttpClient for teams, projects and templates, and
// the space-configuration writer. None takes an ErrorCode: each runs in the API frame on one of
// its own, so the caller has the result and the log.

#include <cpprest/json.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "HttpClientServices.h"
#include "ZelLogging/ILogManager.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkProject.h"
#include "webservice/RetriedCall.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace HttpClient {

namespace {

using SpaceList = std::vector<std::shared_ptr<ISpaceConfigItem>>;
using ZelWebService::core::JsonObject;
using ZelWebService::core::JsonString;

// ----- Space-configuration document ---------------------------------------------------------

// The "spaceType" text of a space type number; empty for a number outside the table.
const std::wstring& GetSpaceTypeName(SpaceType spaceType) {
    static const std::map<SpaceType, std::wstring> kNames = {
        {SpaceTypeNumber::Site, L"Site"},
        {SpaceTypeNumber::Building, L"Building"},
        {SpaceTypeNumber::Region, L"Region"},
        {SpaceTypeNumber::Floor, L"Floor"},
    };
    static const std::wstring kUnlisted;
    const auto found = kNames.find(spaceType);
    return found != kNames.end() ? found->second : kUnlisted;
}

void LogUnwritable(const std::wstring& problem) {
    ILogManager::Get()->Error(L"[ZELSDK]HttpClient::stringifySpaceConfig - " + problem);
}

std::optional<web::json::value> SpaceListToJson(const SpaceList& spaces, int depth);

// One space at `depth` (1 for a top-level space) with the spaces it holds; nothing when the tree
// goes deeper than the document reader accepts, which is how a space that holds itself ends.
std::optional<web::json::value> SpaceNodeToJson(const ISpaceConfigItem& space, int depth) {
    if (depth > ZelPayloadProcessor::kMaxSpaceDepth) {
        return std::nullopt;
    }
    const SpaceList children = space.GetSubSpaces();
    const auto written = SpaceListToJson(children, depth + 1);
    if (!written) {
        return std::nullopt;
    }
    ZelWebService::core::JsonMembers members = {
        {L"id", JsonString(space.GetId())},
        {L"spaceName", JsonString(space.GetSpaceName())},
        {L"spaceType", JsonString(GetSpaceTypeName(space.GetSpaceType()))},
        {L"spaceDescription", JsonString(space.GetSpaceDescription())},
    };
    if (written->size() == 0) {
        members.emplace_back(
            L"attachValues",
            JsonObject({{L"ArchitectureLevel", JsonString(space.GetArchitectureLevel())},
                        {L"StructureLevel", JsonString(space.GetStructureLevel())}}));
    } else {
        members.emplace_back(L"subSpaces", *written);
    }
    return JsonObject(members);
}

// The spaces of a list in order, empty pointers left out.
std::optional<web::json::value> SpaceListToJson(const SpaceList& spaces, int depth) {
    std::vector<web::json::value> written;
    written.reserve(spaces.size());
    for (const auto& space : spaces) {
        if (!space) {
            continue;
        }
        auto json = SpaceNodeToJson(*space, depth);
        if (!json) {
            return std::nullopt;
        }
        written.push_back(std::move(*json));
    }
    return web::json::value::array(written);
}

std::wstring SpaceConfigDocument(const ISpaceConfig& spaceConfig) {
    const SpaceList items = spaceConfig.GetItems();
    const auto data = SpaceListToJson(items, 1);
    if (!data) {
        LogUnwritable(L"spaces nested deeper than " +
                      std::to_wstring(ZelPayloadProcessor::kMaxSpaceDepth) +
                      L" levels (a space that holds itself?)");
        return std::wstring();
    }
    const auto document = JsonObject({
        {L"appKey", JsonString(L"BIM-MODEL")},
        {L"data", *data},
        {L"schemaKey", JsonString(L"SpaceConfig")},
        {L"schemaVersion",
         web::json::value::number(ZelPayloadProcessor::kSpaceConfigSchemaVersion)},
    });
    return fromStringT(document.serialize());
}

}  // namespace

// ----- Teams ---------------------------------------------------------------------------------

std::wstring createTeam(const std::wstring& name, const std::wstring& projectId) {
    ErrorCode err;
    return RetriedInFrame(ZEL_API_SITE("zel::HttpClient::createTeam"), std::wstring(),
                          &ZelWebService::CreateTeam, err, name, projectId);
}

bool addUserToTeam(const std::wstring& teamId, const std::wstring& userId) {
    ErrorCode err;
    return RetriedInFrame(ZEL_API_SITE("zel::HttpClient::addUserToTeam"), false,
                          &ZelWebService::AddUserToTeam, err, teamId, userId);
}

bool deleteUserFromTeam(const std::wstring& teamId, const std::wstring& userId) {
    return RunOnLocalError(
        ZEL_API_SITE("zel::HttpClient::deleteUserFromTeam"), false,
        [&](ErrorCode& err) { return ZelWebService::DeleteUserFromTeam(err, teamId, userId); });
}

bool getTeamInfosInProject(const std::wstring& projectId,
                           std::vector<CollaborationTeamInfo>& teams) {
    ErrorCode err;
    return RetriedInFrame(ZEL_API_SITE("zel::HttpClient::getTeamInfosInProject"), false,
                          &ZelWebService::GetTeamsInProject, err, projectId, teams);
}

// ----- Projects and templates -----------------------------------------------------------------

bool deleteProject(const std::wstring& projectId) {
    return RunOnLocalError(
        ZEL_API_SITE("zel::HttpClient::deleteProject"), false,
        [&](ErrorCode& err) { return ZelWebService::DeleteProject(err, projectId); });
}

std::wstring createTemplate(const std::wstring& srcProjectId, const std::wstring& templateName) {
    return RunOnLocalError(
        ZEL_API_SITE("zel::HttpClient::createTemplate"), std::wstring(), [&](ErrorCode& err) {
            return ZelWebService::CreateTemplate(err, srcProjectId, templateName);
        });
}

bool deleteTemplate(const std::wstring& templateId) {
    return RunOnLocalError(ZEL_API_SITE("zel::HttpClient::deleteTemplate"), false,
                           [&](ErrorCode& err) {
                               // An empty id would make the request a DELETE of the whole template
                               // collection.
                               if (templateId.empty()) {
                                   ILogManager::Get()->Error(
                                       L"[ZELSDK]HttpClient::deleteTemplate - templateId is empty");
                                   return false;
                               }
                               return ZelWebService::DeleteTemplate(err, templateId);
                           });
}

bool getProjectTemplatesOfUser(std::vector<ProjectTemplate>& templates) {
    return RunOnLocalError(ZEL_API_SITE("zel::HttpClient::getProjectTemplatesOfUser"), false,
                           [&](ErrorCode& err) {
                               std::vector<http::ZELHTTPPayloadTemplate> received;
                               if (!ZelWebService::GetProjectTemplatesOfUser(err, received)) {
                                   return false;
                               }
                               templates.reserve(templates.size() + received.size());
                               for (const auto& payload : received) {
                                   ProjectTemplate projectTemplate;
                                   projectTemplate.id = payload.id;
                                   projectTemplate.templateName = payload.templateName;
                                   projectTemplate.srcProjectId = payload.srcProjectId;
                                   templates.push_back(std::move(projectTemplate));
                               }
                               return true;
                           });
}

// ----- Space configuration ----------------------------------------------------------------------

std::wstring stringifySpaceConfig(std::shared_ptr<ISpaceConfig> spaceConfig) {
    return RunOnLocalError(ZEL_API_SITE("zel::HttpClient::stringifySpaceConfig"), std::wstring(),
                           [&](ErrorCode&) {
                               if (!spaceConfig) {
                                   LogUnwritable(L"spaceConfig is empty");
                                   return std::wstring();
                               }
                               return SpaceConfigDocument(*spaceConfig);
                           });
}

bool updateSpaceConfig(const std::wstring& document, const std::wstring& projectId) {
    return RunOnLocalError(
        ZEL_API_SITE("zel::HttpClient::updateSpaceConfig"), false,
        [&](ErrorCode& err) { return ZelWebService::UpdateSpaceConfig(err, document, projectId); });
}

}  // namespace HttpClient
}  // namespace zel
