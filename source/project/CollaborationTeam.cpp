#include "project/CollaborationTeam.h"

#include <cpprest/json.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CollaborationSharedRecord.h"
#include "HttpClientServices.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/NetworkProject.h"

namespace zel {

namespace {

using ZelWebService::core::RequestPath;

// One query a team object sends itself: where it goes and the name its failure line carries.
struct TeamQuery {
    const wchar_t* pathTemplate;
    const wchar_t* logName;
};

constexpr wchar_t kTeamIdPlaceholder[] = L"{teamId}";

constexpr TeamQuery kTeamInfo = {L"/teams/{teamId}", L"[ZELSDK]CollaborationTeam::GetTeamInfo"};
constexpr TeamQuery kSharedFolders = {L"/teams/{teamId}/permissionResource",
                                      L"[ZELSDK]CollaborationTeam::GetTeamSharedFolders"};
constexpr TeamQuery kSharedDatasets = {L"/v2/teams/{teamId}/permissionResource",
                                       L"[ZELSDK]CollaborationTeam::GetTeamSharedDatasets"};
constexpr TeamQuery kDatasetsByStatus = {L"/teams/{teamId}/dataSets/byStatus",
                                         L"[ZELSDK]CollaborationTeam::GetTeamDatasetInfos"};
constexpr TeamQuery kSearchByTeams = {L"/v2/search/dataSets/byTeams",
                                      L"[ZELSDK]CollaborationTeam::GetTeamDatasetInfos"};

// The query's path with the team id filled in as one encoded path segment.
RequestPath TeamPath(const TeamQuery& query, const std::wstring& teamId) {
    return RequestPath(query.pathTemplate).Fill(kTeamIdPlaceholder, teamId);
}

// Sends one query on a fresh default client of the "project" service. The answer's data, or
// nothing when the service did not accept the exchange (logged with the answer's status).
std::optional<web::json::value> SendTeamQuery(const web::http::method& method,
                                              const TeamQuery& query, const RequestPath& target,
                                              web::json::value body, ErrorCode& err) {
    const auto response =
        ZelWebService::core::ServiceRequest(ServiceKey::Project, method, target.Text())
            .Body(std::move(body))
            .Send(err);
    web::json::value data;
    if (!ZelWebService::ExtractSuccData(response, data)) {
        ZelWebService::core::LogFailureCode(query.logName, response.status_code());
        return std::nullopt;
    }
    return data;
}

std::optional<web::json::value> GetTeamQuery(const TeamQuery& query, const RequestPath& target,
                                             ErrorCode& err) {
    return SendTeamQuery(web::http::methods::GET, query, target, web::json::value::null(), err);
}

// One record per element, in order, when `data` is an array; none otherwise.
template <typename Reader>
auto ReadEachElement(const web::json::value& data, Reader reader)
    -> std::vector<decltype(reader(data))> {
    std::vector<decltype(reader(data))> records;
    if (!data.is_array()) {
        return records;
    }
    for (const auto& element : data.as_array()) {
        records.push_back(reader(element));
    }
    return records;
}

std::shared_ptr<TeamSharedFolderInfo> ToSharedFolder(const web::json::value& element) {
    auto folder = std::make_shared<TeamSharedFolderInfo>();
    folder->resourceId = ZelPayloadProcessor::GetStringField(element, ZSTR("resourceId"));
    folder->teamId = ZelPayloadProcessor::GetStringField(element, ZSTR("teamId"));
    folder->teamName = ZelPayloadProcessor::GetStringField(element, ZSTR("teamName"));
    return folder;
}

web::json::value TeamIdArray(const std::vector<std::wstring>& teamIds) {
    std::vector<web::json::value> ids;
    ids.reserve(teamIds.size());
    for (const auto& id : teamIds) {
        ids.push_back(ZelWebService::core::JsonString(id));
    }
    return web::json::value::array(ids);
}

}  // namespace

std::wstring DatasetStatusToString(DatasetStatus status) {
    static const std::map<int, std::wstring> kTexts = {
        {static_cast<int>(DatasetStatus::Draft), L"draft"},
        {static_cast<int>(DatasetStatus::Committed), L"committed"},
    };
    const auto found = kTexts.find(static_cast<int>(status));
    return found != kTexts.end() ? found->second : std::wstring();
}

ShareStatus ShareStatusFromString(const std::wstring& text) {
    static const std::map<std::wstring, int> kStates = {
        {L"Temporary", static_cast<int>(ShareStatus::Temporary)},
        {L"Shared", static_cast<int>(ShareStatus::Shared)},
        {L"Consumed", static_cast<int>(ShareStatus::Consumed)},
    };
    const auto found = kStates.find(text);
    return static_cast<ShareStatus>(found != kStates.end() ? found->second : 0);
}

bool SearchDatasetsByTeams(const std::vector<std::wstring>& teamIds, DatasetStatus status,
                           std::vector<DatasetInfo>& datasets, ErrorCode& err) {
    if (teamIds.empty()) {
        return false;
    }
    // The search has no "any state": it then looks for drafts.
    const DatasetStatus searched =
        status == DatasetStatus::AnyStatus ? DatasetStatus::Draft : status;
    const auto data = SendTeamQuery(
        web::http::methods::POST, kSearchByTeams,
        RequestPath(kSearchByTeams.pathTemplate).Query(L"status", DatasetStatusToString(searched)),
        TeamIdArray(teamIds), err);
    if (!data) {
        return false;
    }
    datasets.clear();
    if (!data->is_array()) {
        return false;
    }
    datasets = ReadEachElement(*data, &ZelPayloadProcessor::CreateDatasetInfosByJson);
    return true;
}

CollaborationTeam::CollaborationTeam(const std::wstring& teamId) : m_teamId(teamId) {}

CollaborationTeam::~CollaborationTeam() = default;

std::vector<std::shared_ptr<ICollaborationSharedRecord>>
CollaborationTeam::GetCollaborationSharedRecords(ErrorCode& err) {
    using Records = std::vector<std::shared_ptr<ICollaborationSharedRecord>>;
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::CollaborationTeam::GetCollaborationSharedRecords"), err, Records(), [&] {
            Records records;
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
    ErrorCode err;
    return GetCollaborationSharedRecords(err);
}

std::vector<std::shared_ptr<TeamSharedFolderInfo>> CollaborationTeam::GetTeamSharedFolders(
    ErrorCode& err) {
    using Folders = std::vector<std::shared_ptr<TeamSharedFolderInfo>>;
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::CollaborationTeam::GetTeamSharedFolders"), err, Folders(), [&] {
            const auto data = GetTeamQuery(
                kSharedFolders, TeamPath(kSharedFolders, m_teamId).Query(L"type", L"TrustBy"), err);
            Folders folders;
            if (!data) {
                return folders;
            }
            // Data that is not an array makes the JSON library throw; the frame reports it.
            for (const auto& element : data->as_array()) {
                folders.push_back(ToSharedFolder(element));
            }
            return folders;
        });
}

std::vector<std::shared_ptr<TeamSharedFolderInfo>> CollaborationTeam::GetTeamSharedFolders() {
    ErrorCode err;
    return GetTeamSharedFolders(err);
}

std::vector<TeamSharedDatasetInfo> CollaborationTeam::GetTeamSharedDatasets(ErrorCode& err) {
    using Datasets = std::vector<TeamSharedDatasetInfo>;
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::CollaborationTeam::GetTeamSharedDatasets"), err, Datasets(), [&] {
            const auto data =
                GetTeamQuery(kSharedDatasets,
                             TeamPath(kSharedDatasets, m_teamId).Query(L"type", L"TrustBy"), err);
            return data ? ReadEachElement(*data,
                                          &ZelPayloadProcessor::CreateTeamSharedDatasetsByJson)
                        : Datasets();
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
            RequestPath target = TeamPath(kDatasetsByStatus, m_teamId);
            // Any state: the list is not filtered.
            if (status != DatasetStatus::AnyStatus) {
                target.Query(L"status", DatasetStatusToString(status));
            }
            const auto data = GetTeamQuery(kDatasetsByStatus, target, err);
            return data ? ReadEachElement(*data, &ZelPayloadProcessor::CreateDatasetInfosByJson)
                        : Datasets();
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
            return !m_teamId.empty() && SearchDatasetsByTeams({m_teamId}, status, datasets, err);
        });
}

bool CollaborationTeam::GetUserOwnsDatasetsInTeam(const DatasetStatus& status,
                                                  std::vector<DatasetInfo>& datasets) {
    ErrorCode err;
    return GetUserOwnsDatasetsInTeam(status, datasets, err);
}

CollaborationTeamInfo CollaborationTeam::GetTeamInfo(ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::CollaborationTeam::GetTeamInfo"), err, CollaborationTeamInfo(), [&] {
            const auto data = GetTeamQuery(kTeamInfo, TeamPath(kTeamInfo, m_teamId), err);
            return data ? ZelPayloadProcessor::CreateTeamInfoByJson(*data)
                        : CollaborationTeamInfo();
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
            return http::SendNormalRequestWithRetry(&ZelWebService::AddUserToTeam, false, err,
                                                    m_teamId, userId);
        });
}

bool CollaborationTeam::AddMember(const std::wstring& userId) {
    ErrorCode err;
    return AddMember(userId, err);
}

}  // namespace zel
