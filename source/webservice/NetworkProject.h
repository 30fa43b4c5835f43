#pragma once

// The web service layer: one free function of ZelWebService per call of the remote service.
//
// Every synchronous operation is a few lines over the request core below:
//   argument check         RefuseArgument(err, {value, name, message, line}) (ServiceAnswer.h)
//   base URL, client       ServiceRequest(key, method, path) [.Timeout(..) / .CachedTimeout()]
//   path                   RequestPath(template).Fill(..).Segment(..).Query(..).Text()
//   body                   ServiceRequest::Body(JsonObject({...}) / JsonArray(..)) or ::TextBody
//   request, send          ServiceRequest::Send(err)
//   status test            CheckStatus(response, L"[ZELSDK]ZelWebService::Op")
//   answer, envelope       ReadAnswer(response, rule, logName) with the operation's AnswerRule
//                          (ServiceAnswer.h): status, content type, mark, member, failure lines
//   reading                a ZelPayloadProcessor reader
// Operations follow the section of their family below; each family's definitions live in
// Network<Family>.cpp, the core's in NetworkProject.cpp.

#include <cpprest/http_client.h>
#include <cpprest/json.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Bedrock/Callback.h"
#include "Bedrock/ErrorCode.h"
#include "Category.h"
#include "CollaborationTeamInfo.h"
#include "Component.h"
#include "ComponentInfo.h"
#include "ConfigType.h"
#include "Cutline.h"
#include "DatasetInfo.h"
#include "DatasetMetaKey.h"
#include "IIssue.h"
#include "SearchCriteria.h"
#include "TemplateInfo.h"
#include "ZELHTTPPayloadArchive.h"
#include "ZELHTTPPayloadBuildingItem.h"
#include "ZELHTTPPayloadFolder.h"
#include "ZELHTTPPayloadMessage.h"
#include "ZELHTTPPayloadModule.h"
#include "ZELHTTPPayloadProject.h"
#include "ZELHTTPPayloadShare.h"
#include "ZELHTTPPayloadSpecialty.h"
#include "ZELHTTPPayloadTemplate.h"
#include "ZELHTTPPayloadVersionMVD.h"
#include "ZELHTTPPermissionInfo.h"
#include "ZelNetwork/ZelWebService.h"
#include "ZelSDKExport.h"
#include "ZelWebServiceFiles.h"

namespace zel {
namespace ZelWebService {

// ===== Request core =========================================================================

// Argument check: assign a check's error to `err` (FAILED, INVALID_PARAMETER, ... per operation).
ZELSDK_API void AssignGenericError(ErrorCode& err, int64_t value, const std::wstring& message);
ZELSDK_API void AssignGenericError(ErrorCode& err, int64_t value, const std::wstring& name,
                                   const std::wstring& message);
ZELSDK_API void AssignHttpError(ErrorCode& err, int64_t value, const std::wstring& name,
                                const std::wstring& message, int code, int subCode);

// Base URL: the base URL configured for a service key.
ZELSDK_API std::wstring GetServiceBaseUrl(const std::wstring& serviceKey);

// Timeout: the configured HTTP timeout, read from the configuration on the first call only.
ZELSDK_API std::chrono::seconds GetHttpTimeout();
// A client configuration whose timeout is `timeout`, held in microseconds.
ZELSDK_API web::http::client::http_client_config ClientConfigWithTimeout(
    std::chrono::seconds timeout);

// Path: a path-and-query relative to the base URL. Values placed into the path are
// percent-encoded as one path segment, query values as query values (UTF-8), so an identifier
// can never change which endpoint is hit; ordinary identifiers (letters, digits, "-", ".", "_",
// "~") go out unchanged.
class ZELSDK_API RequestPath {
public:
    // A path template such as "/datasets/{datasetId}/versions" or a plain path.
    explicit RequestPath(std::wstring pathTemplate);

    // Replaces the placeholder (braces included) by the encoded value.
    RequestPath& Fill(const std::wstring& placeholder, const std::wstring& value);
    RequestPath& Fill(const std::wstring& placeholder, const std::string& utf8Value);
    // Appends "/" and the encoded value; `name` names the value should it be empty.
    RequestPath& Segment(const std::wstring& name, const std::wstring& value);
    // Appends a constant piece of path as it is (never outside input).
    RequestPath& Literal(const std::wstring& text);
    // Adds a query member, in call order. Integers are written in decimal, a bool as 1 or 0.
    RequestPath& Query(const std::wstring& name, const std::wstring& value);
    RequestPath& Query(const std::wstring& name, const std::string& utf8Value);
    template <typename Integer, typename = std::enable_if_t<std::is_integral_v<Integer>>>
    RequestPath& Query(const std::wstring& name, Integer value) {
        return AddQuery(name, IntegerText(value));
    }

    // The path and query text.
    std::wstring Text() const;
    // The name of the first placeholder filled with an empty value ("datasetId" for
    // "{datasetId}"), or of the first empty segment appended; none when every one holds a value.
    const std::optional<std::wstring>& EmptyId() const { return m_emptyId; }

private:
    template <typename Integer>
    static std::string IntegerText(Integer value) {
        if constexpr (std::is_same_v<Integer, bool>) {
            return value ? "1" : "0";
        } else {
            return std::to_string(value);
        }
    }
    RequestPath& AddQuery(const std::wstring& name, std::string utf8Value);
    void NoteIfEmpty(const std::wstring& name, bool empty);

    std::wstring m_path;
    std::optional<std::wstring> m_emptyId;
    std::vector<std::pair<std::string, std::string>> m_query;  // UTF-8, not yet encoded
};

// The encodings RequestPath applies, for the few paths built otherwise.
ZELSDK_API std::wstring EncodePathSegment(const std::wstring& value);
ZELSDK_API std::wstring EncodeQueryValue(const std::wstring& value);

// Body: JSON bodies. Objects hold their members sorted by name, as the REST SDK sends them.
using JsonMembers = std::vector<std::pair<std::wstring, web::json::value>>;
ZELSDK_API web::json::value JsonObject(const JsonMembers& members);
ZELSDK_API web::json::value JsonString(const std::wstring& text);

// Request: one request to a service, sent on the caller's thread.
class ZELSDK_API ServiceRequest {
public:
    // A request under the base URL of `serviceKey`.
    ServiceRequest(const std::wstring& serviceKey, web::http::method method,
                   std::wstring pathAndQuery);
    // The same for a built path. A request that changes data (any method but GET) whose path has
    // an id filled empty is never sent: the empty segment would address the collection or another
    // resource.
    ServiceRequest(const std::wstring& serviceKey, web::http::method method,
                   const RequestPath& path);
    // A request under a full URL handed to the operation (signed storage URLs).
    static ServiceRequest ToBaseUrl(std::wstring baseUrl, web::http::method method,
                                    std::wstring pathAndQuery);

    ServiceRequest& Body(web::json::value body);
    ServiceRequest& TextBody(std::wstring text);
    ServiceRequest& Header(const std::wstring& name, const std::wstring& value);
    // A client made with a configuration holding this timeout instead of the default client.
    ServiceRequest& Timeout(std::chrono::seconds timeout);
    // Timeout(GetHttpTimeout()).
    ServiceRequest& CachedTimeout();

    // Creates the client and the request and executes it. A transport failure or an error
    // status leaves the network library's HttpError in `err`; the status can always be read.
    // A refused empty id leaves FAILED with the GenericError "<id> is empty" and gives status 0,
    // nothing sent.
    web::http::http_response Send(ErrorCode& err) const;

private:
    struct UrlTag {};
    ServiceRequest(UrlTag, std::wstring baseUrl, web::http::method method,
                   std::wstring pathAndQuery);

    std::wstring m_baseUrl;
    web::http::method m_method;
    std::wstring m_path;
    web::json::value m_body;
    std::optional<std::wstring> m_textBody;
    std::vector<std::pair<std::wstring, std::wstring>> m_headers;
    std::optional<std::chrono::seconds> m_timeout;
    std::optional<std::wstring> m_emptyId;
};

// Status test: true when the status is 200; otherwise logs at error level `logName` + " - code:" +
// status ("[ZELSDK]ZelWebService::GetAllProjects - code:404") and gives false.
ZELSDK_API bool CheckStatus(const web::http::http_response& response, const std::wstring& logName);
// The failure line of the status test alone.
ZELSDK_API void LogFailureCode(const std::wstring& logName, int status);

// Answer (a): the body as JSON (null when empty). The content-type test of the REST SDK stays on
// in ReadJson, so a non-JSON answer throws its http_exception.
ZELSDK_API web::json::value ReadJson(const web::http::http_response& response);
ZELSDK_API web::json::value ReadJsonAnyContentType(const web::http::http_response& response);
// Answer (b) is the network library's HasSuccessMark(body, mark), (c) its
// ExtractSuccData(response, data); ServiceAnswer.h reads an answer by the operation's rule.

// ===== Projects (NetworkProjects.cpp) =======================================================

// GET "/v2/projects/{id}"; the payload read into `project` only on success.
ZELSDK_API bool GetProject(ErrorCode& err, const std::wstring& projectId,
                           http::ZELHTTPPayloadProject& project);
// GET "/projects?scenario=" ("DEFAULT", "ARCHIVE", "OWNER"); `projects` replaced only by a
// non-empty array.
ZELSDK_API bool GetAllProjects(ErrorCode& err, std::vector<http::ZELHTTPPayloadProject>& projects,
                               const std::string& scenario);
// GET "/projects/status?status=" ("Ongoing", "Suspended", "Completed").
ZELSDK_API bool GetProjectByStatus(ErrorCode& err, const std::wstring& status,
                                   std::vector<http::ZELHTTPPayloadProject>& projects);
// GET "/v2/sampleProjects".
ZELSDK_API bool GetSampleProjects(ErrorCode& err,
                                  std::vector<http::ZELHTTPPayloadProject>& projects);
// POST "/v3/projects" with the name, status text, template id, description and, when set, id.
ZELSDK_API bool CreateProject(ErrorCode& err, const http::ZELHTTPPayloadProject& input,
                              http::ZELHTTPPayloadProject& created);
// DELETE "/v2/projects/{id}"; true only for status 200.
ZELSDK_API bool DeleteProject(ErrorCode& err, const std::wstring& projectId);
// GET "/resource/limit"; the reader's result.
ZELSDK_API bool GetResourceLimit(ErrorCode& err, http::ZELHTTPPayloadResourceLimit& limit);

// ===== Transfer authority and byte transfers (NetworkTransfer.cpp, NetworkByteTransfer.cpp) ===
// Asynchronous: each returns true once its request is scheduled and reports the answer to the
// handler held in the context, with the operation name of TransferOperationName; a step that
// fails clears the context's propagation flag. The continuations write an error value of their
// own, never `err`: `err` receives only what is found before the call returns.

// POST "/datasets/{datasetId}/blockFiles/readSAS" with the seeds as a JSON array; the whole
// answer to the text overload. An empty seed list or dataset id is refused at once (FAILED, the
// handler told with 400).
ZELSDK_API bool AcquireBatchDownloadAuthorityAsync(ErrorCode& err, const std::string& datasetId,
                                                   const std::vector<std::string>& seeds,
                                                   std::shared_ptr<ZelCallbackContext> context);
// POST "/file/read" with the caller's body; the whole answer to the byte overload.
ZELSDK_API bool AcquireDownloadAuthorityAsync(ErrorCode& err, const std::wstring& body,
                                              std::shared_ptr<ZelCallbackContext> context);
// POST "/file/doc/{fileId}/download/url?version="; the answer's "data" object to the byte
// overload.
ZELSDK_API bool AcquireDownloadAuthorityAsync(ErrorCode& err, const std::wstring& fileId,
                                              int version,
                                              std::shared_ptr<ZelCallbackContext> context);
// POST "/{spaceType}/{spaceTypeParameter}/types/{resourceType}/files/sign_download_url" under
// "module" with the caller's body; the whole answer to the byte overload.
ZELSDK_API bool AcquireDownloadAuthorityAsyncForModuleFile(
    ErrorCode& err, const std::wstring& body, const std::wstring& resourceType,
    const std::wstring& spaceType, const std::wstring& spaceTypeParameter,
    std::shared_ptr<ZelCallbackContext> context);
// GET "/file/doc/upload/url/with/filename?fileName=&filepath=&targetFolderId="; the answer's
// "data" object to the text overload.
ZELSDK_API bool AcquireUploadAuthorityAsync(ErrorCode& err, const std::wstring& fileName,
                                            const std::wstring& filepath,
                                            const std::wstring& targetFolderId,
                                            std::shared_ptr<ZelCallbackContext> context);
// PUT "/file/new?fileName=&filepath="; the whole answer to the text overload.
ZELSDK_API bool AcquireUploadAuthorityAsync(ErrorCode& err, const std::wstring& fileName,
                                            const std::wstring& filepath,
                                            std::shared_ptr<ZelCallbackContext> context);
// POST "/{spaceType}/{spaceTypeParameter}/types/{resourceType}/files/sign_upload_url" under
// "module" with [{"access_ctl": "private_ctl", "fileName", "md5"}]; the answer's "data" array to
// the text overload.
ZELSDK_API bool SignModuleUploadUrl(ErrorCode& err, const std::wstring& spaceType,
                                    const std::wstring& spaceTypeParameter,
                                    const std::wstring& resourceType, const std::wstring& fileName,
                                    const std::wstring& md5,
                                    std::shared_ptr<ZelCallbackContext> context);

// Byte transfers to a signed URL, with a request of their own: none of the service's headers
// or credentials go to the storage host. The storage host's client is pooled by scheme, host and
// port, so successive transfers reuse its connections; redirects are not followed.
//
// GET into memory; the body to the byte overload (the text overload for a handler that is no
// IZelFileCallback). A body that starts with the gzip magic is a failed step with 500.
ZELSDK_API bool GetFileAsync(ErrorCode& err, const std::wstring& url,
                             std::shared_ptr<ZelCallbackContext> context);
// GET streamed into a temporary file, then moved to `destination` (also across file systems);
// the temporary file never stays behind. Text overload, empty text.
ZELSDK_API bool GetFileByStreamModeAsync(ErrorCode& err, const std::wstring& url,
                                         const std::wstring& destination,
                                         std::shared_ptr<ZelCallbackContext> context);
// PUT of `data`, gzip-compressed when asked; false (the handler told with 5555) when the
// compression fails. Blanks of the URL go out as "%20".
ZELSDK_API bool PutFileAsync(ErrorCode& err, const std::string& url, const std::string& data,
                             std::shared_ptr<ZelCallbackContext> context, bool compress);
// The same for bytes the caller shares: a plain upload reads them in place, without a copy, and
// holds them until the exchange is over. Missing bytes are a failed set-up.
ZELSDK_API bool PutFileAsync(ErrorCode& err, const std::string& url,
                             std::shared_ptr<const std::string> data,
                             std::shared_ptr<ZelCallbackContext> context, bool compress);
// Synchronous GET of `url` written to `localPath` (a new temporary file when empty); true when
// the answer was 200 and the file written. An empty URL is INVALID_PARAMETER.
ZELSDK_API bool DownloadFileFromUrl(ErrorCode& err, const std::wstring& url,
                                    const std::wstring& localPath);

// The gzip output buffer for `inputSize` bytes: zlib's bound for the input plus the gzip
// header and trailer, at least 100 bytes; 0 when that does not fit in memory at all.
ZELSDK_API size_t GzipBufferSize(uint64_t inputSize);

// ===== Folders and datasets (NetworkFolders.cpp) ============================================

// GET "/folder/byproject?projectId="; `folders` replaced only by a non-empty array.
ZELSDK_API bool GetAllFoldersByProject(ErrorCode& err, const std::wstring& projectId,
                                       std::vector<http::ZELHTTPPayloadFolder>& folders);
// GET "/projects/{projectId}/rootfolder"; `folder` assigned only when the answer has "data".
ZELSDK_API bool GetRootFolderOfProject(ErrorCode& err, const std::wstring& projectId,
                                       http::ZELHTTPPayloadFolder& folder);
// GET "/folders/{folderId}/subfolders?recursive=true|false".
ZELSDK_API bool GetSubFoldersOfParentFolder(ErrorCode& err, const std::wstring& parentFolderId,
                                            bool recursive,
                                            std::vector<http::ZELHTTPPayloadFolder>& folders);
// GET "/dataset/byfolder?folderId="; `datasets` replaced only by a non-empty array.
ZELSDK_API bool GetDataSetsByFolder(ErrorCode& err, const std::wstring& folderId,
                                    std::vector<http::ZELHTTPPayloadDataSet>& datasets);
// GET "/projects/{projectId}/dataSets/byStatus?status="; `datasets` cleared first.
ZELSDK_API bool GetDatasetsByStatus(ErrorCode& err, const std::wstring& projectId,
                                    const std::wstring& status, std::vector<DatasetInfo>& datasets);
// GET "/v2/dataSets/{dataSetId}"; needs the mark 10000 and "data".
ZELSDK_API bool GetDatasetInfo(ErrorCode& err, const std::string& datasetId, DatasetInfo& info);
// POST "/dataset/modelingid" with [modelingId]; needs a "data" array of exactly one element.
ZELSDK_API bool GetDatasetInfoByModelingId(ErrorCode& err, const std::string& modelingId,
                                           DatasetInfo& info);
// POST "/v2/dataSets"; the request needs a name and a folder id or a team id.
ZELSDK_API bool CreateDataset(ErrorCode& err, const http::ZELHTTPPayloadDataSet& request,
                              http::ZELHTTPPayloadDataSet& created);
// GET "/folder/hasdataset?datasetId="; the answer's top-level "projectId", empty on failure.
ZELSDK_API std::wstring getProjectIdByDataset(ErrorCode& err, const std::string& datasetId);
// POST "/dataset/modelingid" with [modelingId]; the first element's "projectId", empty on
// failure.
ZELSDK_API std::wstring getProjectIdByModelingId(ErrorCode& err, const std::string& modelingId);
// GET "/projects/{projectId}/users/{userId}/permission" under "authorization"; true on any 200,
// `permission` assigned only when the answer carries the mark 10000 and "data".
ZELSDK_API bool GetAuthorizationOfUserInProject(ErrorCode& err, web::json::value& permission,
                                                const std::wstring& projectId,
                                                const std::wstring& userId);

// ===== Dataset versions and meta entries (NetworkVersions.cpp) ===============================

// POST "/datasets/{datasetId}/versions/{versionNum}/create"; true on 200 with the mark 10000.
ZELSDK_API bool CreateVersionWithMetaInfo(ErrorCode& err, const std::string& datasetId,
                                          int versionNum, bool publish,
                                          const std::wstring& description,
                                          const std::wstring& metaInfo);
// PUT "/dataset/{dsId}/version?sourceFile="; `result` assigned only on 200.
ZELSDK_API bool CreateVersion(ErrorCode& err, const http::ZELHTTPPayloadVersionMVD& request,
                              http::ZELHTTPPayloadVersionMVD& result);
// PUT "/dataset/{dsId}/doc/version?sourceFile=" with {"length", "version"}.
ZELSDK_API bool CreateVersionByWisp(ErrorCode& err, const std::string& datasetId,
                                    const std::string& sourceFile, int version, int length,
                                    http::ZELHTTPPayloadVersionMVD& result);
// GET "/version/{versionId}/meta?key="; the whole answer text, empty on failure. Runs in the
// API frame of its own.
ZELSDK_API std::wstring GetDatasetMeta(ErrorCode& err, DatasetMetaKey key,
                                       const std::wstring& versionId);
// POST "/version/{versionId}/meta" with {<key text>: value}. Runs in the API frame of its own.
ZELSDK_API bool UpsertDatasetMeta(ErrorCode& err, DatasetMetaKey key, const std::wstring& value,
                                  const std::wstring& versionId);
// POST "/v2/versions/byids?mvd=" with the version ids; the entries are appended to `result`
// only when the whole answer was read.
ZELSDK_API bool GetDatasetVersionAccordingMVD(ErrorCode& err, const std::string& mvd,
                                              const std::vector<int>& versionIds,
                                              std::vector<http::ZELHTTPDatasetBaseInfo>& result);
// GET "/v2/datasets/{dsId}/version/{dsVersion}?onlySuccess=&mvd="; "latest" for a negative
// version, mvd "base" when empty.
ZELSDK_API bool GetDatasetVersionByMvd(ErrorCode& err, http::ZELHTTPPayloadVersionMVD& result,
                                       const std::string& datasetId, int version,
                                       const std::string& mvd);
// The text of a meta key; empty for a value outside the enumeration.
ZELSDK_API std::wstring DatasetMetaKeyToString(DatasetMetaKey key);

// ===== Dataset permissions (NetworkPermissions.cpp) ==========================================
// `response` is written only on failure; `token`, `monitor` and `info` only on success. Edit
// tokens never reach a log line or an error text.

// POST "/v3/dataset/{dataSetId}/xmonitor/apply?token=&ack=1".
ZELSDK_API bool ApplyForWriteDataset(ErrorCode& err, const std::string& dataSetId,
                                     std::string& token, int& monitor,
                                     http::ZELHTTPAcquireDataSetUploadIdResponse& response);
// POST "/dataset/{dsId}/smonitor/apply?ack=1".
ZELSDK_API bool ApplyForReadDataset(ErrorCode& err, const std::string& dsId, std::string& token,
                                    http::ZELHTTPAcquireDataSetUploadIdResponse& response);
// PUT "/dataset/{dataSetId}/monitor/ack?token="; true on any 200.
ZELSDK_API bool ObtainPermissionTokenAck(ErrorCode& err, std::string dataSetId, std::string token,
                                         http::ZELHTTPAcquireDataSetUploadIdResponse& response);
// POST "/dataset/xmonitor/list" with [datasetId]; needs exactly one entry in the answer.
ZELSDK_API bool GetDatasetEditToken(ErrorCode& err, const std::wstring& datasetId,
                                    http::ZELHTTPPermissionInfo& info);
// PUT "/dataset/monitor/{token}/release?force=false"; true on 200 with the mark 10000.
ZELSDK_API bool ReleaseDatasetPermissionMonitor(
    ErrorCode& err, const std::string& token,
    http::ZELHTTPAcquireDataSetUploadIdResponse& response);
// PUT "/dataset/monitor/{token}/release?force=true"; a 200 answer without the mark assigns
// HTTP_ERROR with an HttpError describing the answer.
ZELSDK_API bool ReleaseDatasetPermissionMonitorForce(ErrorCode& err, const std::wstring& token);

// ===== Publishing, file relations and file deletion (NetworkPublish.cpp) =====================
// DeleteFileByFileId, exported to hosts, is declared in ZelWebServiceFiles.h.

// POST "/datasets/{dsId}/{version}/markPublish" with {"description"}; the answer's boolean
// "data".
ZELSDK_API bool MarkPublish(ErrorCode& err, const std::string& dsId, int version,
                            const std::wstring& description);
// POST "/v1/upload" under "vxproxy" with {"dataSetId", "versionId", "toType"}.
ZELSDK_API bool TriggerVistexTranslateWorkerByUploadJob(ErrorCode& err, const std::string& dsId,
                                                        int dsVersion, const std::wstring& toType);
// POST "/dataset/dwg/binding" with the dataset and file versions.
ZELSDK_API bool CreateFileDatasetRelationship(ErrorCode& err, const std::string& datasetId,
                                              int datasetVersion, const std::string& dwgId,
                                              int dwgVersion);
// GET "/dwg/{dwgId}/version/{dwgVersion}/bind-info"; the datasets are appended to `result` only
// when the whole answer was read.
ZELSDK_API bool QueryFileRelatedDatasets(ErrorCode& err, const std::string& dwgId, int dwgVersion,
                                         std::vector<http::ZELHTTPRelatedDatasetInfo>& result);

// ===== Specialties, teams and fonts (NetworkSpecialties.cpp) =================================

// GET "/projects/{projectId}/specialties"; with the mark 10000 the list is replaced by the
// answer's "data". An empty project id gives false with nothing assigned.
ZELSDK_API bool GetSpecialtiesInProject(ErrorCode& err, const std::wstring& projectId,
                                        std::vector<http::ZELHTTPPayloadSpecialty>& specialties);
// GET "specialties/{id}"; `specialty` read from "data" when the answer has it.
ZELSDK_API bool GetSpecialty(ErrorCode& err, const std::wstring& specialtyId,
                             http::ZELHTTPPayloadSpecialty& specialty);
// POST "/specialties" with {"projectId", "type", "name"}; the new id, empty on failure.
ZELSDK_API std::wstring CreateSpecialty(ErrorCode& err, const std::wstring& projectId,
                                        const std::wstring& specialtyType,
                                        const std::wstring& specialtyName);
// POST "/teams/{teamId}/users/{userId}"; true on 200 with the mark 10000.
ZELSDK_API bool AddUserToTeam(ErrorCode& err, const std::wstring& teamId,
                              const std::wstring& userId);
// DELETE "/teams/{teamId}/users/{userId}"; true on 200 with the mark 10000.
ZELSDK_API bool DeleteUserFromTeam(ErrorCode& err, const std::wstring& teamId,
                                   const std::wstring& userId);
// POST "/v2/teams" with {"name", "projectId"}; the new id, empty on failure.
ZELSDK_API std::wstring CreateTeam(ErrorCode& err, const std::wstring& name,
                                   const std::wstring& projectId);
// GET "/projects/{projectId}/teams"; `teams` cleared first, then filled from the answer.
ZELSDK_API bool GetTeamsInProject(ErrorCode& err, const std::wstring& projectId,
                                  std::vector<CollaborationTeamInfo>& teams);
// GET "/style-family/font/project/download/uri?fontId=&projectId=" under "structure"; `url`
// set only on success.
ZELSDK_API bool GetProjectFontDownloadUri(ErrorCode& err, const std::wstring& fontId,
                                          const std::wstring& projectId, std::wstring& url);
// GET "/style-family/font/project/list/{projectId}" under "structure"; `fonts` assigned only on
// success.
ZELSDK_API bool GetProjectFonts(ErrorCode& err, const std::wstring& projectId,
                                http::ZELHTTPPayloadFontInfoAck& fonts);

// ===== Templates (NetworkTemplates.cpp) ======================================================

// GET "/customize/project/{projectId}/sample/plates" under "structure"; the templates are
// appended to `templates` only when the whole answer was read.
ZELSDK_API bool GetAllTemplatesOfProject(ErrorCode& err, const std::wstring& projectId,
                                         std::vector<TemplateInfo>& templates);
// POST "/customize/project/{projectId}/sample/plate" under "structure" with {"appVersion",
// "name", "size", "specialty", "uri"}; true on 200.
ZELSDK_API bool AddTemplateToProject(ErrorCode& err, const std::wstring& projectId,
                                     const std::wstring& uri, const std::wstring& name,
                                     const std::wstring& specialty, int64_t size);
// GET ".../sample/plate/name/exist?name=" under "structure"; the answer's boolean "data", false
// also on failure.
ZELSDK_API bool IsTemplateExistedInProject(ErrorCode& err, const std::wstring& templateName,
                                           const std::wstring& projectId);
// GET "/structural/dataset/{datasetId}/sample/file/list" under "structure" with the header
// "project"; `info` read from the one element of "data", untouched when "data" is empty.
ZELSDK_API bool GetTemplateFilesOfDataset(ErrorCode& err, const std::wstring& datasetId,
                                          const std::wstring& projectId,
                                          http::ZELHTTPTemplateFileInfo& info);
// GET "/structural/common/template/resources?templateId=&type=TEMPLATE_FILE" under
// "structure"; `info` read from the one element of "data".
ZELSDK_API bool GetFileListOfTemplate(ErrorCode& err, const std::wstring& templateId,
                                      http::ZELHTTPFileResourceInfo& info);
// GET "/structural/common/template/resources/url?resourceId=&templateId=" under "structure";
// `url` set from the string "data".
ZELSDK_API bool GetFileUrlOfTemplate(ErrorCode& err, const std::wstring& resourceId,
                                     const std::wstring& templateId, std::wstring& url);
// POST "/project_templates" with {"srcProjectId", "templateName"}; the new id, empty on
// failure.
ZELSDK_API std::wstring CreateTemplate(ErrorCode& err, const std::wstring& srcProjectId,
                                       const std::wstring& templateName);
// DELETE "/project_templates/{templateId}"; the answer's boolean "data", false also on failure.
ZELSDK_API bool DeleteTemplate(ErrorCode& err, const std::wstring& templateId);
// GET "/project_templates"; with the mark 10000 `templates` is replaced by "data".
ZELSDK_API bool GetProjectTemplatesOfUser(ErrorCode& err,
                                          std::vector<http::ZELHTTPPayloadTemplate>& templates);

// ===== Archive packages (NetworkArchives.cpp) ================================================
// Each output envelope is replaced whole when the answer carries the mark 10000 and its data,
// and left untouched otherwise; argument checks log and assign nothing.

// GET "/archive-assignment/project/{projectId}/packages"; needs a signed-in user.
ZELSDK_API bool GetArchivePackageListByProjectId(ErrorCode& err, const std::wstring& projectId,
                                                 http::ZELHTTPPayloadArchivePackageAck& packages);
// POST "/v2/search/archive-packages/versions" with the package ids.
ZELSDK_API bool GetArchiveUnitListByArchivePackageId(
    ErrorCode& err, const std::vector<std::wstring>& packageIds,
    http::ZELHTTPPayloadArchivePackageVersionAck& versions);
// POST "/search/integrate-packages/versions" with the archive-unit ids.
ZELSDK_API bool GetArchiveUnitVersionById(ErrorCode& err, const std::vector<std::wstring>& unitIds,
                                          http::ZELHTTPPayloadArchiveUnitVersionAck& versions);
// POST "/integrate-packages/versions/standard/code" with the version ids as numbers.
ZELSDK_API bool GetArchiveUnitStandardCode(ErrorCode& err, const std::vector<int>& versionIds,
                                           http::ZELHTTPPayloadArchiveUnitStandardCodeAck& codes);

// ===== Building items and the configuration envelope (NetworkBuildingItems.cpp) ==============
// Under "project", with the default client. A status other than 200 logs
// "[ZELSDK]Project::<operation> - code:<status>" and gives false with nothing assigned to `err`;
// a 200 answer without the expected "data" is a success with the outputs untouched. A vector
// resized to the length of an answer's list holds only what that answer gave: entries it
// held before start from their default.

// {"appKey": "BIM-MODEL", "schemaVersion", "schemaKey", "data": the document} in this order,
// schema key and version by type: SubItem "SubItem" 1, ElevationSet "ElevationSet" 1,
// SubItemGridConfig "GridConfig" 4, Coordinate "Coordinate" 1. Empty for any other type and
// for a document that is not JSON.
ZELSDK_API std::wstring CreateConfigEnvelopeJson(const std::wstring& document,
                                                 const ConfigType& type);
// The "data" member of a stored envelope: an object or array as its JSON text, a string as it
// is; empty for anything else and for a text that is not JSON.
ZELSDK_API std::wstring ExtractDataMember(const std::wstring& envelope);

// Sends `document` in the envelope of `type` as the text body of `method` `path`. Refused
// before anything is sent, with FAILED and a GenericError naming `operation` and the problem,
// when the type has no envelope or the document is not JSON.
ZELSDK_API std::optional<web::http::http_response> SendConfigEnvelope(
    ErrorCode& err, const std::wstring& operation, const web::http::method& method,
    const RequestPath& path, const std::wstring& document, ConfigType type);
// Takes "version" (integer), "configValue" (string, through ExtractDataMember), "birthTime" and
// "creationTime" (strings) of a stored configuration into `record`; other members of the wrong
// type or missing leave their fields as they were.
ZELSDK_API void ReadStoredConfig(const web::json::value& stored, ProjectItemConfig& record);
// "[ZELSDK]Project::" + operation: the failure line's name of these operations.
ZELSDK_API std::wstring ConfigLogName(const std::wstring& operation);

// POST "/v2/{projectId}/sub_item/{revision}" with the SubItem envelope; `newItemId` set from the
// answer's "data"."id".
ZELSDK_API bool AddBuildingItem(ErrorCode& err, std::wstring& newItemId,
                                const std::wstring& projectId, int revision,
                                const std::wstring& document);
// PUT "/v2/{projectId}/sub_item/{subItemId}/{revision}" with the SubItem envelope.
ZELSDK_API bool UpdateBuildingItem(ErrorCode& err, const std::wstring& projectId, int revision,
                                   const std::wstring& subItemId, const std::wstring& document);
// DELETE "/v2/{projectId}/sub_item/{subItemId}/{revision}".
ZELSDK_API bool DeleteBuildingItem(ErrorCode& err, const std::wstring& projectId, int revision,
                                   const std::wstring& subItemId);
// GET "/v2/{projectId}/sub_item/{subItemId}/version/{version}"; type SubItem and the id set
// before the request, the rest from the "data" object.
ZELSDK_API bool GetBuildingItem(ErrorCode& err, ProjectItemConfig& record,
                                const std::wstring& projectId, const std::wstring& subItemId,
                                int version);
// GET "/v2/{projectId}/sub_item/{subItemId}/latest"; as GetBuildingItem.
ZELSDK_API bool GetLatestBuildingItem(ErrorCode& err, ProjectItemConfig& record,
                                      const std::wstring& projectId, const std::wstring& subItemId);
// GET "/v2/{projectId}/sub_item/revision/{revision}"; one record per element of "data".
ZELSDK_API bool GetBuildingItems(ErrorCode& err, std::vector<ProjectItemConfig>& records,
                                 const std::wstring& projectId, int revision);
// POST "/design/config/data/bind" with {"cfgId", "configType": "SubItem", "dataId",
// "projectId"}.
ZELSDK_API bool AssociateDatasetAndBuildingItem(ErrorCode& err, const std::wstring& projectId,
                                                const std::wstring& datasetId,
                                                const std::wstring& buildingItemId);
// GET "/design/config/data/by/design?dataId=&projectId=&type=SubItem"; the numbers "cfgId" in
// decimal (a fraction cut toward zero).
ZELSDK_API bool GetBuildingItemIdsByDatasetId(ErrorCode& err,
                                              std::vector<std::wstring>& buildingItemIds,
                                              const std::wstring& projectId,
                                              const std::wstring& datasetId);
// GET "/design/config/data/by/cfg?cfgId=&projectId=&type=SubItem"; the strings "dataId".
ZELSDK_API bool GetDatasetIdsByBuildingItemId(ErrorCode& err, std::vector<std::wstring>& datasetIds,
                                              const std::wstring& projectId,
                                              const std::wstring& buildingItemId);

// ===== Space configurations (NetworkSpaceConfigs.cpp) ========================================
// POST "/config/scope/Project/{projectId}/type/SpaceConfig" under "project"; the result is
// whether the status is 200 (otherwise "[ZELSDK]ZelWebService::<operation> - code:" is logged).

// The default tree of a new project: one site holding a building, a region and a floor, with
// the ids in that order, as compact JSON text with the members in document order.
ZELSDK_API std::wstring DefaultSpaceConfigDocument(const std::wstring& siteId,
                                                   const std::wstring& buildingId,
                                                   const std::wstring& regionId,
                                                   const std::wstring& floorId);
// Posts the default document with four fresh ids. An empty project id is FAILED.
ZELSDK_API bool AddDefaultSpaceConfig(ErrorCode& err, const std::wstring& projectId);
// Posts the caller's document. Empty arguments are logged only; a document that is not JSON
// throws the REST SDK's json_exception before anything is sent.
ZELSDK_API bool UpdateSpaceConfig(ErrorCode& err, const std::wstring& document,
                                  const std::wstring& projectId);

// ===== Modules (NetworkModules.cpp) ===========================================================
// Under "module", bodies read whatever their content type. An empty required text is
// INVALID_PARAMETER "param is empty" without a request. A 200 answer without "data" logs
// "[ZELSDK]ZelWebService::<operation> - response is not normal: " with the body, then the
// "- code:" line, and gives false.

// GET "/{spaceType}/{spaceTypeParameter}/types/{resourceType}/category_tree_types/
// {categoryTreeType}/categories"; the tree read into `root`.
ZELSDK_API bool GetModuleCategories(ErrorCode& err, ModuleCategoryData& root,
                                    const std::wstring& categoryTreeType,
                                    const std::wstring& resourceType, const std::wstring& spaceType,
                                    const std::wstring& spaceTypeParameter);
// PUT "/{spaceType}/{spaceTypeParameter}/types/module/kpf_file"; true once the answer is read.
// A refusal ("data"."error_code" neither empty nor "none") travels in `err` as HTTP_ERROR with
// an HttpError "Invalid argument", the code as message, 400.
ZELSDK_API bool IsModuleCanUpload(ErrorCode& err, const std::wstring& applicationType,
                                  const std::wstring& resourceType, const std::wstring& spaceType,
                                  const std::wstring& spaceTypeParameter,
                                  const std::wstring& categoryId, const std::wstring& name,
                                  const std::wstring& targetModuleUid, const std::wstring& md5);
// POST "/{spaceType}/{spaceTypeParameter}/types/module/kpf_files"; `newModuleUid` set to
// resource id + "&" + resource version of the first element of "data". That element's
// "success" false gives HTTP_ERROR with an HttpError "Invalid argument", its "error_code", 400.
ZELSDK_API bool AddModuleToProject(ErrorCode& err, std::string& newModuleUid,
                                   const std::wstring& spaceType,
                                   const std::wstring& spaceTypeParameter,
                                   const std::wstring& resourceType,
                                   const std::wstring& applicationType,
                                   const std::wstring& categoryId, const std::wstring& fileKey,
                                   const std::wstring& name, const std::wstring& md5,
                                   const std::wstring& url);
// Reads a category node: "id" and "name" (empty unless strings), then one child appended per
// element of the array "children". A null value leaves the node untouched.
ZELSDK_API void ParseModuleCategory(ModuleCategoryData& node, const web::json::value& value);

// ===== Item configurations and configuration scopes (NetworkItemConfigs.cpp) =================
// Conventions of the building-item section above.

// POST "/v2/{projectId}/sub_item/{subItemId}/config/type/{configType}" with the envelope of the
// type.
ZELSDK_API bool CreateProjectItemConfig(ErrorCode& err, const std::wstring& subItemId,
                                        ConfigType type, const std::wstring& document,
                                        const std::wstring& projectId);
// GET "/v2/{projectId}/config/{subItemId}/{configType}/version/{version}"; the type set before
// the request, the id from "data"."scopeEntityId".
ZELSDK_API bool GetProjectItemConfig(ErrorCode& err, ProjectItemConfig& record,
                                     const std::wstring& projectId, const std::wstring& subItemId,
                                     ConfigType type, int version);
// PUT "/v2/{projectId}/config/subItem/{subItemId}/type/{configType}/version/{version}" with the
// envelope; SpaceConfig, GridConfig and SubItem are FAILED without a request.
ZELSDK_API bool UpdateProjectItemConfig(ErrorCode& err, const std::wstring& subItemId,
                                        ConfigType type, int version, const std::wstring& document,
                                        const std::wstring& projectId);
// GET "/v2/{projectId}/config/binder/{bindId}/type/{configType}/latest"; `revision` -1 until an
// answer's list is read, 0 for an empty list, else the last integer "revision" of its elements.
ZELSDK_API bool GetLatestConfigByProjectIdAndOwnerId(ErrorCode& err,
                                                     std::vector<ProjectItemConfig>& records,
                                                     int& revision, const std::wstring& projectId,
                                                     const std::wstring& bindId, ConfigType type);
// POST "/config/scope/Project/{scopeEntityId}/type/{configType}" with the parsed text; the
// result is whether the status is 200, nothing logged otherwise. Empty arguments are logged
// only; a text that is not JSON throws the REST SDK's json_exception before anything is sent.
ZELSDK_API bool UpdateProjectConfig(ErrorCode& err, const std::wstring& configText,
                                    const std::wstring& scopeEntityId, ConfigType type);

// ===== Component library (NetworkComponents.cpp) =============================================
// Under "structure". Answers are read whatever their content type says (but in
// AddComponentsWithIds); a 200 answer whose "data" has the wrong shape logs "response is not
// normal: " with the body (URL queries redacted), then the status line, and gives false with
// `err` and the outputs untouched. Argument checks assign FAILED with
// "<Operation>：参数输入有误!" and log it. Output vectors are appended to, never cleared.

// POST "/structural/project/suites/search" with {"categoryCodes", "keyword", "page",
// "pageSize", "projectId"}; the components of "data"."list" and the integral
// "data"."totalCount" (0 otherwise).
ZELSDK_API bool SearchComponents(ErrorCode& err, const std::wstring& projectId,
                                 const SearchCriteria& criteria, std::vector<Component>& components,
                                 int& totalCount);
// POST ".../{projectId}/suites/check4update?category_code=&keyword=&major=" (each only when set,
// major when not -1) with [{"id", "version"}] of the held components; "data" an array.
ZELSDK_API bool SearchComponentsCanBeUpdated(ErrorCode& err, const std::wstring& projectId,
                                             const std::vector<ComponentInfo>& held,
                                             const std::wstring& categoryCode,
                                             const std::wstring& keyword, int major,
                                             std::vector<Component>& components);
// GET ".../{projectId}/components/changed?major=&time="; "data"."updateComponents" an array.
// An empty project id or the major "-1" is refused.
ZELSDK_API bool GetComponentsChanged(ErrorCode& err, const std::wstring& projectId,
                                     const std::wstring& major, int64_t time,
                                     std::vector<Component>& components);
// GET ".../{projectId}/suite/major/categories?major="; the string elements of the "data" array.
ZELSDK_API bool GetCategoryCodes(ErrorCode& err, const std::wstring& projectId,
                                 const std::wstring& major, std::vector<std::wstring>& codes);
// POST ".../{projectId}/suite/category" with {"categoryCodes", "keyword", "softwareVersion"};
// one category per element of the "data" array.
ZELSDK_API bool GetCategoryTree(ErrorCode& err, const std::wstring& projectId,
                                const std::vector<std::wstring>& categoryCodes,
                                const std::wstring& keyword, const std::wstring& softwareVersion,
                                std::vector<Category>& categories);
// POST ".../{projectId}/renewable/suites/categories" with {"keyword", "major",
// "projectComponentRequestBeans": [{"id", "version"}]}; as GetCategoryTree.
ZELSDK_API bool GetCategoryTreeCanBeUpdated(ErrorCode& err, const std::wstring& projectId,
                                            int major, const std::vector<ComponentInfo>& held,
                                            const std::wstring& keyword,
                                            std::vector<Category>& categories);

// GET ".../{projectId}/suite/{suiteId}/{version}/info"; the "data" object written into
// `component` (members the answer does not carry keep what they held).
ZELSDK_API bool GetDetailInfoOfComponent(ErrorCode& err, const std::wstring& projectId,
                                         const std::wstring& suiteId, const std::wstring& version,
                                         Component& component);
// GET ".../suite/{suiteId}/placeholder?version="; one placeholder per element of "data".
ZELSDK_API bool GetCutlineOfComponent(ErrorCode& err, const std::wstring& projectId,
                                      const std::wstring& suiteId, const std::wstring& version,
                                      std::vector<Cutline>& cutlines);
// GET ".../suite/{suiteId}/{version}"; the string "data".
ZELSDK_API bool GetDownloadUrlOfComponent(ErrorCode& err, const std::wstring& projectId,
                                          const std::wstring& suiteId, const std::wstring& version,
                                          std::wstring& url);
// GET ".../suite/{suiteId}/family_types?version="; the "data" object as JSON text.
ZELSDK_API bool GetAllFamilyTypeInfosOfComponent(ErrorCode& err, const std::wstring& projectId,
                                                 const std::wstring& suiteId,
                                                 const std::wstring& version, std::wstring& info);
// GET ".../suite/{suiteId}/{version}/family/info?name="; the "data" object as JSON text.
ZELSDK_API bool GetFamilyTypeInfoOfComponent(ErrorCode& err, const std::wstring& projectId,
                                             const std::wstring& suiteId,
                                             const std::wstring& version, const std::wstring& name,
                                             std::wstring& info);
// GET ".../suite/{suiteId}/detail/xml?version="; the whole 200 body as text.
ZELSDK_API bool GetXmlInfoOfComponent(ErrorCode& err, const std::wstring& projectId,
                                      const std::wstring& suiteId, const std::wstring& version,
                                      std::wstring& xml);
// GET ".../{projectId}/subject/suite/{id}/exist"; the boolean "data"."exist".
ZELSDK_API bool IsComponentExist(ErrorCode& err, const std::wstring& projectId,
                                 const std::wstring& id, bool& exist);
// GET "/structural/project/{projectId}/suite/{familyId}/{familyVersion}"; the string "data",
// empty text on any failure (logged without the tag).
ZELSDK_API std::wstring GetFamilyFileUrl(ErrorCode& err, const std::wstring& projectId,
                                         const std::wstring& familyId,
                                         const std::wstring& familyVersion);

// POST "/structural/v2/project/{projectId}/suite/upload" with the caller's text; the "data"
// object written into `component`.
ZELSDK_API bool UploadComponent(ErrorCode& err, const std::wstring& projectId,
                                const std::wstring& body, Component& component);
// PUT ".../{projectId}/suite/{suiteId}/upgrade" with the caller's text; as UploadComponent.
ZELSDK_API bool UpgradeComponent(ErrorCode& err, const std::wstring& projectId,
                                 const std::wstring& suiteId, const std::wstring& body,
                                 Component& component);
// POST ".../{projectId}/suite/local" with {"softwareVersion",
// "publicComponentIdToProjectComponentIdMap": {mapped value: key, ...}}; true on 200 with the
// string "code" "success". The answer's content type must be JSON.
ZELSDK_API bool AddComponentsWithIds(ErrorCode& err,
                                     const std::map<std::wstring, std::wstring>& ids,
                                     const std::wstring& projectId);
// GET ".../{projectId}/suite/{suiteId}" (a GET, not a DELETE); the boolean "data".
ZELSDK_API bool DeleteComponent(ErrorCode& err, const std::wstring& projectId,
                                const std::wstring& suiteId, bool& deleted);

// The "softwareVersion" of an application version: its first two dot-separated parts ("3.1"
// of "3.1.0.7"), or the whole text when it has fewer.
ZELSDK_API std::wstring SoftwareVersionOf(const std::wstring& appVersion);

// ===== Issues (NetworkIssues.cpp) ===========================================================
// Under "project". The issue service marks success with "code" 0, not 10000. A status other
// than 200 logs "[ZELSDK]ZelWebService::<operation> - code:" and gives false without assigning
// an error of its own.

// PUT "/issue" with the issue's texts, its state as "memo" and "issueDatasets":
// [{"isCurrent": 1 or 0, "versionId"}], each version id fetched first with
// GetDatasetVersionByMvd (view "base") under the retry wrapper; a failed fetch sends nothing
// and leaves its error in `err`. An empty team id, user id, title or description is FAILED
// without a request. True for an answer whose code is 0, and for one the generic-response
// reader cannot read.
ZELSDK_API bool PostIssue(ErrorCode& err, IIssue& issue);
// POST "/issue/detail/bydatasetids?page=" with [datasetId]; `out` receives the whole 200 body,
// true when its integer "code" is 0. An empty id or a page outside 0..100 is FAILED.
ZELSDK_API bool GetIssuesListByDataSetId(ErrorCode& err, const std::string& datasetId, int page,
                                         web::json::value& out);
// GET "/issue/detail/{teamId}/byteamid?page=&skipVuderuda=" (1 or 0); as the list above. An
// empty id or a negative page is FAILED.
ZELSDK_API bool GetIssuesListByTeamId(ErrorCode& err, const std::string& teamId, int page,
                                      bool skipVuderuda, web::json::value& out);
// POST "/issue/close", "/issue/deal", "/issue/reopen", "/issue/solve", "/issue/submit" with
// {"userId", "issueId", "memo"}; true for the integer "code" 0. Any other 200 answer is FAILED
// with a GenericError named "SolveIssue" carrying the answer's string "msg".
ZELSDK_API bool CloseIssue(ErrorCode& err, const std::wstring& userId, int issueId,
                           const std::wstring& memo);
ZELSDK_API bool DealIssue(ErrorCode& err, const std::wstring& userId, int issueId,
                          const std::wstring& memo);
ZELSDK_API bool ReopenIssue(ErrorCode& err, const std::wstring& userId, int issueId,
                            const std::wstring& memo);
ZELSDK_API bool SolveIssue(ErrorCode& err, const std::wstring& userId, int issueId,
                           const std::wstring& memo);
ZELSDK_API bool SubmitIssue(ErrorCode& err, const std::wstring& userId, int issueId,
                            const std::wstring& memo);

// Texts of the service, compared exactly. "Closed" 1, "Resolved" 2, "Open" for any other.
ZELSDK_API std::wstring IssueStatusToString(IssueStatus status);
// "Closed" or "已关闭" 1, "Resolved" or "已解决" 2, any other text 0.
ZELSDK_API IssueStatus IssueStatusFromString(const std::wstring& text);
// "CollisionDetection" or "碰撞检测" 1, any other text 0.
ZELSDK_API EZELIssueType IssueTypeFromString(const std::wstring& text);
// "CollisionDetection" for 1, "Comments" for any other.
ZELSDK_API std::wstring IssueTypeToString(EZELIssueType type);
// "Folder", "DataSet", "Version", "Project" for 0 to 3; empty for any other value.
ZELSDK_API std::wstring ResourceTypeToString(ZELResourceType type);
// "Team", "Personal", "Role" for 0 to 2; empty for any other value.
ZELSDK_API std::wstring SubjectTypeToString(ZELSubjectType type);

// ===== Messages (NetworkMessages.cpp) =======================================================
// Under "message"; failure lines carry no tag.

// GET "/messages" with "status" (unless the state is exactly "ALL"), "projectId" and
// "datasetId" (each when not empty). `out` is emptied first; a 200 answer gives true and the
// messages of its "data" array.
ZELSDK_API bool GetMessages(ErrorCode& err, const std::wstring& status,
                            const std::wstring& projectId, const std::wstring& datasetId,
                            std::vector<http::ZELHTTPMessage>& out);
// PUT "/messages/{type}/{messageId}/mark/{status}"; true for a 200 answer with the mark 10000,
// otherwise "ZelWebService::MarkMessageByGivenStatus - response is not normal: " and the body.
ZELSDK_API bool MarkMessageByGivenStatus(ErrorCode& err, int messageId, const std::wstring& type,
                                         const std::wstring& status);

// ===== Shares and permission resources (NetworkShares.cpp) ==================================
// POST under "project"; a 200 answer is read by its reader and gives true whatever it holds.
// Another status logs "ZelWebService::<operation> - code:" (no tag) and leaves the output.

// "/permission/query" with {"visitor", "visitorType"}; `resourceIds` replaced by the ids of the
// resource kind.
ZELSDK_API bool getResourceId(ErrorCode& err, const std::wstring& visitorId,
                              ZELSubjectType subjectType, ZELResourceType resourceType,
                              std::vector<std::wstring>& resourceIds);
// "/share/contents" with [shareRecordId]; `contents` replaced by a non-empty "data".
ZELSDK_API bool getShareContentById(ErrorCode& err, const std::wstring& shareRecordId,
                                    std::vector<http::ZELHTTPShareContent>& contents);
// "/share/records" with {"consumedId"}; `records` replaced by a non-empty "data".
ZELSDK_API bool getShareRecordByTeamId(ErrorCode& err, const std::wstring& teamId,
                                       std::vector<http::ZELHTTPShareRecord>& records);
// "/teams" with {"linkedFolderId"}; `teamId` set to the first string "id" of "data".
ZELSDK_API bool getTeamIdByFolderId(ErrorCode& err, const std::wstring& folderId,
                                    std::wstring& teamId);

}  // namespace ZelWebService
}  // namespace zel
