/*
 * Declares the implementation behind the team manager interface, which hands out teams as shared
 * pointers to ICollaborationTeam. Operations that need the service come in pairs: one reports
 * through the caller's ErrorCode, the other gives the result alone. GetTeam has a single form,
 * since it only wraps an id it is given.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ICollaborationTeamManager.h"

namespace zel {

// The one team manager, ICollaborationTeamManager::Get(); stateless.
class CollaborationTeamManager : public ICollaborationTeamManager {
public:
    CollaborationTeamManager();
    ~CollaborationTeamManager() override;

    std::shared_ptr<ICollaborationTeam> CreateTeam(const std::wstring& name,
                                                   const std::wstring& projectId,
                                                   ErrorCode& err) override;
    std::shared_ptr<ICollaborationTeam> CreateTeam(const std::wstring& name,
                                                   const std::wstring& projectId) override;
    std::shared_ptr<ICollaborationTeam> GetTeamByFolder(const std::wstring& folderId,
                                                        ErrorCode& err) override;
    std::shared_ptr<ICollaborationTeam> GetTeamByFolder(const std::wstring& folderId) override;
    std::shared_ptr<ICollaborationTeam> GetTeam(const std::wstring& teamId) override;
    // The forms of this pair differ in the id's type as well: narrow with an ErrorCode, wide
    // without. Dropping the error argument therefore means converting the id too.
    std::shared_ptr<ICollaborationTeam> GetTeamByDataset(const std::string& datasetId,
                                                         ErrorCode& err) override;
    std::shared_ptr<ICollaborationTeam> GetTeamByDataset(const std::wstring& datasetId) override;
    std::vector<std::shared_ptr<ICollaborationTeam>> GetMyTeamsByProject(
        const std::wstring& projectId, ErrorCode& err) override;
    std::vector<std::shared_ptr<ICollaborationTeam>> GetMyTeamsByProject(
        const std::wstring& projectId) override;
};

}  // namespace zel
