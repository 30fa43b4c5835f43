#pragma once

// Web service operations: the queries of one team and the dataset search by teams (defined in
// NetworkTeams.cpp).

#include <memory>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "CollaborationTeamInfo.h"
#include "DatasetInfo.h"
#include "ProjectModelTypes.h"
#include "TeamSharedDatasetInfo.h"
#include "TeamSharedFolderInfo.h"

namespace zel {
namespace ZelWebService {

// Each query goes under "project" on a default client, its team id encoded as one path segment
// (an empty id is sent as it is). An answer whose envelope the network library does not accept
// gives false and logs "[ZELSDK]CollaborationTeam::<operation> - code:<status>"; the output is
// then left as it was.

// GET "/teams/{teamId}"; `info` read from "data".
bool GetTeamInfo(ErrorCode& err, const std::wstring& teamId, CollaborationTeamInfo& info);
// GET "/teams/{teamId}/permissionResource?type=TrustBy"; `folders` replaced by one folder per
// element of "data". Data that is no array throws the REST SDK's json_exception.
bool GetTeamSharedFolders(ErrorCode& err, const std::wstring& teamId,
                          std::vector<std::shared_ptr<TeamSharedFolderInfo>>& folders);
// GET "/v2/teams/{teamId}/permissionResource?type=TrustBy"; `datasets` replaced by one record
// per element of "data" (none when it is no array).
bool GetTeamSharedDatasets(ErrorCode& err, const std::wstring& teamId,
                           std::vector<TeamSharedDatasetInfo>& datasets);
// GET "/teams/{teamId}/dataSets/byStatus", with "?status=" unless `status` is AnyStatus;
// `datasets` replaced as above. Logged as GetTeamDatasetInfos.
bool GetTeamDatasetInfos(ErrorCode& err, const std::wstring& teamId, DatasetStatus status,
                         std::vector<DatasetInfo>& datasets);
// POST "/v2/search/dataSets/byTeams?status=" with the ids as a JSON array (sent as given); the
// search has no "any state" and then looks for drafts. Logged as GetTeamDatasetInfos.
// `datasets` is emptied once the service accepted the search and filled when "data" is an
// array, which alone gives true; false, without a request, for no team ids.
bool SearchDatasetsByTeams(ErrorCode& err, const std::vector<std::wstring>& teamIds,
                           DatasetStatus status, std::vector<DatasetInfo>& datasets);
// GET "/users/{userId}/projects/{projectId}/teams" for the signed-in user; `teamIds` replaced
// by the string ids of a 200 answer carrying the mark 10000 and a "data" array (none
// otherwise). Nobody signed in is FAILED without a request. Failure lines are headed
// "[ZELSDK]CollaborationTeamManager::GetMyTeamsByProject".
bool GetMyTeamIdsInProject(ErrorCode& err, const std::wstring& projectId,
                           std::vector<std::wstring>& teamIds);

}  // namespace ZelWebService
}  // namespace zel
