/*
 * Gives sibling libraries project data and dataset-version calls through the IZelBridge pointer,
 * which the single global instance sets and clears. Calls that start from a modelling id for
 * configurations first look up the project, then ask that project or a version fetch for the data.
 * The remaining calls skip the lookup and go straight to the web service or the work unit code.
 * The caller's error object is handed down through each step, so the reason for a failure comes
 * from the layer where it arose.
 */
#include "project/ZelBridge.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Bedrock/Utils.h"
#include "ICollaborationProject.h"
#include "ICollaborationProjectManager.h"
#include "IWorkUnit.h"
#include "ZelLogging/ILogManager.h"
#include "project/Project.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkComponents.h"
#include "webservice/NetworkFolders.h"
#include "webservice/NetworkPublish.h"
#include "webservice/NetworkVersions.h"

namespace zel {

namespace {

// The project of a modelling id, through the project manager's cache; null (and the error line of
// `site`) when there is none. The lookup leaves its own error in `err`.
std::shared_ptr<ICollaborationProject> ProjectOf(const ApiSite& site,
                                                 const std::wstring& modelingId, ErrorCode& err) {
    // The manager takes the modelling id as a narrow string while the bridge's configuration calls
    // receive a wide one, hence the conversion.
    auto project = ICollaborationProjectManager::Get()->GetProjectByModelingId(
        utils::toString(modelingId), err);
    if (!project) {
        // The site is passed in by the caller, so the line names the bridge operation that failed
        // and not this shared helper.
        ILogManager::Get()->ErrorAt(site.file, site.line, site.function, L"null pointer to project",
                                    L"[ZELSDK]");
    }
    return project;
}

// The version list of a project's configuration into `versions` (its former contents replaced).
// The list is read through the step the project's own version lists use, which tells a failed
// request from an empty list.
using VersionFetch = std::optional<std::vector<int>> (*)(const std::wstring&, ErrorCode&);

// Shared by the two version-list operations, which differ just in their site and in the fetch
// function they pass. A new configuration kind can reuse it with a function of the same signature.
bool ReadVersions(const ApiSite& site, const std::wstring& modelingId, VersionFetch fetch,
                  std::vector<int>& versions, ErrorCode& err) {
    const auto project = ProjectOf(site, modelingId, err);
    if (!project) {
        return false;
    }
    // The fetch is keyed by the project's own id, not by the modelling id the caller gave, which
    // is why the project has to be found first.
    auto fetched = fetch(project->GetId(), err);
    const bool fetchedOk = fetched.has_value();
    // The optional is flattened here: a fetched list of {1, 2} gives true and {1, 2}, a fetched
    // empty list gives true and an empty one, and a failed fetch gives false and an empty one. The
    // return value is thus what separates the last two.
    versions = std::move(fetched).value_or(std::vector<int>());
    return fetchedOk;
}

// The library's one bridge: constructed while the library loads, destroyed when it unloads.
ZelBridge g_bridge;

}  // namespace

ZelBridge::ZelBridge() {
    // The pointer is a single slot of the interface: constructing a second bridge would replace
    // the first one in it.
    m_pBridge = this;
}

ZelBridge::~ZelBridge() {
    // Cleared without comparing it with this object, so the code relies on there being one
    // instance; code that runs after the unload finds null instead of a dangling pointer.
    m_pBridge = nullptr;
}

bool ZelBridge::UpsertDatasetMeta(ErrorCode& err, DatasetMetaKey key, const std::wstring& value,
                                  const std::wstring& versionId) {
    // Forwarded directly, without the retry wrapper that the dataset-version calls below go
    // through.
    return ZelWebService::UpsertDatasetMeta(err, key, value, versionId);
}

std::wstring ZelBridge::GetDatasetMeta(ErrorCode& err, DatasetMetaKey key,
                                       const std::wstring& versionId) {
    return ZelWebService::GetDatasetMeta(err, key, versionId);
}

bool ZelBridge::GetSpaceConfig(const std::wstring& modelingId, int version, std::wstring& config,
                               ErrorCode& err) {
    const auto project = ProjectOf(ZEL_API_SITE("zel::ZelBridge::GetSpaceConfig"), modelingId, err);
    // The null test must stay on the left: it stops the evaluation before the project is
    // dereferenced and makes a missing project return false.
    return project && project->GetSpaceConfig(version, config, err);
}

bool ZelBridge::GetSpaceConfigAllVersions(const std::wstring& modelingId,
                                          std::vector<int>& versions, ErrorCode& err) {
    return ReadVersions(ZEL_API_SITE("zel::ZelBridge::GetSpaceConfigAllVersions"), modelingId,
                        &FetchSpaceConfigVersions, versions, err);
}

bool ZelBridge::GetAxisGridConfig(const std::wstring& modelingId, int version, std::string& config,
                                  ErrorCode& err) {
    const auto project =
        ProjectOf(ZEL_API_SITE("zel::ZelBridge::GetAxisGridConfig"), modelingId, err);
    // Goes through the project's cached read, unlike the space configuration above, and yields a
    // narrow string.
    return project && project->GetCachedAxisGridConfig(version, config, err);
}

bool ZelBridge::GetAxisGridAllVersions(const std::wstring& modelingId, std::vector<int>& versions,
                                       ErrorCode& err) {
    return ReadVersions(ZEL_API_SITE("zel::ZelBridge::GetAxisGridAllVersions"), modelingId,
                        &FetchAxisGridConfigVersions, versions, err);
}

std::wstring ZelBridge::GetProjectIdByModelingId(const std::string& modelingId, ErrorCode& err) {
    // Asks the service itself and not the project manager, so no project object is needed. The
    // empty string is the failure value handed to the wrapper.
    return http::SendNormalRequestWithRetry(&ZelWebService::getProjectIdByModelingId,
                                            std::wstring(), err, modelingId);
}

bool ZelBridge::CreateDatasetVersion(const std::string& datasetId, int version, bool publish,
                                     const std::wstring& description, const std::wstring& metaInfo,
                                     ErrorCode& err) {
    // After the failure value and the error, the arguments are passed on to the service method in
    // this order, so they have to follow its parameter list.
    return http::SendNormalRequestWithRetry(&ZelWebService::CreateVersionWithMetaInfo, false, err,
                                            datasetId, version, publish, description, metaInfo);
}

bool ZelBridge::MarkPublish(std::string modelingId, int version, const std::wstring& description,
                            ErrorCode& err) {
    // The one operation here that hands over to the work unit interface; the modelling id is
    // already narrow and needs no conversion.
    return IWorkUnit::MarkPublish(modelingId, version, description, err);
}

bool ZelBridge::TriggerVistexTranslateWorker(const std::string& datasetId, int version,
                                             const std::wstring& toType, ErrorCode& err) {
    return http::SendNormalRequestWithRetry(&ZelWebService::TriggerVistexTranslateWorkerByUploadJob,
                                            false, err, datasetId, version, toType);
}

std::wstring ZelBridge::GetFamilyFileUrl(const std::wstring& projectId,
                                         const std::wstring& familyId,
                                         const std::wstring& familyVersion, ErrorCode& err) {
    // An empty URL is the failure value, so callers should test the result or the error before
    // using it.
    return http::SendNormalRequestWithRetry(&ZelWebService::GetFamilyFileUrl, std::wstring(), err,
                                            projectId, familyId, familyVersion);
}

}  // namespace zel
