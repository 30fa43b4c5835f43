#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "CollaborationTeamInfo.h"
#include "DatasetInfo.h"
#include "ProjectModelTypes.h"
#include "TeamSharedDatasetInfo.h"
#include "TeamSharedFolderInfo.h"
#include "ZelSDKExport.h"

namespace zel {

class ICollaborationSharedRecord;

// One team of a collaboration project, named by its team id. Every query asks the service
// again; the object keeps nothing but the id. Each form without an ErrorCode loses the error.
class ZELSDK_API ICollaborationTeam {
public:
    ICollaborationTeam();
    ICollaborationTeam(const ICollaborationTeam& other);
    ICollaborationTeam& operator=(const ICollaborationTeam& other);
    virtual ~ICollaborationTeam();

    virtual std::vector<std::shared_ptr<ICollaborationSharedRecord>> GetCollaborationSharedRecords(
        ErrorCode& err) = 0;
    virtual std::vector<std::shared_ptr<ICollaborationSharedRecord>>
    GetCollaborationSharedRecords() = 0;

    virtual std::vector<std::shared_ptr<TeamSharedFolderInfo>> GetTeamSharedFolders(
        ErrorCode& err) = 0;
    virtual std::vector<std::shared_ptr<TeamSharedFolderInfo>> GetTeamSharedFolders() = 0;

    virtual std::vector<TeamSharedDatasetInfo> GetTeamSharedDatasets(ErrorCode& err) = 0;
    virtual std::vector<TeamSharedDatasetInfo> GetTeamSharedDatasets() = 0;

    // DatasetStatus::AnyStatus lists the team's datasets in every state.
    virtual std::vector<DatasetInfo> GetTeamDatasetInfos(DatasetStatus status, ErrorCode& err) = 0;
    virtual std::vector<DatasetInfo> GetTeamDatasetInfos(DatasetStatus status) = 0;

    // The signed-in user's datasets in this team; `datasets` is replaced on success.
    virtual bool GetUserOwnsDatasetsInTeam(const DatasetStatus& status,
                                           std::vector<DatasetInfo>& datasets, ErrorCode& err) = 0;
    virtual bool GetUserOwnsDatasetsInTeam(const DatasetStatus& status,
                                           std::vector<DatasetInfo>& datasets) = 0;

    virtual CollaborationTeamInfo GetTeamInfo(ErrorCode& err) = 0;
    virtual CollaborationTeamInfo GetTeamInfo() = 0;

    virtual std::wstring GetTeamId() = 0;

    virtual bool AddMember(const std::wstring& userId, ErrorCode& err) = 0;
    virtual bool AddMember(const std::wstring& userId) = 0;

    // The signed-in user's datasets in any of the given teams; `datasets` is replaced on success.
    static bool GetUserOwnsDatasetsInTeams(const std::vector<std::wstring>& teamIds,
                                           const DatasetStatus& status,
                                           std::vector<DatasetInfo>& datasets, ErrorCode& err);
    static bool GetUserOwnsDatasetsInTeams(const std::vector<std::wstring>& teamIds,
                                           const DatasetStatus& status,
                                           std::vector<DatasetInfo>& datasets);
};

}  // namespace zel
