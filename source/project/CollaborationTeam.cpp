/*
 * Answers questions about one team by passing its id to the web service functions. Each request
 * runs as a lambda inside ApiImplementationGuard, which also receives the call site, the caller's
 * ErrorCode and an empty or false value of the result type. The lambda collects the answer in a
 * local object and returns it. Every such method has a twin without an ErrorCode parameter that
 * calls the full one with a local code and drops it, so behaviour needs changing in one place
 * only.
 */
#include "project/CollaborationTeam.h"

#include <memory>
#include <string>
#include <vector>

#include "CollaborationSharedRecord.h"
#include "HttpClientServices.h"
#include "datamodel/EnumTexts.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkSpecialties.h"
#include "webservice/NetworkTeams.h"

namespace zel {

// The id is taken unchecked and may be empty: Folder makes a handle from whatever team id it is
// given.
CollaborationTeam::CollaborationTeam(const std::wstring& teamId) : m_teamId(teamId) {}

CollaborationTeam::~CollaborationTeam() = default;

std::vector<std::shared_ptr<ICollaborationSharedRecord>>
CollaborationTeam::GetCollaborationSharedRecords(ErrorCode& err) {
    using Records = std::vector<std::shared_ptr<ICollaborationSharedRecord>>;
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::CollaborationTeam::GetCollaborationSharedRecords"), err, Records(), [&] {
            Records records;
            // Empty entries are skipped, so the result can be shorter than the service's list. The
            // status arrives as text and is converted to the enum here.
            for (const auto& share : HttpClient::getShareRecordByTeamId(m_teamId, err)) {
                if (share) {
                    records.push_back(std::make_shared<CollaborationSharedRecord>(
                        share->getId(), ShareStatusFromString(share->getStatus()), share->getName(),
                        share->getShareId(), share->getConsumedId()));
                }
            }
            return records;
        });
}

std::vector<std::shared_ptr<ICollaborationSharedRecord>>
CollaborationTeam::GetCollaborationSharedRecords() {
    // The code is lost on return, so an empty list may mean a failed request as well as a team
    // without records. A caller that must tell them apart needs the overload above.
    ErrorCode err;
    return GetCollaborationSharedRecords(err);
}

std::vector<std::shared_ptr<TeamSharedFolderInfo>> CollaborationTeam::GetTeamSharedFolders(
    ErrorCode& err) {
    using Folders = std::vector<std::shared_ptr<TeamSharedFolderInfo>>;
    return ApiImplementationGuard(ZEL_API_SITE("zel::CollaborationTeam::GetTeamSharedFolders"), err,
                                  Folders(), [&] {
                                      // Data that is not an array makes the JSON library throw; the
                                      // frame reports it.
                                      Folders folders;
                                      // The list is filled through the last argument, and whatever
                                      // it holds after the call is returned; success or failure
                                      // shows only in err.
                                      ZelWebService::GetTeamSharedFolders(err, m_teamId, folders);
                                      return folders;
                                  });
}

std::vector<std::shared_ptr<TeamSharedFolderInfo>> CollaborationTeam::GetTeamSharedFolders() {
    ErrorCode err;
    return GetTeamSharedFolders(err);
}

std::vector<TeamSharedDatasetInfo> CollaborationTeam::GetTeamSharedDatasets(ErrorCode& err) {
    using Datasets = std::vector<TeamSharedDatasetInfo>;
    return ApiImplementationGuard(ZEL_API_SITE("zel::CollaborationTeam::GetTeamSharedDatasets"),
                                  err, Datasets(), [&] {
                                      Datasets datasets;
                                      // As with the folders, the outcome is read from err and not
                                      // from the list, which is also empty for a team that shares
                                      // nothing.
                                      ZelWebService::GetTeamSharedDatasets(err, m_teamId, datasets);
                                      return datasets;
                                  });
}

std::vector<TeamSharedDatasetInfo> CollaborationTeam::GetTeamSharedDatasets() {
    ErrorCode err;
    return GetTeamSharedDatasets(err);
}

std::vector<DatasetInfo> CollaborationTeam::GetTeamDatasetInfos(DatasetStatus status,
                                                                ErrorCode& err) {
    using Datasets = std::vector<DatasetInfo>;
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::CollaborationTeam::GetTeamDatasetInfos"), err, Datasets(), [&] {
            Datasets datasets;
            // The status travels with the request, and the list is returned as the service call
            // filled it, with no further selection here.
            ZelWebService::GetTeamDatasetInfos(err, m_teamId, status, datasets);
            return datasets;
        });
}

std::vector<DatasetInfo> CollaborationTeam::GetTeamDatasetInfos(DatasetStatus status) {
    ErrorCode err;
    return GetTeamDatasetInfos(status, err);
}

bool CollaborationTeam::GetUserOwnsDatasetsInTeam(const DatasetStatus& status,
                                                  std::vector<DatasetInfo>& datasets,
                                                  ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::CollaborationTeam::GetUserOwnsDatasetsInTeam"), err, false, [&] {
            // Without a team id the && stops before the search: the result is false, no request is
            // sent and this body leaves err and datasets as they were. The search takes a list of
            // teams, so the single id is wrapped in braces.
            return !m_teamId.empty() &&
                   ZelWebService::SearchDatasetsByTeams(err, {m_teamId}, status, datasets);
        });
}

bool CollaborationTeam::GetUserOwnsDatasetsInTeam(const DatasetStatus& status,
                                                  std::vector<DatasetInfo>& datasets) {
    ErrorCode err;
    return GetUserOwnsDatasetsInTeam(status, datasets, err);
}

CollaborationTeamInfo CollaborationTeam::GetTeamInfo(ErrorCode& err) {
    return ApiImplementationGuard(ZEL_API_SITE("zel::CollaborationTeam::GetTeamInfo"), err,
                                  CollaborationTeamInfo(), [&] {
                                      CollaborationTeamInfo info;
                                      // A default-constructed info goes in, so fields the call
                                      // does not fill keep their initial values.
                                      ZelWebService::GetTeamInfo(err, m_teamId, info);
                                      return info;
                                  });
}

CollaborationTeamInfo CollaborationTeam::GetTeamInfo() {
    ErrorCode err;
    return GetTeamInfo(err);
}

std::wstring CollaborationTeam::GetTeamId() {
    return m_teamId;
}

bool CollaborationTeam::AddMember(const std::wstring& userId, ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::CollaborationTeam::AddMember"), err, false, [&] {
            // The service function is passed as a pointer together with its arguments instead of
            // being called here, so the helper decides when and how often it runs.
            return http::SendNormalRequestWithRetry(&ZelWebService::AddUserToTeam, false, err,
                                                    m_teamId, userId);
        });
}

bool CollaborationTeam::AddMember(const std::wstring& userId) {
    // Here false is all the caller learns; the reason goes away with the local code.
    ErrorCode err;
    return AddMember(userId, err);
}

}  // namespace zel
