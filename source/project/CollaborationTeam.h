/*
 * Declares a team handle whose requests come in pairs, one reporting through an ErrorCode and one
 * without it. Each call asks the service anew, so two calls in a row may give different answers,
 * and callers that need a stable view should keep the result. GetTeamId is the exception: it reads
 * the stored id and sends nothing.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ICollaborationSharedRecord.h"
#include "ICollaborationTeam.h"
#include "ProjectModelTypes.h"

namespace zel {

// The handle of one team, named by its id. It keeps nothing else and caches no answer, so one
// object may serve several threads without a lock.
class CollaborationTeam : public ICollaborationTeam {
public:
    explicit CollaborationTeam(const std::wstring& teamId);
    ~CollaborationTeam() override;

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

    // The result tells whether the search succeeded, while the datasets come back through the
    // parameter. An empty team id gives false without a search.
    bool GetUserOwnsDatasetsInTeam(const DatasetStatus& status, std::vector<DatasetInfo>& datasets,
                                   ErrorCode& err) override;
    bool GetUserOwnsDatasetsInTeam(const DatasetStatus& status,
                                   std::vector<DatasetInfo>& datasets) override;

    CollaborationTeamInfo GetTeamInfo(ErrorCode& err) override;
    CollaborationTeamInfo GetTeamInfo() override;

    std::wstring GetTeamId() override;

    bool AddMember(const std::wstring& userId, ErrorCode& err) override;
    bool AddMember(const std::wstring& userId) override;

private:
    // Set by the constructor and only read afterwards; sharing one object between threads depends
    // on that.
    std::wstring m_teamId;
};

}  // namespace zel
