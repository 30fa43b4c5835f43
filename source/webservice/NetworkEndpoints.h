#pragma once

// Constants of the service protocol: service keys, path templates, header names, JSON keys and
// the operation names handed to completion handlers. The string constants have internal
// linkage, so every source file that includes this header builds its own copy at load; the path
// templates are inline constant arrays, one for the whole program, built at no load time.
//
// Path templates begin with "/" (but one, said there) and mark each variable segment with one
// placeholder in braces ("{projectId}"); RequestPath fills them. Each family appends its own
// section below.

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
inline constexpr wchar_t Projects[] = L"/projects";
inline constexpr wchar_t ProjectsByStatus[] = L"/projects/status";
inline constexpr wchar_t ProjectsV2[] = L"/v2/projects";
inline constexpr wchar_t SampleProjectsV2[] = L"/v2/sampleProjects";
inline constexpr wchar_t ProjectsV3[] = L"/v3/projects";
inline constexpr wchar_t ResourceLimit[] = L"/resource/limit";

// ===== Transfer authority ====================================================================
inline constexpr wchar_t BatchDownloadAuthority[] = L"/datasets/{datasetId}/blockFiles/readSAS";
inline constexpr wchar_t DownloadAuthority[] = L"/file/read";
inline constexpr wchar_t DocumentDownloadUrl[] = L"/file/doc/{fileId}/download/url";
inline constexpr wchar_t ModuleFileDownloadUrl[] =
    L"/{spaceType}/{spaceTypeParameter}/types/{resourceType}/files/sign_download_url";
inline constexpr wchar_t DocumentUploadUrl[] = L"/file/doc/upload/url/with/filename";
inline constexpr wchar_t NewFileUploadUrl[] = L"/file/new";
inline constexpr wchar_t ModuleFileUploadUrl[] =
    L"/{spaceType}/{spaceTypeParameter}/types/{resourceType}/files/sign_upload_url";

// ===== Folders and datasets ==================================================================
inline constexpr wchar_t FoldersByProject[] = L"/folder/byproject";
inline constexpr wchar_t ProjectRootFolder[] = L"/projects/{projectId}/rootfolder";
inline constexpr wchar_t SubFolders[] = L"/folders/{folderId}/subfolders";
inline constexpr wchar_t DatasetsByFolder[] = L"/dataset/byfolder";
inline constexpr wchar_t ProjectDatasetsByStatus[] = L"/projects/{projectId}/dataSets/byStatus";
inline constexpr wchar_t DatasetsV2[] = L"/v2/dataSets";
inline constexpr wchar_t FolderHasDataset[] = L"/folder/hasdataset";
inline constexpr wchar_t UserPermissionInProject[] =
    L"/projects/{projectId}/users/{userId}/permission";
// Datasets by modelling id, asked with a JSON array of the one id.
inline constexpr wchar_t DatasetsByModelingId[] = L"/dataset/modelingid";
// One dataset record; its envelope carries the mark.
inline constexpr wchar_t DatasetV2[] = L"/v2/dataSets/{dataSetId}";

// ===== Dataset versions and meta entries =====================================================
inline constexpr wchar_t CreateVersionWithMeta[] =
    L"/datasets/{datasetId}/versions/{versionNum}/create";
inline constexpr wchar_t DatasetVersion[] = L"/dataset/{dsId}/version";
inline constexpr wchar_t DatasetDocumentVersion[] = L"/dataset/{dsId}/doc/version";
inline constexpr wchar_t VersionMeta[] = L"/version/{versionId}/meta";
inline constexpr wchar_t VersionsByIds[] = L"/v2/versions/byids";
inline constexpr wchar_t DatasetVersionByMvd[] = L"/v2/datasets/{dsId}/version/{dsVersion}";

// ===== Dataset permissions ===================================================================
inline constexpr wchar_t ApplyWritePermission[] = L"/v3/dataset/{dataSetId}/xmonitor/apply";
inline constexpr wchar_t ApplyReadPermission[] = L"/dataset/{dsId}/smonitor/apply";
inline constexpr wchar_t PermissionTokenAck[] = L"/dataset/{dataSetId}/monitor/ack";
inline constexpr wchar_t DatasetEditTokens[] = L"/dataset/xmonitor/list";
inline constexpr wchar_t ReleasePermission[] = L"/dataset/monitor/{token}/release";

// ===== Publishing, file relations and file deletion ==========================================
// The viewing service's upload trigger, under "vxproxy".
inline constexpr wchar_t TranslationTrigger[] = L"/v1/upload";
inline constexpr wchar_t DatasetMarkPublish[] = L"/datasets/{dsId}/{version}/markPublish";
inline constexpr wchar_t FileDatasetBinding[] = L"/dataset/dwg/binding";
inline constexpr wchar_t FileBindInfo[] = L"/dwg/{dwgId}/version/{dwgVersion}/bind-info";
inline constexpr wchar_t ProjectFile[] = L"/projects/{projectId}/files/{fileId}";

// ===== Specialties, teams and fonts ==========================================================
inline constexpr wchar_t ProjectSpecialties[] = L"/projects/{projectId}/specialties";
inline constexpr wchar_t Specialties[] = L"/specialties";
// The one path of the family without a leading "/": the request factory joins it to the base
// URL of "project" as it is.
inline constexpr wchar_t SpecialtyRecord[] = L"specialties";
inline constexpr wchar_t TeamUser[] = L"/teams/{teamId}/users/{userId}";
inline constexpr wchar_t TeamsV2[] = L"/v2/teams";
inline constexpr wchar_t ProjectTeams[] = L"/projects/{projectId}/teams";
inline constexpr wchar_t UserTeamsInProject[] = L"/users/{userId}/projects/{projectId}/teams";
// The queries of one team.
inline constexpr wchar_t Team[] = L"/teams/{teamId}";
inline constexpr wchar_t TeamSharedFolders[] = L"/teams/{teamId}/permissionResource";
inline constexpr wchar_t TeamSharedDatasets[] = L"/v2/teams/{teamId}/permissionResource";
inline constexpr wchar_t TeamDatasetsByStatus[] = L"/teams/{teamId}/dataSets/byStatus";
inline constexpr wchar_t DatasetSearchByTeams[] = L"/v2/search/dataSets/byTeams";
inline constexpr wchar_t FontDownloadUri[] = L"/style-family/font/project/download/uri";
inline constexpr wchar_t ProjectFonts[] = L"/style-family/font/project/list/{projectId}";

// ===== Templates =============================================================================
// The project templates of a user: created and listed here, deleted under "/{templateId}".
inline constexpr wchar_t ProjectTemplates[] = L"/project_templates";
inline constexpr wchar_t ProjectSamplePlates[] = L"/customize/project/{projectId}/sample/plates";
inline constexpr wchar_t ProjectSamplePlate[] = L"/customize/project/{projectId}/sample/plate";
inline constexpr wchar_t ProjectSamplePlateNameExist[] =
    L"/customize/project/{projectId}/sample/plate/name/exist";
inline constexpr wchar_t DatasetSampleFiles[] = L"/structural/dataset/{datasetId}/sample/file/list";
inline constexpr wchar_t CommonTemplateResources[] = L"/structural/common/template/resources";
inline constexpr wchar_t CommonTemplateResourceUrl[] = L"/structural/common/template/resources/url";

// ===== Archive packages ======================================================================
inline constexpr wchar_t ProjectArchivePackages[] =
    L"/archive-assignment/project/{projectId}/packages";
inline constexpr wchar_t ArchivePackageVersionsSearch[] = L"/v2/search/archive-packages/versions";
inline constexpr wchar_t IntegratePackageVersionsSearch[] = L"/search/integrate-packages/versions";
inline constexpr wchar_t IntegratePackageStandardCodes[] =
    L"/integrate-packages/versions/standard/code";

// ===== Building items, item configurations and configuration scopes ========================
inline constexpr wchar_t SubItemOfRevision[] = L"/v2/{projectId}/sub_item/{revision}";
inline constexpr wchar_t SubItemRevision[] = L"/v2/{projectId}/sub_item/{subItemId}/{revision}";
inline constexpr wchar_t SubItemVersion[] =
    L"/v2/{projectId}/sub_item/{subItemId}/version/{version}";
inline constexpr wchar_t SubItemLatest[] = L"/v2/{projectId}/sub_item/{subItemId}/latest";
inline constexpr wchar_t SubItemsOfRevision[] = L"/v2/{projectId}/sub_item/revision/{revision}";
inline constexpr wchar_t ConfigDataBind[] = L"/design/config/data/bind";
inline constexpr wchar_t ConfigDataByDesign[] = L"/design/config/data/by/design";
inline constexpr wchar_t ConfigDataByCfg[] = L"/design/config/data/by/cfg";
inline constexpr wchar_t SubItemConfigOfType[] =
    L"/v2/{projectId}/sub_item/{subItemId}/config/type/{configType}";
inline constexpr wchar_t ItemConfigVersion[] =
    L"/v2/{projectId}/config/{subItemId}/{configType}/version/{version}";
inline constexpr wchar_t SubItemConfigVersion[] =
    L"/v2/{projectId}/config/subItem/{subItemId}/type/{configType}/version/{version}";
inline constexpr wchar_t BinderLatestConfigs[] =
    L"/v2/{projectId}/config/binder/{bindId}/type/{configType}/latest";
inline constexpr wchar_t ScopeConfigOfType[] =
    L"/config/scope/{scope}/{scopeEntityId}/type/{configType}";
inline constexpr wchar_t ScopeConfigVersions[] =
    L"/config/scope/{scope}/{scopeEntityId}/type/{configType}/versions";
// The space configuration of a project, written whole.
inline constexpr wchar_t ProjectSpaceConfig[] =
    L"/config/scope/Project/{projectId}/type/SpaceConfig";

// ===== Modules ===============================================================================
inline constexpr wchar_t ModuleKpfFiles[] =
    L"/{spaceType}/{spaceTypeParameter}/types/module/kpf_files";
inline constexpr wchar_t ModuleKpfFile[] =
    L"/{spaceType}/{spaceTypeParameter}/types/module/kpf_file";
inline constexpr wchar_t ModuleCategories[] =
    L"/{spaceType}/{spaceTypeParameter}/types/{resourceType}/category_tree_types/"
    L"{categoryTreeType}/categories";

// ===== Component library =====================================================================
inline constexpr wchar_t ComponentSearch[] = L"/structural/project/suites/search";
inline constexpr wchar_t ComponentCheckForUpdate[] =
    L"/structural/project/{projectId}/suites/check4update";
inline constexpr wchar_t ComponentsChanged[] =
    L"/structural/project/{projectId}/components/changed";
inline constexpr wchar_t ComponentCategoryCodes[] =
    L"/structural/project/{projectId}/suite/major/categories";
inline constexpr wchar_t ComponentCategoryTree[] =
    L"/structural/project/{projectId}/suite/category";
inline constexpr wchar_t RenewableComponentCategories[] =
    L"/structural/project/{projectId}/renewable/suites/categories";
inline constexpr wchar_t ComponentDetail[] =
    L"/structural/project/{projectId}/suite/{suiteId}/{version}/info";
inline constexpr wchar_t ComponentPlaceholders[] =
    L"/structural/project/{projectId}/suite/{suiteId}/placeholder";
// The download URL of one version; also the family-file URL of the bridge.
inline constexpr wchar_t ComponentVersion[] =
    L"/structural/project/{projectId}/suite/{suiteId}/{version}";
inline constexpr wchar_t ComponentFamilyTypes[] =
    L"/structural/project/{projectId}/suite/{suiteId}/family_types";
inline constexpr wchar_t ComponentFamilyInfo[] =
    L"/structural/project/{projectId}/suite/{suiteId}/{version}/family/info";
inline constexpr wchar_t ComponentXml[] =
    L"/structural/project/{projectId}/suite/{suiteId}/detail/xml";
inline constexpr wchar_t ComponentExists[] =
    L"/structural/project/{projectId}/subject/suite/{id}/exist";
inline constexpr wchar_t ComponentUpload[] = L"/structural/v2/project/{projectId}/suite/upload";
inline constexpr wchar_t ComponentUpgrade[] =
    L"/structural/project/{projectId}/suite/{suiteId}/upgrade";
inline constexpr wchar_t ComponentSuite[] = L"/structural/project/{projectId}/suite/{suiteId}";
inline constexpr wchar_t LocalComponents[] = L"/structural/project/{projectId}/suite/local";

// ===== Issues ================================================================================
inline constexpr wchar_t Issue[] = L"/issue";
inline constexpr wchar_t IssuesByDatasetIds[] = L"/issue/detail/bydatasetids";
inline constexpr wchar_t IssuesByTeamId[] = L"/issue/detail/{teamId}/byteamid";
inline constexpr wchar_t IssueClose[] = L"/issue/close";
inline constexpr wchar_t IssueDeal[] = L"/issue/deal";
inline constexpr wchar_t IssueReopen[] = L"/issue/reopen";
inline constexpr wchar_t IssueSolve[] = L"/issue/solve";
inline constexpr wchar_t IssueSubmit[] = L"/issue/submit";

// ===== Messages ==============================================================================
inline constexpr wchar_t Messages[] = L"/messages";
inline constexpr wchar_t MessageMark[] = L"/messages/{type}/{messageId}/mark/{status}";

// ===== Shares and permission resources =======================================================
inline constexpr wchar_t PermissionQuery[] = L"/permission/query";
inline constexpr wchar_t ShareContents[] = L"/share/contents";
inline constexpr wchar_t ShareRecords[] = L"/share/records";
inline constexpr wchar_t Teams[] = L"/teams";

}  // namespace Endpoint

}  // namespace zel
