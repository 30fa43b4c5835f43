// The direct service functions of namespace HttpClient for teams, projects and templates, and
// the space-configuration writer. None takes an ErrorCode: each runs in the API frame on one of
// its own, so the caller has the result and the log.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "HttpClientServices.h"
#include "ZelLogging/ILogManager.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkProjects.h"
#include "webservice/NetworkSpaceConfigs.h"
#include "webservice/NetworkSpecialties.h"
#include "webservice/NetworkTemplates.h"
#include "webservice/RetriedCall.h"

namespace zel {
namespace HttpClient {

namespace {

// ----- Space-configuration document ---------------------------------------------------------

void LogUnwritable(const std::wstring& problem) {
    ILogManager::Get()->Error(L"[ZELSDK]HttpClient::stringifySpaceConfig - " + problem);
}

// The document of a configuration; empty, with a line, when it cannot be written.
std::wstring SpaceConfigDocument(const ISpaceConfig& spaceConfig) {
    // The writer stops at its depth limit and then gives no document, which also ends the walk
    // through a space that contains itself.
    auto document = ZelPayloadProcessor::WriteSpaceConfigDocument(spaceConfig);
    if (!document) {
        LogUnwritable(L"spaces nested deeper than " +
                      std::to_wstring(ZelPayloadProcessor::kMaxSpaceDepth) +
                      L" levels (a space that holds itself?)");
        return std::wstring();
    }
    // *document is not a plain local name, so without std::move the whole text would be copied on
    // return.
    return std::move(*document);
}

}  // namespace

// ----- Teams ---------------------------------------------------------------------------------

std::wstring createTeam(const std::wstring& name, const std::wstring& projectId) {
    // The error stays local, so an empty id is the caller's sign of failure.
    // CollaborationTeamManager::CreateTeam sends the same request but wraps the id in a team
    // object.
    ErrorCode err;
    return RetriedInFrame(ZEL_API_SITE("zel::HttpClient::createTeam"), std::wstring(),
                          &ZelWebService::CreateTeam, err, name, projectId);
}

bool addUserToTeam(const std::wstring& teamId, const std::wstring& userId) {
    ErrorCode err;
    // The values after err are the request's own, in the order ZelWebService::AddUserToTeam takes
    // them: team, then user. Both are wide strings, so swapping them would still compile.
    return RetriedInFrame(ZEL_API_SITE("zel::HttpClient::addUserToTeam"), false,
                          &ZelWebService::AddUserToTeam, err, teamId, userId);
}

bool deleteUserFromTeam(const std::wstring& teamId, const std::wstring& userId) {
    // Calls the service directly on the ErrorCode that RunOnLocalError supplies, whereas adding a
    // user goes through RetriedInFrame.
    return RunOnLocalError(
        ZEL_API_SITE("zel::HttpClient::deleteUserFromTeam"), false,
        [&](ErrorCode& err) { return ZelWebService::DeleteUserFromTeam(err, teamId, userId); });
}

bool getTeamInfosInProject(const std::wstring& projectId,
                           std::vector<CollaborationTeamInfo>& teams) {
    ErrorCode err;
    // teams is the caller's vector, passed through to the request. Judge success by the returned
    // bool, not by whether the vector holds anything.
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
    // The source project comes before the name, and both are wide strings, so the compiler will
    // not notice a swap. An empty result is the sign of failure.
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
                                   // err is not set on this path and the caller sees just false,
                                   // so this line is the only trace of the reason.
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
                               // Received into a local vector first, so a failed request returns
                               // without having touched the caller's list.
                               std::vector<http::ZELHTTPPayloadTemplate> received;
                               if (!ZelWebService::GetProjectTemplatesOfUser(err, received)) {
                                   return false;
                               }
                               // The results are appended and entries already in the list stay.
                               // With 3 present and 5 received, room is made for 8, so the loop
                               // does not reallocate.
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
    // The pointer is taken by value, which keeps the configuration alive for the whole call. No
    // request is made, so the ErrorCode goes unnamed.
    return RunOnLocalError(ZEL_API_SITE("zel::HttpClient::stringifySpaceConfig"), std::wstring(),
                           [&](ErrorCode&) {
                               // Checked before the dereference below. The caller gets the same
                               // empty text as for a configuration nested too deeply; the log line
                               // tells the two apart.
                               if (!spaceConfig) {
                                   LogUnwritable(L"spaceConfig is empty");
                                   return std::wstring();
                               }
                               return SpaceConfigDocument(*spaceConfig);
                           });
}

bool updateSpaceConfig(const std::wstring& document, const std::wstring& projectId) {
    // The document is passed on unchanged. stringifySpaceConfig answers a configuration it cannot
    // write with an empty text, so a caller chaining the two must test for that first.
    return RunOnLocalError(
        ZEL_API_SITE("zel::HttpClient::updateSpaceConfig"), false,
        [&](ErrorCode& err) { return ZelWebService::UpdateSpaceConfig(err, document, projectId); });
}

}  // namespace HttpClient
}  // namespace zel
