#include "webservice/NetworkFolders.h"
#include "Bedrock/Utils.h"
#include "ErrorValue.h"
#include "ZelLogging/ILogManager.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/RequestCore.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {

using namespace core;

namespace {

using web::http::methods;

// Datasets by modelling id, asked with a JSON array of the one id.
const std::wstring kDatasetsByModelingId = L"/dataset/modelingid";
// One dataset record; its envelope carries the mark.
const std::wstring kDatasetV2 = L"/v2/dataSets/{dataSetId}";

// A GET whose 200 answer is read whole as JSON; false (with the status line) on another status.
bool GetJson(ErrorCode& err, const std::wstring& serviceKey, const std::wstring& path,
             const std::wstring& logName, web::json::value& body) {
    const auto response = ServiceRequest(serviceKey, methods::GET, path).Send(err);
    if (!CheckStatus(response, logName)) {
        return false;
    }
    body = ReadJson(response);
    return true;
}

// POST [modelingId] to the modelling-id lookup; the answer's "data" on status 200. A 200 answer
// without "data" throws the REST SDK's json_exception to the caller's frame, as does reading a
// "data" that is not an array.
bool PostModelingIdLookup(ErrorCode& err, const std::string& modelingId, int& status,
                          web::json::value& data) {
    const auto body = web::json::value::array({JsonString(utils::toWstring(modelingId))});
    const auto response =
        ServiceRequest(ServiceKey::Project, methods::POST, RequestPath(kDatasetsByModelingId))
            .Body(body)
            .Send(err);
    status = response.status_code();
    if (status != web::http::status_codes::OK) {
        return false;
    }
    data = ReadJson(response).at(ZSTR("data"));
    return true;
}

web::json::value DatasetCreationBody(const http::ZELHTTPPayloadDataSet& request) {
    JsonMembers members;
    if (!request.id.empty()) {
        members.emplace_back(L"id", JsonString(utils::toWstring(request.id)));
    }
    members.emplace_back(L"name", JsonString(request.name));
    const std::pair<const wchar_t*, const std::wstring*> optionalMembers[] = {
        {L"ownerId", &request.ownerId},
        {L"specialtyId", &request.specialtyId},
        {L"folderId", &request.folderId},
        {L"teamId", &request.teamId}};
    for (const auto& [name, value] : optionalMembers) {
        if (!value->empty()) {
            members.emplace_back(name, JsonString(*value));
        }
    }
    members.emplace_back(L"type", JsonString(request.type));
    return JsonObject(members);
}

void LogAuthorizationArgument(const wchar_t* argument) {
    ILogManager::Get()->Error(
        std::wstring(L"[ZELSDK]IsProjectConfigCanBeChangedByUser未正常执行：") + argument +
        L"为空");
}

}  // namespace

bool GetAllFoldersByProject(ErrorCode& err, const std::wstring& projectId,
                            std::vector<http::ZELHTTPPayloadFolder>& folders) {
    if (projectId.empty()) {
        AssignGenericError(err, ErrorValue::FAILED, L"invalid projectId");
        return false;
    }
    web::json::value body;
    if (!GetJson(err, ServiceKey::Project,
                 RequestPath(Endpoint::FoldersByProject).Query(L"projectId", projectId).Text(),
                 L"[ZELSDK]ZelWebService::GetAllFoldersByProject", body)) {
        return false;
    }
    ZelPayloadProcessor::CreatePayloadFoldersByJson(body, folders);
    return true;
}

bool GetRootFolderOfProject(ErrorCode& err, const std::wstring& projectId,
                            http::ZELHTTPPayloadFolder& folder) {
    if (projectId.empty()) {
        AssignGenericError(err, ErrorValue::INVALID_PARAMETER, L"invalid projectId");
        return false;
    }
    web::json::value body;
    if (!GetJson(err, ServiceKey::Project,
                 RequestPath(Endpoint::ProjectRootFolder).Fill(L"{projectId}", projectId).Text(),
                 L"[ZELSDK]ZelWebService::GetRootFolderOfProject", body)) {
        return false;
    }
    if (const auto* data = ZelPayloadProcessor::FindField(body, ZSTR("data"));
        data != nullptr && data->is_object()) {
        folder = ZelPayloadProcessor::CreatePayloadFolderByJson(*data);
    }
    return true;
}

bool GetSubFoldersOfParentFolder(ErrorCode& err, const std::wstring& parentFolderId, bool recursive,
                                 std::vector<http::ZELHTTPPayloadFolder>& folders) {
    if (parentFolderId.empty()) {
        AssignGenericError(err, ErrorValue::INVALID_PARAMETER, L"invalid parent folder id");
        return false;
    }
    const auto path = RequestPath(Endpoint::SubFolders)
                          .Fill(L"{folderId}", parentFolderId)
                          .Query(L"recursive", recursive ? L"true" : L"false")
                          .Text();
    web::json::value body;
    if (!GetJson(err, ServiceKey::Project, path,
                 L"[ZELSDK]ZelWebService::GetSubFoldersOfParentFolder", body)) {
        return false;
    }
    ZelPayloadProcessor::CreatePayloadFoldersByJson(body, folders);
    return true;
}

bool GetDataSetsByFolder(ErrorCode& err, const std::wstring& folderId,
                         std::vector<http::ZELHTTPPayloadDataSet>& datasets) {
    web::json::value body;
    if (!GetJson(err, ServiceKey::Project,
                 RequestPath(Endpoint::DatasetsByFolder).Query(L"folderId", folderId).Text(),
                 L"[ZELSDK]ZelWebService::GetDataSetsByFolder", body)) {
        return false;
    }
    ZelPayloadProcessor::CreatePayloadDataSetsByJson(body, datasets);
    return true;
}

bool GetDatasetsByStatus(ErrorCode& err, const std::wstring& projectId, const std::wstring& status,
                         std::vector<DatasetInfo>& datasets) {
    datasets.clear();
    const auto path = RequestPath(Endpoint::ProjectDatasetsByStatus)
                          .Fill(L"{projectId}", projectId)
                          .Query(L"status", status)
                          .Text();
    web::json::value body;
    if (!GetJson(err, ServiceKey::Project, path, L"[ZELSDK]ZelWebService::GetDatasetsByStatus",
                 body)) {
        return false;
    }
    ZelPayloadProcessor::CreateDatasetInfoByloadJson(body, datasets);
    return true;
}

bool GetDatasetInfo(ErrorCode& err, const std::string& datasetId, DatasetInfo& info) {
    const std::wstring logName = L"[ZELSDK]ZelWebService::GetDatasetInfo";
    web::json::value body;
    if (!GetJson(err, ServiceKey::Project,
                 RequestPath(kDatasetV2).Fill(L"{dataSetId}", datasetId).Text(), logName, body)) {
        return false;
    }
    const auto* data = ZelPayloadProcessor::FindField(body, ZSTR("data"));
    if (!HasSuccessMark(body) || data == nullptr) {
        LogFailureCode(logName, web::http::status_codes::OK);
        return false;
    }
    info = ZelPayloadProcessor::CreateDatasetInfosByJson(*data);
    return true;
}

bool GetDatasetInfoByModelingId(ErrorCode& err, const std::string& modelingId, DatasetInfo& info) {
    const std::wstring logName = L"ZelWebService::GetDatasetInfoByModelingId";
    int status = 0;
    web::json::value data;
    if (!PostModelingIdLookup(err, modelingId, status, data)) {
        LogFailureCode(logName, status);
        return false;
    }
    const auto& entries = data.as_array();
    if (entries.size() != 1) {
        LogFailureCode(logName, status);
        return false;
    }
    info = ZelPayloadProcessor::CreateDatasetInfosByJson(entries.at(0));
    return true;
}

bool CreateDataset(ErrorCode& err, const http::ZELHTTPPayloadDataSet& request,
                   http::ZELHTTPPayloadDataSet& created) {
    if (request.name.empty() || (request.folderId.empty() && request.teamId.empty())) {
        AssignGenericError(err, ErrorValue::FAILED, L"GenericError", L"Invalid name or teamId");
        return false;
    }
    const auto response =
        ServiceRequest(ServiceKey::Project, methods::POST, RequestPath(Endpoint::DatasetsV2))
            .Body(DatasetCreationBody(request))
            .Send(err);
    web::json::value data;
    if (!ExtractSuccData(response, data)) {
        return false;
    }
    created = ZelPayloadProcessor::CreatePayloadDataSetByJson(data);
    return true;
}

std::wstring getProjectIdByDataset(ErrorCode& err, const std::string& datasetId) {
    web::json::value body;
    if (!GetJson(err, ServiceKey::Project,
                 RequestPath(Endpoint::FolderHasDataset)
                     .Query(L"datasetId", utils::Utf8ToUnicode(datasetId))
                     .Text(),
                 L"ZelWebService::getProjectIdByDataset", body)) {
        return std::wstring();
    }
    return ZelPayloadProcessor::GetStringField(body, ZSTR("projectId"));
}

std::wstring getProjectIdByModelingId(ErrorCode& err, const std::string& modelingId) {
    int status = 0;
    web::json::value data;
    if (PostModelingIdLookup(err, modelingId, status, data)) {
        const auto& entries = data.as_array();
        const auto* projectId =
            entries.size() > 0 ? ZelPayloadProcessor::FindField(entries.at(0), ZSTR("projectId"))
                               : nullptr;
        if (projectId != nullptr && projectId->is_string()) {
            return fromStringT(projectId->as_string());
        }
    }
    LogFailureCode(L"ZelWebService::getProjectIdByModelingId", status);
    return std::wstring();
}

bool GetAuthorizationOfUserInProject(ErrorCode& err, web::json::value& permission,
                                     const std::wstring& projectId, const std::wstring& userId) {
    if (projectId.empty()) {
        LogAuthorizationArgument(L"projectId");
        return false;
    }
    if (userId.empty()) {
        LogAuthorizationArgument(L"userId");
        return false;
    }
    const auto path = RequestPath(Endpoint::UserPermissionInProject)
                          .Fill(L"{projectId}", projectId)
                          .Fill(L"{userId}", userId)
                          .Text();
    web::json::value body;
    if (!GetJson(err, ServiceKey::Authorization, path,
                 L"[ZELSDK]ZelWebService::GetAuthorizationOfUserInProject", body)) {
        return false;
    }
    // Any 200 counts as an answer; only a marked one replaces the permission document.
    if (const auto* data = ZelPayloadProcessor::FindField(body, ZSTR("data"));
        HasSuccessMark(body) && data != nullptr) {
        permission = *data;
    }
    return true;
}

}  // namespace ZelWebService
}  // namespace zel
