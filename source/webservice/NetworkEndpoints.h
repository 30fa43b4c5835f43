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
const std::wstring AcceptEncoding = L"Accept-Encoding";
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

// ===== Building items, item configurations and configuration scopes ========================
const std::wstring SubItemOfRevision = L"/v2/{projectId}/sub_item/{revision}";
const std::wstring SubItemRevision = L"/v2/{projectId}/sub_item/{subItemId}/{revision}";
const std::wstring SubItemVersion = L"/v2/{projectId}/sub_item/{subItemId}/version/{version}";
const std::wstring SubItemLatest = L"/v2/{projectId}/sub_item/{subItemId}/latest";
const std::wstring SubItemsOfRevision = L"/v2/{projectId}/sub_item/revision/{revision}";
const std::wstring ConfigDataBind = L"/design/config/data/bind";
const std::wstring ConfigDataByDesign = L"/design/config/data/by/design";
const std::wstring ConfigDataByCfg = L"/design/config/data/by/cfg";
const std::wstring SubItemConfigOfType =
    L"/v2/{projectId}/sub_item/{subItemId}/config/type/{configType}";
const std::wstring ItemConfigVersion =
    L"/v2/{projectId}/config/{subItemId}/{configType}/version/{version}";
const std::wstring SubItemConfigVersion =
    L"/v2/{projectId}/config/subItem/{subItemId}/type/{configType}/version/{version}";
const std::wstring BinderLatestConfigs =
    L"/v2/{projectId}/config/binder/{bindId}/type/{configType}/latest";
const std::wstring ScopeConfigOfType = L"/config/scope/{scope}/{scopeEntityId}/type/{configType}";

// ===== Modules ===============================================================================
const std::wstring ModuleKpfFiles = L"/{spaceType}/{spaceTypeParameter}/types/module/kpf_files";
const std::wstring ModuleKpfFile = L"/{spaceType}/{spaceTypeParameter}/types/module/kpf_file";
const std::wstring ModuleCategories =
    L"/{spaceType}/{spaceTypeParameter}/types/{resourceType}/category_tree_types/"
    L"{categoryTreeType}/categories";

// ===== Component library =====================================================================
const std::wstring ComponentSearch = L"/structural/project/suites/search";
const std::wstring ComponentCheckForUpdate = L"/structural/project/{projectId}/suites/check4update";
const std::wstring ComponentsChanged = L"/structural/project/{projectId}/components/changed";
const std::wstring ComponentCategoryCodes =
    L"/structural/project/{projectId}/suite/major/categories";
const std::wstring ComponentCategoryTree = L"/structural/project/{projectId}/suite/category";
const std::wstring RenewableComponentCategories =
    L"/structural/project/{projectId}/renewable/suites/categories";
const std::wstring ComponentDetail =
    L"/structural/project/{projectId}/suite/{suiteId}/{version}/info";
const std::wstring ComponentPlaceholders =
    L"/structural/project/{projectId}/suite/{suiteId}/placeholder";
// The download URL of one version; also the family-file URL of the bridge.
const std::wstring ComponentVersion = L"/structural/project/{projectId}/suite/{suiteId}/{version}";
const std::wstring ComponentFamilyTypes =
    L"/structural/project/{projectId}/suite/{suiteId}/family_types";
const std::wstring ComponentFamilyInfo =
    L"/structural/project/{projectId}/suite/{suiteId}/{version}/family/info";
const std::wstring ComponentXml = L"/structural/project/{projectId}/suite/{suiteId}/detail/xml";
const std::wstring ComponentExists = L"/structural/project/{projectId}/subject/suite/{id}/exist";
const std::wstring ComponentUpload = L"/structural/v2/project/{projectId}/suite/upload";
const std::wstring ComponentUpgrade = L"/structural/project/{projectId}/suite/{suiteId}/upgrade";
const std::wstring ComponentSuite = L"/structural/project/{projectId}/suite/{suiteId}";
const std::wstring LocalComponents = L"/structural/project/{projectId}/suite/local";

// ===== Issues ================================================================================
const std::wstring Issue = L"/issue";
const std::wstring IssuesByDatasetIds = L"/issue/detail/bydatasetids";
const std::wstring IssuesByTeamId = L"/issue/detail/{teamId}/byteamid";
const std::wstring IssueClose = L"/issue/close";
const std::wstring IssueDeal = L"/issue/deal";
const std::wstring IssueReopen = L"/issue/reopen";
const std::wstring IssueSolve = L"/issue/solve";
const std::wstring IssueSubmit = L"/issue/submit";

// ===== Messages ==============================================================================
const std::wstring Messages = L"/messages";
const std::wstring MessageMark = L"/messages/{type}/{messageId}/mark/{status}";

// ===== Shares and permission resources =======================================================
const std::wstring PermissionQuery = L"/permission/query";
const std::wstring ShareContents = L"/share/contents";
const std::wstring ShareRecords = L"/share/records";
const std::wstring Teams = L"/teams";

}  // namespace Endpoint

}  // namespace zel
