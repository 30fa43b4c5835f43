/*
 * Turns team ids into team objects. Creating a team and looking one up by folder or dataset first
 * obtain an id from the service, then pass it to GetTeam, which wraps it; the project listing does
 * the same for a list of ids. The overloads without an ErrorCode run the full ones on a local
 * error and drop it.
 */
#include "collaboration/CollaborationTeamManager.h"

#include <memory>
#include <string>
#include <vector>

#include "HttpClientServices.h"
#include "ICollaborationProjectManager.h"
#include "project/CollaborationTeam.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkSpecialties.h"
#include "webservice/NetworkTeams.h"

namespace zel {

namespace {

using Teams = std::vector<std::shared_ptr<ICollaborationTeam>>;

}  // namespace

// Defined here and not in the header, so the interface's copying and destruction are compiled in
// this one place.
ICollaborationTeamManager::ICollaborationTeamManager() = default;
ICollaborationTeamManager::ICollaborationTeamManager(const ICollaborationTeamManager&) = default;
ICollaborationTeamManager& ICollaborationTeamManager::operator=(const ICollaborationTeamManager&) =
    default;
ICollaborationTeamManager::~ICollaborationTeamManager() = default;

ICollaborationTeamManager* ICollaborationTeamManager::Get() {
    // Built on the first call, which the language makes safe against concurrent first calls. The
    // static owns the object, so callers must not delete the pointer.
    static CollaborationTeamManager instance;
    return &instance;
}

CollaborationTeamManager::CollaborationTeamManager() = default;
CollaborationTeamManager::~CollaborationTeamManager() = default;

// Makes a new object on each call, so the same id asked for twice gives two distinct pointers. No
// request is made here to check the id, so a returned pointer alone does not show that such a team
// exists.
std::shared_ptr<ICollaborationTeam> CollaborationTeamManager::GetTeam(const std::wstring& teamId) {
    return std::make_shared<CollaborationTeam>(teamId);
}

std::shared_ptr<ICollaborationTeam> CollaborationTeamManager::CreateTeam(
    const std::wstring& name, const std::wstring& projectId, ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::CollaborationTeamManager::CreateTeam"), err,
        std::shared_ptr<ICollaborationTeam>(), [&] {
            // The request's result is the new team's id. err is the caller's own, so it is the
            // place to look for the request's outcome.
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
            // The whole dataset info is fetched for its teamId alone, under the same err.
            return GetTeam(
                ICollaborationProjectManager::Get()->GetDatasetInfo(datasetId, err).teamId);
        });
}

// Takes a wide id while the overload with an ErrorCode takes a narrow one, hence the conversion
// before passing it on.
std::shared_ptr<ICollaborationTeam> CollaborationTeamManager::GetTeamByDataset(
    const std::wstring& datasetId) {
    ErrorCode err;
    return GetTeamByDataset(utils::toString(datasetId), err);
}

Teams CollaborationTeamManager::GetMyTeamsByProject(const std::wstring& projectId, ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::CollaborationTeamManager::GetMyTeamsByProject"), err, Teams(), [&] {
            std::vector<std::wstring> teamIds;
            Teams teams;
            // On failure the ids are ignored, whatever was put in them, and the list stays empty.
            // On success the teams follow the order of the ids.
            if (ZelWebService::GetMyTeamIdsInProject(err, projectId, teamIds)) {
                for (const auto& teamId : teamIds) {
                    teams.push_back(GetTeam(teamId));
                }
            }
            return teams;
        });
}

// An empty list may mean no teams or a failed request; only the overload with an ErrorCode can
// tell them apart.
Teams CollaborationTeamManager::GetMyTeamsByProject(const std::wstring& projectId) {
    ErrorCode err;
    return GetMyTeamsByProject(projectId, err);
}

}  // namespace zel
