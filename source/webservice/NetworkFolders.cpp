/*
 * Runs the folder, dataset and permission operations of the web service as free functions that
 * keep no state between calls. Each builds a path or body, sends one request under a service key,
 * and has the response judged by an answer rule; several refuse empty arguments before anything is
 * sent. ZelPayloadProcessor then turns accepted JSON into the caller's structures. Two operations
 * share one modelling-id lookup, and the permission-type query is built on the authorization
 * query. Results come back through output parameters or a returned string, and a true result does
 * not in every case mean that the output was filled.
 */
#include "webservice/NetworkFolders.h"
#include "Bedrock/Utils.h"
#include "ErrorValue.h"
#include "ZelLogging/ILogManager.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/RequestCore.h"
#include "webservice/ServiceAnswer.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {

namespace rc = core;

namespace {

using web::http::methods;

// A GET under `serviceKey`.
web::http::http_response SendGet(ErrorCode& err, const std::wstring& serviceKey,
                                 const std::wstring& path) {
    return rc::ServiceRequest(serviceKey, methods::GET, path).Send(err);
}

// A marked answer's "data"; the status line for a 200 answer without them.
constexpr rc::AnswerRule kMarkedDataAnswer =
    rc::Answer::MarkedBody.HandingBack(rc::AnswerMember::Data)
        .LoggingOnRefusal(rc::RefusalLog::StatusLine);
// The same, nothing logged when a 200 answer lacks them.
constexpr rc::AnswerRule kQuietMarkedDataAnswer =
    rc::Answer::MarkedBody.HandingBack(rc::AnswerMember::Data);

// POST [modelingId] to the modelling-id lookup; the answer's "data" on status 200. A 200 answer
// without "data" throws the REST SDK's json_exception to the caller's frame, as does reading a
// "data" that is not an array.
bool PostModelingIdLookup(ErrorCode& err, const std::string& modelingId, int& status,
                          web::json::value& data) {
    const auto response = rc::ServiceRequest(ServiceKey::Project, methods::POST,
                                             rc::RequestPath(Endpoint::DatasetsByModelingId))
                              .Body(rc::JsonArray({rc::JsonString(utils::toWstring(modelingId))}))
                              .Send(err);
    // Read without a log name, because the two callers each log a failure under their own name.
    const auto answer = rc::ReadAnswer(response, rc::Answer::QuietWholeBody);
    // Set before the answer is judged, so that a caller can still log the status when this returns
    // false.
    status = answer.Status();
    if (!answer) {
        return false;
    }
    // Assigned to the caller's value because `answer` is local and ends with this function, while
    // the callers go on to hold references into the data.
    data = answer.Body().at(ZSTR("data"));
    return true;
}

// Name and type go into the body even when empty; the id and the four optional members are left
// out when empty, so the service never receives "" for them. A request with name "A", teamId "t1"
// and type "x" gives {"name":"A","teamId":"t1","type":"x"}.
web::json::value DatasetCreationBody(const http::ZELHTTPPayloadDataSet& request) {
    rc::JsonMembers members;
    // The id is a narrow string and needs converting, so it can't join the table of wide strings
    // below. Sending it also matters for retries: CarriesItsOwnId treats a creation request with
    // an id as repeatable.
    if (!request.id.empty()) {
        members.emplace_back(L"id", rc::JsonString(utils::toWstring(request.id)));
    }
    members.emplace_back(L"name", rc::JsonString(request.name));
    // The table holds pointers into `request` rather than copies, which is fine because `request`
    // outlives the loop. A further optional wide-string member needs only another row.
    const std::pair<const wchar_t*, const std::wstring*> optionalMembers[] = {
        {L"ownerId", &request.ownerId},
        {L"specialtyId", &request.specialtyId},
        {L"folderId", &request.folderId},
        {L"teamId", &request.teamId}};
    for (const auto& [name, value] : optionalMembers) {
        if (!value->empty()) {
            members.emplace_back(name, rc::JsonString(*value));
        }
    }
    members.emplace_back(L"type", rc::JsonString(request.type));
    return rc::JsonObject(members);
}

// The argument check of the authorization query: its line only, nothing assigned.
rc::ArgumentRefusal AuthorizationArgumentRefusal(const wchar_t* argument) {
    return {
        0, {}, {}, rc::EmptyArgumentLine(L"[ZELSDK]IsProjectConfigCanBeChangedByUser", argument)};
}

}  // namespace

// True means that the answer was accepted, not that folders were found. As an empty list leaves
// `folders` as it was, pass in an empty vector to be able to recognise "none".
bool GetAllFoldersByProject(ErrorCode& err, const std::wstring& projectId,
                            std::vector<http::ZELHTTPPayloadFolder>& folders) {
    if (projectId.empty()) {
        return rc::RefuseArgument(err, {ErrorValue::FAILED, {}, L"invalid projectId"});
    }
    const auto path =
        rc::RequestPath(Endpoint::FoldersByProject).Query(L"projectId", projectId).Text();
    const auto answer =
        rc::ReadAnswer(SendGet(err, ServiceKey::Project, path), rc::Answer::WholeBody,
                       L"[ZELSDK]ZelWebService::GetAllFoldersByProject");
    if (!answer) {
        return false;
    }
    ZelPayloadProcessor::CreatePayloadFoldersByJson(answer.Payload(), folders);
    return true;
}

bool GetRootFolderOfProject(ErrorCode& err, const std::wstring& projectId,
                            http::ZELHTTPPayloadFolder& folder) {
    if (projectId.empty()) {
        return rc::RefuseArgument(err, {ErrorValue::INVALID_PARAMETER, {}, L"invalid projectId"});
    }
    const auto path =
        rc::RequestPath(Endpoint::ProjectRootFolder).Fill(L"{projectId}", projectId).Text();
    const auto answer =
        rc::ReadAnswer(SendGet(err, ServiceKey::Project, path), rc::Answer::WholeBody,
                       L"[ZELSDK]ZelWebService::GetRootFolderOfProject");
    if (!answer) {
        return false;
    }
    // A "data" that is missing, null or not an object isn't a failure: the call still returns true
    // and `folder` keeps its earlier value, so the result alone doesn't prove that a root folder
    // was read.
    if (const auto* data = ZelPayloadProcessor::FindField(answer.Payload(), ZSTR("data"));
        data != nullptr && data->is_object()) {
        folder = ZelPayloadProcessor::CreatePayloadFolderByJson(*data);
    }
    return true;
}

bool GetSubFoldersOfParentFolder(ErrorCode& err, const std::wstring& parentFolderId, bool recursive,
                                 std::vector<http::ZELHTTPPayloadFolder>& folders) {
    if (parentFolderId.empty()) {
        return rc::RefuseArgument(err,
                                  {ErrorValue::INVALID_PARAMETER, {}, L"invalid parent folder id"});
    }
    // The placeholder is filled in first and the query follows: folder id "f1" with `recursive`
    // true gives "/folders/f1/subfolders?recursive=true".
    const auto path = rc::RequestPath(Endpoint::SubFolders)
                          .Fill(L"{folderId}", parentFolderId)
                          .Query(L"recursive", recursive ? L"true" : L"false")
                          .Text();
    const auto answer =
        rc::ReadAnswer(SendGet(err, ServiceKey::Project, path), rc::Answer::WholeBody,
                       L"[ZELSDK]ZelWebService::GetSubFoldersOfParentFolder");
    if (!answer) {
        return false;
    }
    ZelPayloadProcessor::CreatePayloadFoldersByJson(answer.Payload(), folders);
    return true;
}

// The folder id isn't checked here; an empty one goes into the query as it is, so a caller that
// wants it refused must test it first.
bool GetDataSetsByFolder(ErrorCode& err, const std::wstring& folderId,
                         std::vector<http::ZELHTTPPayloadDataSet>& datasets) {
    const auto path =
        rc::RequestPath(Endpoint::DatasetsByFolder).Query(L"folderId", folderId).Text();
    const auto answer =
        rc::ReadAnswer(SendGet(err, ServiceKey::Project, path), rc::Answer::WholeBody,
                       L"[ZELSDK]ZelWebService::GetDataSetsByFolder");
    if (!answer) {
        return false;
    }
    ZelPayloadProcessor::CreatePayloadDataSetsByJson(answer.Payload(), datasets);
    return true;
}

bool GetDatasetsByStatus(ErrorCode& err, const std::wstring& projectId, const std::wstring& status,
                         std::vector<DatasetInfo>& datasets) {
    // Cleared before the request, so a failed call leaves an empty list and not the entries of an
    // earlier one.
    datasets.clear();
    const auto path = rc::RequestPath(Endpoint::ProjectDatasetsByStatus)
                          .Fill(L"{projectId}", projectId)
                          .Query(L"status", status)
                          .Text();
    const auto answer =
        rc::ReadAnswer(SendGet(err, ServiceKey::Project, path), rc::Answer::WholeBody,
                       L"[ZELSDK]ZelWebService::GetDatasetsByStatus");
    if (!answer) {
        return false;
    }
    ZelPayloadProcessor::CreateDatasetInfoByloadJson(answer.Payload(), datasets);
    return true;
}

bool GetDatasetInfo(ErrorCode& err, const std::string& datasetId, DatasetInfo& info) {
    const auto path = rc::RequestPath(Endpoint::DatasetV2).Fill(L"{dataSetId}", datasetId).Text();
    // This rule makes the payload the "data" member itself, not the whole body, so it can go
    // straight to the processor below.
    const auto answer = rc::ReadAnswer(SendGet(err, ServiceKey::Project, path), kMarkedDataAnswer,
                                       L"[ZELSDK]ZelWebService::GetDatasetInfo");
    if (!answer) {
        return false;
    }
    info = ZelPayloadProcessor::CreateDatasetInfosByJson(answer.Payload());
    return true;
}

bool GetDatasetInfoByModelingId(ErrorCode& err, const std::string& modelingId, DatasetInfo& info) {
    const std::wstring logName = L"ZelWebService::GetDatasetInfoByModelingId";
    int status = 0;
    web::json::value data;
    if (!PostModelingIdLookup(err, modelingId, status, data)) {
        rc::LogFailureCode(logName, status);
        return false;
    }
    // `entries` refers into `data`, which therefore has to stay alive and unchanged until the
    // entry has been converted.
    const auto& entries = data.as_array();
    // No entry means an unknown id and several mean an ambiguous one; both are refused and `info`
    // stays untouched. The lookup itself succeeded by then, so the code logged here is 200.
    if (entries.size() != 1) {
        rc::LogFailureCode(logName, status);
        return false;
    }
    info = ZelPayloadProcessor::CreateDatasetInfosByJson(entries.at(0));
    return true;
}

bool CreateDataset(ErrorCode& err, const http::ZELHTTPPayloadDataSet& request,
                   http::ZELHTTPPayloadDataSet& created) {
    // A name is required, and either parent is enough: name "A" with an empty folderId and teamId
    // "t1" passes, while the same name with both ids empty is refused before anything is sent.
    if (request.name.empty() || (request.folderId.empty() && request.teamId.empty())) {
        return rc::RefuseArgument(err,
                                  {ErrorValue::FAILED, L"GenericError", L"Invalid name or teamId"});
    }
    // Without an id in the request, a repeat could create a second dataset. The retry rules in
    // NetworkIdempotency.h therefore list this operation and allow a resend only if the request
    // can't have reached the service, unless the request carries its own id.
    const auto response = rc::ServiceRequest(ServiceKey::Project, methods::POST,
                                             rc::RequestPath(Endpoint::DatasetsV2))
                              .Body(DatasetCreationBody(request))
                              .Send(err);
    const auto answer = rc::ReadAnswer(response, rc::Answer::Envelope);
    if (!answer) {
        return false;
    }
    created = ZelPayloadProcessor::CreatePayloadDataSetByJson(answer.Payload());
    return true;
}

std::wstring getProjectIdByDataset(ErrorCode& err, const std::string& datasetId) {
    const auto path = rc::RequestPath(Endpoint::FolderHasDataset)
                          .Query(L"datasetId", utils::Utf8ToUnicode(datasetId))
                          .Text();
    const auto answer =
        rc::ReadAnswer(SendGet(err, ServiceKey::Project, path), rc::Answer::WholeBody,
                       L"ZelWebService::getProjectIdByDataset");
    if (!answer) {
        return std::wstring();
    }
    return ZelPayloadProcessor::GetStringField(answer.Payload(), ZSTR("projectId"));
}

// Takes the first entry and doesn't insist on exactly one, unlike GetDatasetInfoByModelingId:
// entries with "p1" and "p2" give "p1".
std::wstring getProjectIdByModelingId(ErrorCode& err, const std::string& modelingId) {
    int status = 0;
    web::json::value data;
    if (PostModelingIdLookup(err, modelingId, status, data)) {
        const auto& entries = data.as_array();
        // The size test comes first because at(0) on an empty array would throw; null then stands
        // for both "no entry" and "no such field".
        const auto* projectId =
            entries.size() > 0 ? ZelPayloadProcessor::FindField(entries.at(0), ZSTR("projectId"))
                               : nullptr;
        if (projectId != nullptr && projectId->is_string()) {
            return fromStringT(projectId->as_string());
        }
    }
    // Reached by a failed lookup as well as by an empty array or a "projectId" that is missing or
    // not a string. In the latter cases the lookup had succeeded, so the logged code is 200.
    rc::LogFailureCode(L"ZelWebService::getProjectIdByModelingId", status);
    return std::wstring();
}

// The result tells whether an answer was read, not whether `permission` was written. Callers
// should start with a value they can recognise afterwards, as GetPermissionTypesOfUserInProject
// does with null.
bool GetAuthorizationOfUserInProject(ErrorCode& err, web::json::value& permission,
                                     const std::wstring& projectId, const std::wstring& userId) {
    // Checked one after the other, so when both ids are empty only projectId is reported.
    if (projectId.empty()) {
        return rc::RefuseArgument(err, AuthorizationArgumentRefusal(L"projectId"));
    }
    if (userId.empty()) {
        return rc::RefuseArgument(err, AuthorizationArgumentRefusal(L"userId"));
    }
    const auto path = rc::RequestPath(Endpoint::UserPermissionInProject)
                          .Fill(L"{projectId}", projectId)
                          .Fill(L"{userId}", userId)
                          .Text();
    const auto answer =
        rc::ReadAnswer(SendGet(err, ServiceKey::Authorization, path), kQuietMarkedDataAnswer,
                       L"[ZELSDK]ZelWebService::GetAuthorizationOfUserInProject");
    if (!answer.Read()) {
        return false;
    }
    // Any 200 counts as an answer; only a marked one replaces the permission document.
    if (answer) {
        permission = answer.Payload();
    }
    return true;
}

bool GetPermissionTypesOfUserInProject(ErrorCode& err, const std::wstring& projectId,
                                       const std::wstring& userId,
                                       std::map<std::wstring, int>& types) {
    // Starts as null so that a true result without a marked answer can be told apart: `data` is
    // then still null, fails the array test below, and the call returns false with `types`
    // untouched.
    auto data = web::json::value::null();
    if (!GetAuthorizationOfUserInProject(err, data, projectId, userId) || !data.is_array()) {
        return false;
    }
    ZelPayloadProcessor::CreatePermissionTypesByJson(data, types);
    return true;
}

}  // namespace ZelWebService
}  // namespace zel
