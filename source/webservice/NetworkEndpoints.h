#pragma once

// Constants of the service protocol: service keys, path templates, header names, JSON keys and
// the operation names handed to completion handlers. Namespace-scope constants have internal
// linkage, so every source file that includes this header builds its own copy at load.
//
// Path templates begin with "/" and mark each variable segment with one placeholder in braces
// ("{projectId}"); RequestPath fills them. Each family appends its own section below.

#include <string>

namespace zel {

// The keys under which ZelConfigManager holds each service's base URL.
namespace ServiceKey {
const std::wstring Project = L"project";
const std::wstring Structure = L"structure";
const std::wstring Module = L"module";
const std::wstring Message = L"message";
const std::wstring Authorization = L"authorization";
const std::wstring VxProxy = L"vxproxy";
}  // namespace ServiceKey

// Header names and values.
namespace HeaderName {
const std::wstring ContentType = L"Content-Type";
const std::wstring ContentEncoding = L"Content-Encoding";
const std::wstring Gzip = L"gzip";
const std::wstring Authorization = L"Authorization";
const std::wstring AccessToken = L"accessToken";
}  // namespace HeaderName

// Members of the answer envelope {"code", "msg", "data"}.
namespace JsonKey {
const std::wstring Code = L"code";
const std::wstring Data = L"data";
}  // namespace JsonKey

// Narrow operation names passed to completion handlers, on which the transfer handlers dispatch.
namespace TransferOperationName {
const std::string AcquireBatchDownloadAuthority = "AcquireBatchDownloadAuthority";
const std::string AcquireDownloadAuthority = "AcquireDownloadAuthority";
const std::string AcquireDownloadModuleFileAuthority = "AcquireDownloadModuleFileAuthority";
const std::string AcquireUploadAuthority = "AcquireUploadAuthority";
const std::string GetFile = "GetFile";
const std::string GetFileByStreamMode = "GetFileByStreamMode";
const std::string PutFile = "PutFile";
const std::string SignModuleUploadUrl = "SignModuleUploadUrl";
const std::string BatchDownloadAction = "BatchDownloadAction";
}  // namespace TransferOperationName

// Folder of the local permission tokens, under the application-data folder.
#if defined(_WIN32)
const std::wstring PermissionTokenFolderSuffix = L"\\Tavlin\\PermissionToken";
#else
const std::wstring PermissionTokenFolderSuffix = L"/Tavlin/PermissionToken";
#endif

namespace Endpoint {

// ===== Projects ==============================================================================
const std::wstring Projects = L"/projects";
const std::wstring ProjectsByStatus = L"/projects/status";
const std::wstring ProjectsV2 = L"/v2/projects";
const std::wstring SampleProjectsV2 = L"/v2/sampleProjects";
const std::wstring ProjectsV3 = L"/v3/projects";

// ===== Transfer authority ====================================================================
const std::wstring BatchDownloadAuthority = L"/datasets/{datasetId}/blockFiles/readSAS";
const std::wstring DownloadAuthority = L"/file/read";
const std::wstring DocumentDownloadUrl = L"/file/doc/{fileId}/download/url";
const std::wstring ModuleFileDownloadUrl =
    L"/{spaceType}/{spaceTypeParameter}/types/{resourceType}/files/sign_download_url";
const std::wstring DocumentUploadUrl = L"/file/doc/upload/url/with/filename";
const std::wstring NewFileUploadUrl = L"/file/new";
const std::wstring ModuleFileUploadUrl =
    L"/{spaceType}/{spaceTypeParameter}/types/{resourceType}/files/sign_upload_url";

// ===== Folders and datasets ==================================================================
const std::wstring FoldersByProject = L"/folder/byproject";
const std::wstring ProjectRootFolder = L"/projects/{projectId}/rootfolder";
const std::wstring SubFolders = L"/folders/{folderId}/subfolders";
const std::wstring DatasetsByFolder = L"/dataset/byfolder";
const std::wstring ProjectDatasetsByStatus = L"/projects/{projectId}/dataSets/byStatus";
const std::wstring DatasetsV2 = L"/v2/dataSets";
const std::wstring FolderHasDataset = L"/folder/hasdataset";
const std::wstring UserPermissionInProject = L"/projects/{projectId}/users/{userId}/permission";

// ===== Dataset versions and meta entries =====================================================
const std::wstring CreateVersionWithMeta = L"/datasets/{datasetId}/versions/{versionNum}/create";
const std::wstring DatasetVersion = L"/dataset/{dsId}/version";
const std::wstring DatasetDocumentVersion = L"/dataset/{dsId}/doc/version";
const std::wstring VersionMeta = L"/version/{versionId}/meta";
const std::wstring VersionsByIds = L"/v2/versions/byids";
const std::wstring DatasetVersionByMvd = L"/v2/datasets/{dsId}/version/{dsVersion}";

// ===== Dataset permissions ===================================================================
const std::wstring ApplyWritePermission = L"/v3/dataset/{dataSetId}/xmonitor/apply";
const std::wstring ApplyReadPermission = L"/dataset/{dsId}/smonitor/apply";
const std::wstring PermissionTokenAck = L"/dataset/{dataSetId}/monitor/ack";
const std::wstring DatasetEditTokens = L"/dataset/xmonitor/list";
const std::wstring ReleasePermission = L"/dataset/monitor/{token}/release";

// ===== Publishing, file relations and file deletion ==========================================
const std::wstring DatasetMarkPublish = L"/datasets/{dsId}/{version}/markPublish";
const std::wstring FileDatasetBinding = L"/dataset/dwg/binding";
const std::wstring FileBindInfo = L"/dwg/{dwgId}/version/{dwgVersion}/bind-info";
const std::wstring ProjectFile = L"/projects/{projectId}/files/{fileId}";

// ===== Specialties, teams and fonts ==========================================================
const std::wstring ProjectSpecialties = L"/projects/{projectId}/specialties";
const std::wstring Specialties = L"/specialties";
const std::wstring TeamUser = L"/teams/{teamId}/users/{userId}";
const std::wstring TeamsV2 = L"/v2/teams";
const std::wstring ProjectTeams = L"/projects/{projectId}/teams";
const std::wstring FontDownloadUri = L"/style-family/font/project/download/uri";
const std::wstring ProjectFonts = L"/style-family/font/project/list/{projectId}";

// ===== Templates =============================================================================
const std::wstring ProjectSamplePlates = L"/customize/project/{projectId}/sample/plates";
const std::wstring ProjectSamplePlate = L"/customize/project/{projectId}/sample/plate";
const std::wstring ProjectSamplePlateNameExist =
    L"/customize/project/{projectId}/sample/plate/name/exist";
const std::wstring DatasetSampleFiles = L"/structural/dataset/{datasetId}/sample/file/list";
const std::wstring CommonTemplateResources = L"/structural/common/template/resources";
const std::wstring CommonTemplateResourceUrl = L"/structural/common/template/resources/url";

// ===== Archive packages ======================================================================
const std::wstring ProjectArchivePackages = L"/archive-assignment/project/{projectId}/packages";
const std::wstring ArchivePackageVersionsSearch = L"/v2/search/archive-packages/versions";
const std::wstring IntegratePackageVersionsSearch = L"/search/integrate-packages/versions";
const std::wstring IntegratePackageStandardCodes = L"/integrate-packages/versions/standard/code";

}  // namespace Endpoint

}  // namespace zel
