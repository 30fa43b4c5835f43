/*
 * Declares a lightweight ICollaborationTeam whose only state is a team id fixed at construction.
 * Code written against the interface can hold it and ask for the id, while queries for records,
 * folders, datasets or team details give empty results.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ICollaborationTeam.h"

namespace zel {

// The team handle the manager hands out until the project model's team handle stands: it
// carries the team id; every query gives its failure value without a request.
class TeamIdHandle : public ICollaborationTeam {
public:
    // Marked explicit so that a plain wide string does not turn into a team handle by accident.
    // The id is not checked, so an empty one is accepted.
    explicit TeamIdHandle(const std::wstring& teamId);
    ~TeamIdHandle() override;

    std::vector<std::shared_ptr<ICollaborationSharedRecord>> GetCollaborationSharedRecords(
        ErrorCode& err) override;
    std::vector<std::shared_ptr<ICollaborationSharedRecord>> GetCollaborationSharedRecords()
        override;
    std::vector<std::shared_ptr<TeamSharedFolderInfo>> GetTeamSharedFolders(
        ErrorCode& err) override;
    std::vector<std::shared_ptr<TeamSharedFolderInfo>> GetTeamSharedFolders() override;
    std::vector<TeamSharedDatasetInfo> GetTeamSharedDatasets(ErrorCode& err) override;
    std::vector<TeamSharedDatasetInfo> GetTeamSharedDatasets() override;
    std::vector<DatasetInfo> GetTeamDatasetInfos(DatasetStatus status, ErrorCode& err) override;
    std::vector<DatasetInfo> GetTeamDatasetInfos(DatasetStatus status) override;
    bool GetUserOwnsDatasetsInTeam(const DatasetStatus& status, std::vector<DatasetInfo>& datasets,
                                   ErrorCode& err) override;
    bool GetUserOwnsDatasetsInTeam(const DatasetStatus& status,
                                   std::vector<DatasetInfo>& datasets) override;
    CollaborationTeamInfo GetTeamInfo(ErrorCode& err) override;
    CollaborationTeamInfo GetTeamInfo() override;
    // Returns a copy, so the text stays usable after the handle is gone.
    std::wstring GetTeamId() override;
    bool AddMember(const std::wstring& userId, ErrorCode& err) override;
    bool AddMember(const std::wstring& userId) override;

private:
    // Being const, the id cannot change during the handle's life, and the class gets no usable
    // assignment operator. Another team needs another handle.
    const std::wstring teamId;
};

}  // namespace zel
