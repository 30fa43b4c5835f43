#include "collaboration/CollaborationTeamManager.h"

#include <memory>
#include <string>
#include <vector>

#include "ErrorValue.h"
#include "HttpClientServices.h"
#include "ICollaborationProjectManager.h"
#include "ZelLogging/ILogManager.h"
#include "ZelNetwork/ZelWebService.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "project/CollaborationTeam.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/NetworkProject.h"
#include "webservice/ServiceAnswer.h"

namespace zel {

namespace {

using Teams = std::vector<std::shared_ptr<ICollaborationTeam>>;

const std::wstring kMyTeamsLog = L"[ZELSDK]CollaborationTeamManager::GetMyTeamsByProject";

}  // namespace

ICollaborationTeamManager::ICollaborationTeamManager() = default;
ICollaborationTeamManager::ICollaborationTeamManager(const ICollaborationTeamManager&) = default;
ICollaborationTeamManager& ICollaborationTeamManager::operator=(const ICollaborationTeamManager&) =
    default;
ICollaborationTeamManager::~ICollaborationTeamManager() = default;

ICollaborationTeamManager* ICollaborationTeamManager::Get() {
    static CollaborationTeamManager instance;
    return &instance;
}

CollaborationTeamManager::CollaborationTeamManager() = default;
CollaborationTeamManager::~CollaborationTeamManager() = default;

std::shared_ptr<ICollaborationTeam> CollaborationTeamManager::GetTeam(const std::wstring& teamId) {
    return std::make_shared<CollaborationTeam>(teamId);
}

std::shared_ptr<ICollaborationTeam> CollaborationTeamManager::CreateTeam(
    const std::wstring& name, const std::wstring& projectId, ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::CollaborationTeamManager::CreateTeam"), err,
        std::shared_ptr<ICollaborationTeam>(), [&] {
            return GetTeam(http::SendNormalRequestWithRetry(&ZelWebService::CreateTeam,
                                                            std::wstring(), err, name, projectId));
        });
}

std::shared_ptr<ICollaborationTeam> CollaborationTeamManager::CreateTeam(
    const std::wstring& name, const std::wstring& projectId) {
    ErrorCode err;
    return CreateTeam(name, projectId, err);
}

std::shared_ptr<ICollaborationTeam> CollaborationTeamManager::GetTeamByFolder(
    const std::wstring& folderId, ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::CollaborationTeamManager::GetTeamByFolder"), err,
        std::shared_ptr<ICollaborationTeam>(),
        [&] { return GetTeam(HttpClient::getTeamIdByFolderId(folderId, err)); });
}

std::shared_ptr<ICollaborationTeam> CollaborationTeamManager::GetTeamByFolder(
    const std::wstring& folderId) {
    ErrorCode err;
    return GetTeamByFolder(folderId, err);
}

std::shared_ptr<ICollaborationTeam> CollaborationTeamManager::GetTeamByDataset(
    const std::string& datasetId, ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::CollaborationTeamManager::GetTeamByDataset"), err,
        std::shared_ptr<ICollaborationTeam>(), [&] {
            return GetTeam(
                ICollaborationProjectManager::Get()->GetDatasetInfo(datasetId, err).teamId);
        });
}

std::shared_ptr<ICollaborationTeam> CollaborationTeamManager::GetTeamByDataset(
    const std::wstring& datasetId) {
    ErrorCode err;
    return GetTeamByDataset(utils::toString(datasetId), err);
}

Teams CollaborationTeamManager::GetMyTeamsByProject(const std::wstring& projectId, ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::CollaborationTeamManager::GetMyTeamsByProject"), err, Teams(), [&] {
            // Without a user the path would name nobody's teams.
            const auto user = ZelWebService::GetCurrentUserInfo();
            if (!user) {
                const std::wstring message = L"nobody is signed in";
                ILogManager::Get()->Error(kMyTeamsLog + L" - " + message);
                ZelWebService::core::RefuseArgument(err, {ErrorValue::FAILED, {}, message});
                return Teams();
            }
            const auto path = ZelWebService::core::RequestPath(Endpoint::UserTeamsInProject)
                                  .Fill(L"{userId}", user->getAccountId())
                                  .Fill(L"{projectId}", projectId)
                                  .Text();
            const auto response = ZelWebService::core::ServiceRequest(ServiceKey::Project,
                                                                      web::http::methods::GET, path)
                                      .Send(err);
            const auto answer = ZelWebService::core::ReadAnswer(
                response, ZelWebService::core::Answer::WholeBody, kMyTeamsLog);
            return answer ? TeamsOfAnswer(answer.Payload()) : Teams();
        });
}

Teams CollaborationTeamManager::GetMyTeamsByProject(const std::wstring& projectId) {
    ErrorCode err;
    return GetMyTeamsByProject(projectId, err);
}

Teams CollaborationTeamManager::TeamsOfAnswer(const web::json::value& body) {
    Teams teams;
    const auto* data = ZelPayloadProcessor::FindField(body, ZSTR("data"));
    if (!ZelWebService::HasSuccessMark(body) || data == nullptr || !data->is_array()) {
        return teams;
    }
    for (const auto& element : data->as_array()) {
        const auto* id = ZelPayloadProcessor::FindField(element, ZSTR("id"));
        if (id != nullptr && id->is_string()) {
            teams.push_back(GetTeam(fromStringT(id->as_string())));
        }
    }
    return teams;
}

}  // namespace zel
