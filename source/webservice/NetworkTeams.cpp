/*
 * Answers questions about collaboration teams: their details, shared folders and datasets,
 * datasets by state, and the signed-in user's own teams. A TeamQuery pairs a path template with a
 * log name; TeamPath fills in the team id, and SendTeamQuery sends the request and returns just
 * the data of an accepted answer, which a ZelPayloadProcessor reader converts. An empty optional
 * therefore means the failure is already logged, and callers simply return false.
 * GetMyTeamIdsInProject goes its own way through ReadAnswer, because its path needs the current
 * user and its reader takes the whole payload.
 */
#include "webservice/NetworkTeams.h"

#include <optional>
#include <utility>

#include "ErrorValue.h"
#include "ZelLogging/ILogManager.h"
#include "ZelNetwork/ZelWebService.h"
#include "datamodel/EnumTexts.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/RequestCore.h"
#include "webservice/ServiceAnswer.h"

namespace zel {
namespace ZelWebService {

namespace {

namespace rc = core;
using web::http::methods;

// One query of a team: where it goes and the name its failure line carries.
struct TeamQuery {
    // Plain pointers, not copies, so both members must point to text that lives as long as the
    // program, such as string literals. That also lets the queries below be constexpr.
    const wchar_t* pathTemplate;
    const wchar_t* logName;
};

// Must match the spelling used in the endpoint templates, as Fill finds the place by this text.
constexpr wchar_t kTeamIdPlaceholder[] = L"{teamId}";

constexpr TeamQuery kTeamInfo = {Endpoint::Team, L"[ZELSDK]CollaborationTeam::GetTeamInfo"};
constexpr TeamQuery kSharedFolders = {Endpoint::TeamSharedFolders,
                                      L"[ZELSDK]CollaborationTeam::GetTeamSharedFolders"};
constexpr TeamQuery kSharedDatasets = {Endpoint::TeamSharedDatasets,
                                       L"[ZELSDK]CollaborationTeam::GetTeamSharedDatasets"};
// This query and kSearchByTeams log under the same name, so a failure line alone doesn't tell
// which of the two requests was sent.
constexpr TeamQuery kDatasetsByStatus = {Endpoint::TeamDatasetsByStatus,
                                         L"[ZELSDK]CollaborationTeam::GetTeamDatasetInfos"};
constexpr TeamQuery kSearchByTeams = {Endpoint::DatasetSearchByTeams,
                                      L"[ZELSDK]CollaborationTeam::GetTeamDatasetInfos"};

const std::wstring kMyTeamsLog = L"[ZELSDK]CollaborationTeamManager::GetMyTeamsByProject";

// The shared resources a team was trusted with.
constexpr wchar_t kTrustedBy[] = L"TrustBy";

// The query's path with the team id filled in as one encoded path segment.
rc::RequestPath TeamPath(const TeamQuery& query, const std::wstring& teamId) {
    // Returns the path object rather than its text so that callers can still add query parameters,
    // as the shared-folder and dataset calls do.
    return rc::RequestPath(query.pathTemplate).Fill(kTeamIdPlaceholder, teamId);
}

// Sends one query on a fresh default client of the "project" service. The answer's data, or
// nothing when the service did not accept the exchange (logged with the answer's status).
std::optional<web::json::value> SendTeamQuery(const web::http::method& method,
                                              const TeamQuery& query, const rc::RequestPath& target,
                                              web::json::value body, ErrorCode& err) {
    const auto response = rc::ServiceRequest(ServiceKey::Project, method, target.Text())
                              .Body(std::move(body))
                              .Send(err);
    web::json::value data;
    // ExtractSuccData decides acceptance and fills `data` in one step. The value counts only when
    // it returns true; otherwise it is dropped and the caller gets nothing.
    if (!ExtractSuccData(response, data)) {
        rc::LogFailureCode(query.logName, response.status_code());
        return std::nullopt;
    }
    return data;
}

std::optional<web::json::value> GetTeamQuery(const TeamQuery& query, const rc::RequestPath& target,
                                             ErrorCode& err) {
    return SendTeamQuery(methods::GET, query, target, web::json::value::null(), err);
}

}  // namespace

bool GetTeamInfo(ErrorCode& err, const std::wstring& teamId, CollaborationTeamInfo& info) {
    const auto data = GetTeamQuery(kTeamInfo, TeamPath(kTeamInfo, teamId), err);
    if (!data) {
        return false;
    }
    // `*data` is the inner data of the answer, already unwrapped by SendTeamQuery, so the readers
    // used with it must not look for an outer "data" again.
    info = ZelPayloadProcessor::CreateTeamInfoByJson(*data);
    return true;
}

bool GetTeamSharedFolders(ErrorCode& err, const std::wstring& teamId,
                          std::vector<std::shared_ptr<TeamSharedFolderInfo>>& folders) {
    // The filter goes out as "?type=TrustBy", which limits the answer to folders shared with the
    // team on trust.
    const auto data = GetTeamQuery(
        kSharedFolders, TeamPath(kSharedFolders, teamId).Query(L"type", kTrustedBy), err);
    if (!data) {
        return false;
    }
    folders = ZelPayloadProcessor::CreateTeamSharedFoldersByJson(*data);
    return true;
}

bool GetTeamSharedDatasets(ErrorCode& err, const std::wstring& teamId,
                           std::vector<TeamSharedDatasetInfo>& datasets) {
    const auto data = GetTeamQuery(
        kSharedDatasets, TeamPath(kSharedDatasets, teamId).Query(L"type", kTrustedBy), err);
    if (!data) {
        return false;
    }
    datasets = ZelPayloadProcessor::CreateTeamSharedDatasetListByJson(*data);
    return true;
}

bool GetTeamDatasetInfos(ErrorCode& err, const std::wstring& teamId, DatasetStatus status,
                         std::vector<DatasetInfo>& datasets) {
    // Kept as a non-const object because the status is added to it in place. With AnyStatus the
    // path goes out without a "status" parameter.
    rc::RequestPath target = TeamPath(kDatasetsByStatus, teamId);
    // Any state: the list is not filtered.
    if (status != DatasetStatus::AnyStatus) {
        target.Query(L"status", DatasetStatusToString(status));
    }
    const auto data = GetTeamQuery(kDatasetsByStatus, target, err);
    if (!data) {
        return false;
    }
    datasets = ZelPayloadProcessor::CreateDatasetInfoListByJson(*data);
    return true;
}

bool SearchDatasetsByTeams(ErrorCode& err, const std::vector<std::wstring>& teamIds,
                           DatasetStatus status, std::vector<DatasetInfo>& datasets) {
    // With no teams there is nothing to search, so the call ends before any request, leaving `err`
    // and `datasets` as they were.
    if (teamIds.empty()) {
        return false;
    }
    // The search has no "any state": it then looks for drafts.
    const DatasetStatus searched =
        status == DatasetStatus::AnyStatus ? DatasetStatus::Draft : status;
    // The state travels in the query string and the teams in the body: ids "t1" and "t2" are sent
    // as ["t1","t2"]. AnyStatus has become Draft by this point, so a caller wanting every state
    // can't get it from this search.
    const auto data = SendTeamQuery(methods::POST, kSearchByTeams,
                                    rc::RequestPath(kSearchByTeams.pathTemplate)
                                        .Query(L"status", DatasetStatusToString(searched)),
                                    rc::JsonArray(teamIds, rc::JsonString), err);
    if (!data) {
        return false;
    }
    // The list is emptied once the service has accepted the search. Data that is not an array thus
    // gives false with an empty list, while a refused exchange gives false with the old list
    // intact.
    datasets.clear();
    if (!data->is_array()) {
        return false;
    }
    datasets = ZelPayloadProcessor::CreateDatasetInfoListByJson(*data);
    return true;
}

bool GetMyTeamIdsInProject(ErrorCode& err, const std::wstring& projectId,
                           std::vector<std::wstring>& teamIds) {
    // Without a user the path would name nobody's teams.
    const auto user = GetCurrentUserInfo();
    if (!user) {
        const std::wstring message = L"nobody is signed in";
        // Logged here because the refusal below is built without a log line of its own; it only
        // carries the error value and the message.
        ILogManager::Get()->Error(kMyTeamsLog + L" - " + message);
        return rc::RefuseArgument(err, {ErrorValue::FAILED, {}, message});
    }
    // The user id comes from the signed-in account and not from a parameter, so this can ask only
    // for the current user's teams.
    const auto path = rc::RequestPath(Endpoint::UserTeamsInProject)
                          .Fill(L"{userId}", user->getAccountId())
                          .Fill(L"{projectId}", projectId)
                          .Text();
    const auto response = rc::ServiceRequest(ServiceKey::Project, methods::GET, path).Send(err);
    const auto answer = rc::ReadAnswer(response, rc::Answer::WholeBody, kMyTeamsLog);
    if (!answer) {
        return false;
    }
    // Assigned from the reader's result, so earlier contents are replaced, not added to.
    teamIds = ZelPayloadProcessor::CreateTeamIdsByJson(answer.Payload());
    return true;
}

}  // namespace ZelWebService
}  // namespace zel
