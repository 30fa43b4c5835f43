#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ICollaborationTeam.h"
#include "ZelSDKExport.h"

namespace zel {

// The host's entry to collaboration teams: creates a team, finds the team of a folder or a
// dataset, hands out a handle for a team id, and lists the signed-in user's teams of a project.
// Holds no data; every team handle is made fresh and asks the service on its own. A lookup that
// fails gives a handle with an empty team id and the reason in `err`; only an exception inside
// gives an empty pointer. The forms without an ErrorCode lose the error.
class ZELSDK_API ICollaborationTeamManager {
public:
    ICollaborationTeamManager();
    ICollaborationTeamManager(const ICollaborationTeamManager& other);
    ICollaborationTeamManager& operator=(const ICollaborationTeamManager& other);
    virtual ~ICollaborationTeamManager();

    // Never null.
    static ICollaborationTeamManager* Get();

    // Retried.
    virtual std::shared_ptr<ICollaborationTeam> CreateTeam(const std::wstring& name,
                                                           const std::wstring& projectId,
                                                           ErrorCode& err) = 0;
    virtual std::shared_ptr<ICollaborationTeam> CreateTeam(const std::wstring& name,
                                                           const std::wstring& projectId) = 0;
    // The team linked to the folder.
    virtual std::shared_ptr<ICollaborationTeam> GetTeamByFolder(const std::wstring& folderId,
                                                                ErrorCode& err) = 0;
    virtual std::shared_ptr<ICollaborationTeam> GetTeamByFolder(const std::wstring& folderId) = 0;
    // A handle for the id as it is; no request.
    virtual std::shared_ptr<ICollaborationTeam> GetTeam(const std::wstring& teamId) = 0;
    // The team the dataset belongs to.
    virtual std::shared_ptr<ICollaborationTeam> GetTeamByDataset(const std::string& datasetId,
                                                                 ErrorCode& err) = 0;
    virtual std::shared_ptr<ICollaborationTeam> GetTeamByDataset(const std::wstring& datasetId) = 0;
    // The project's teams the signed-in user takes part in; one request, not retried. Nobody
    // signed in gives none without a request.
    virtual std::vector<std::shared_ptr<ICollaborationTeam>> GetMyTeamsByProject(
        const std::wstring& projectId, ErrorCode& err) = 0;
    virtual std::vector<std::shared_ptr<ICollaborationTeam>> GetMyTeamsByProject(
        const std::wstring& projectId) = 0;
};

}  // namespace zel
