// The teams and datasets of a project.

#include <iterator>
#include <string>
#include <vector>

#include "ZELHTTPPayloadFolder.h"
#include "datamodel/EnumTexts.h"
#include "project/Project.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkFolders.h"
#include "webservice/NetworkSpecialties.h"

namespace zel {

namespace {

// Moves the found elements onto the end of the target and keeps what the target already held, with
// no check for duplicates: two entries in the target and three found give five. The source is left
// with moved-from elements, so pass a local list that is not read again.
template <typename T>
void AppendTo(std::vector<T>& target, std::vector<T>&& found) {
    target.insert(target.end(), std::make_move_iterator(found.begin()),
                  std::make_move_iterator(found.end()));
}

// The record of a created dataset: a work unit, as the answer names it.
DatasetInfo CreatedDataset(const http::ZELHTTPPayloadDataSet& answer) {
    DatasetInfo info;
    info.id = answer.id;
    info.name = answer.name;
    // Fixed here and not taken from the answer, whose own type is not looked at. It goes with the
    // "workunit" text of the request below, so a dataset of another type must not be recorded
    // through this helper.
    info.type = 2;
    info.description = answer.description;
    info.teamId = answer.teamId;
    info.projectId = answer.projectId;
    return info;
}

// Creates a work-unit dataset in a team; an empty `datasetId` lets the service choose the id.
DatasetInfo CreateWorkUnitDataset(const std::string& datasetId, const std::wstring& name,
                                  const std::wstring& teamId, const std::wstring& specialtyId,
                                  const std::wstring& ownerId, ErrorCode& err) {
    // The request and the answer share one payload type but stay two objects, so what the caller
    // gets back is what the service answered and not an echo of what was sent.
    http::ZELHTTPPayloadDataSet request;
    request.id = datasetId;
    request.name = name;
    request.teamId = teamId;
    request.type = L"workunit";
    request.specialtyId = specialtyId;
    request.ownerId = ownerId;
    http::ZELHTTPPayloadDataSet answer;
    if (!http::SendNormalRequestWithRetry(&ZelWebService::CreateDataset, false, err, request,
                                          answer)) {
        ILogManager::Get()->Error(L"[ZELSDK]fail to create dataset!");
        // Failure comes back as a default-made record, not as a null or a flag, so the caller has
        // to look at the record or at the error to tell.
        return DatasetInfo();
    }
    return CreatedDataset(answer);
}

}  // namespace

bool Project::GetTeams(std::vector<CollaborationTeamInfo>& teams, ErrorCode& err) {
    return ApiImplementationGuard(ZEL_API_SITE("zel::Project::GetTeams"), err, false, [&] {
        // Collected in a local list first, so a failed request leaves the caller's teams as they
        // were. On success the new teams are appended, and calling twice with the same list
        // therefore adds them twice.
        std::vector<CollaborationTeamInfo> found;
        if (!http::SendNormalRequestWithRetry(&ZelWebService::GetTeamsInProject, false, err, m_id,
                                              found)) {
            return false;
        }
        AppendTo(teams, std::move(found));
        return true;
    });
}

bool Project::GetDatasetBySatatus(DatasetStatus status, std::vector<DatasetInfo>& datasets,
                                  ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::Project::GetDatasetBySatatus"), err, false, [&] {
            const std::wstring statusText = DatasetStatusToString(status);
            // A status without a service text ends here, before a request is sent. Nothing is
            // written to the error on this path.
            if (statusText.empty()) {
                return false;
            }
            std::vector<DatasetInfo> found;
            if (!http::SendNormalRequestWithRetry(&ZelWebService::GetDatasetsByStatus, false, err,
                                                  m_id, statusText, found)) {
                return false;
            }
            // Appended like the teams above: results of several statuses can be gathered in one
            // list by repeated calls.
            AppendTo(datasets, std::move(found));
            return true;
        });
}

DatasetInfo Project::CreateDataset(const std::wstring& name, const std::wstring& teamId,
                                   const std::wstring& specialtyId, const std::wstring& ownerId,
                                   ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::Project::CreateDataset"), err, DatasetInfo(), [&] {
            return CreateWorkUnitDataset(std::string(), name, teamId, specialtyId, ownerId, err);
        });
}

DatasetInfo Project::CreateDataset(const std::wstring& name, const std::wstring& teamId,
                                   const std::wstring& specialtyId, const std::wstring& ownerId) {
    // This error object is dropped on return, so callers of this overload can recognise a failure
    // just by the default-made record.
    ErrorCode err;
    return CreateDataset(name, teamId, specialtyId, ownerId, err);
}

DatasetInfo Project::CreateDatasetById(const std::string& datasetId, const std::wstring& name,
                                       const std::wstring& teamId, const std::wstring& specialtyId,
                                       const std::wstring& ownerId, ErrorCode& err) {
    // Differs from CreateDataset in the id alone: the caller's id travels in the request, while
    // the returned record still carries the id of the answer.
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::Project::CreateDatasetById"), err, DatasetInfo(),
        [&] { return CreateWorkUnitDataset(datasetId, name, teamId, specialtyId, ownerId, err); });
}

DatasetInfo Project::CreateDatasetById(const std::string& datasetId, const std::wstring& name,
                                       const std::wstring& teamId, const std::wstring& specialtyId,
                                       const std::wstring& ownerId) {
    ErrorCode err;
    return CreateDatasetById(datasetId, name, teamId, specialtyId, ownerId, err);
}

}  // namespace zel
