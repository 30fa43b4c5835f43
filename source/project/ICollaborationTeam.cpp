/*
 * Searches the datasets of a set of teams by status by passing the request to the web service
 * inside ApiImplementationGuard. The overload without an error argument runs the same path.
 */
#include "ICollaborationTeam.h"

#include <string>
#include <vector>

#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkTeams.h"

namespace zel {

ICollaborationTeam::ICollaborationTeam() = default;
ICollaborationTeam::ICollaborationTeam(const ICollaborationTeam&) = default;
ICollaborationTeam& ICollaborationTeam::operator=(const ICollaborationTeam&) = default;
ICollaborationTeam::~ICollaborationTeam() = default;

bool ICollaborationTeam::GetUserOwnsDatasetsInTeams(const std::vector<std::wstring>& teamIds,
                                                    const DatasetStatus& status,
                                                    std::vector<DatasetInfo>& datasets,
                                                    ErrorCode& err) {
    // The search writes straight into the caller's `datasets`, and its bool becomes the result.
    // The guard's fallback is false, the value that also reports a failed search.
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::ICollaborationTeam::GetUserOwnsDatasetsInTeams"), err, false,
        [&] { return ZelWebService::SearchDatasetsByTeams(err, teamIds, status, datasets); });
}

// Callers that need the reason for a false result must use the other overload, since `err` ends
// with this call.
bool ICollaborationTeam::GetUserOwnsDatasetsInTeams(const std::vector<std::wstring>& teamIds,
                                                    const DatasetStatus& status,
                                                    std::vector<DatasetInfo>& datasets) {
    ErrorCode err;
    return GetUserOwnsDatasetsInTeams(teamIds, status, datasets, err);
}

}  // namespace zel
