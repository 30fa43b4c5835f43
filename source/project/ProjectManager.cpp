/*
 * Answers questions about the user's projects, their datasets, specialties and storage use by
 * asking the web service and turning its payloads into Project and DatasetInfo objects. The
 * overloads that do the work run inside ApiImplementationGuard with a fallback result, and those
 * without an ErrorCode call them with a local one that is dropped. Listings by scenario go through
 * ListProjects, which the resource status uses too. Specialty types and the project of one
 * modeling id are cached. Looking up and storing are separate locked steps with the request in
 * between, so two threads may both ask, and the first stored answer wins.
 */
#include "project/ProjectManager.h"

#include <cpprest/http_msg.h>

#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Bedrock/Utils.h"
#include "ErrorValue.h"
#include "ZELHTTPPayloadProject.h"
#include "ZELHTTPPayloadSpecialty.h"
#include "ZelNetwork/ExceptionError.h"
#include "datamodel/EnumTexts.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "project/Project.h"
#include "project/SpecialtyTypeName.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkFolders.h"
#include "webservice/NetworkProjects.h"
#include "webservice/NetworkSpecialties.h"

namespace zel {

namespace {

// The service's scenario of each listing.
const char* ScenarioText(ProjectQueryType type) {
    switch (type) {
        case ProjectQueryType::Archive:
            return "ARCHIVE";
        case ProjectQueryType::Owner:
            return "OWNER";
        // Also covers numbers outside the enumerators, which an enum with a fixed underlying type
        // can hold.
        default:
            return "DEFAULT";
    }
}

// The specialty type the service answers for the id; empty when the service did not answer, so
// that a passing failure is not taken for an Unknown specialty.
std::optional<int> GetSpecialtyType(const std::wstring& specialtyId, ErrorCode& err) {
    // The fallback is the empty optional, so a failure handled by the guard looks to the caller
    // just like a service that did not answer.
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::ProjectManager::GetSpecialtyType"), err, std::optional<int>(),
        [&]() -> std::optional<int> {
            http::ZELHTTPPayloadSpecialty specialty;
            if (!ZelWebService::GetSpecialty(err, specialtyId, specialty)) {
                return std::nullopt;
            }
            // A name that comes out as Unknown is still an answer: the optional is filled, and
            // GetSpecialtyTypeById stores it. Only an empty optional keeps a result out of the
            // cache.
            return static_cast<int>(SpecialtyTypeOfName(specialty.type));
        });
}

// Adds to the list and does not replace it: a list of 2 projects and 3 found payloads give 5.
// Callers that want only the new projects must pass an empty list.
void AppendProjects(ProjectList& projects, const std::vector<http::ZELHTTPPayloadProject>& found) {
    projects.reserve(projects.size() + found.size());
    for (const auto& payload : found) {
        projects.push_back(Project::FromPayload(payload));
    }
}

// One listing of the user's projects; false when the request failed.
bool ListProjects(ProjectQueryType type, ProjectList& projects, ErrorCode& err) {
    // Collected in a local list first, so a failed request leaves `projects` as it was.
    std::vector<http::ZELHTTPPayloadProject> found;
    if (!http::SendNormalRequestWithRetry(&ZelWebService::GetAllProjects, false, err, found,
                                          std::string(ScenarioText(type)))) {
        return false;
    }
    AppendProjects(projects, found);
    return true;
}

// A lookup that found nothing must say so in `err`, also when the service answered without an
// error status.
void EnsureFailureReported(ErrorCode& err, const std::wstring& message) {
    // An error already recorded tells more than the general message, so it is kept; only an `err`
    // without one gets FAILED.
    if (!err.HasError()) {
        err.Assign(ErrorValue::FAILED, std::make_shared<GenericError>(message));
    }
}

// Runs a single-dataset lookup once; an empty record when it found nothing.
template <typename Key>
DatasetInfo LookUpDataset(bool (*lookup)(ErrorCode&, const Key&, DatasetInfo&), const Key& key,
                          const std::wstring& missingMessage, ErrorCode& err) {
    DatasetInfo info;
    // Two cases count as nothing found: the lookup says false, or it says true but the record has
    // no id. The id is therefore what callers can test to tell a real record from an empty one.
    if (!lookup(err, key, info) || info.id.empty()) {
        EnsureFailureReported(err, missingMessage);
        // A new record is returned instead of `info`, which the lookup may have filled in part.
        return DatasetInfo();
    }
    return info;
}

}  // namespace

ICollaborationProjectManager::ICollaborationProjectManager() = default;
ICollaborationProjectManager::ICollaborationProjectManager(const ICollaborationProjectManager&) =
    default;
ICollaborationProjectManager& ICollaborationProjectManager::operator=(
    const ICollaborationProjectManager&) = default;
ICollaborationProjectManager::~ICollaborationProjectManager() = default;

ICollaborationProjectManager* ICollaborationProjectManager::Get() {
    // A function-local static is built on the first call, and the language guarantees that this
    // happens once even when several threads arrive together. The manager owns itself until the
    // program ends, so callers must not delete the pointer.
    static ProjectManager instance;
    return &instance;
}

ProjectManager::ProjectManager() = default;
ProjectManager::~ProjectManager() = default;

ProjectList ProjectManager::GetAllProjects(const ProjectQueryType& type, ErrorCode& err) {
    return ApiImplementationGuard(ZEL_API_SITE("zel::ProjectManager::GetAllProjects"), err,
                                  ProjectList(), [&] {
                                      ProjectList projects;
                                      // The bool is not needed here: on failure `projects` is
                                      // still empty and is returned that way. An empty list can
                                      // thus mean a failed request or a user without projects, and
                                      // only `err` can tell them apart.
                                      ListProjects(type, projects, err);
                                      return projects;
                                  });
}

ProjectList ProjectManager::GetAllProjects(ErrorCode& err) {
    return GetAllProjects(ProjectQueryType::Default, err);
}

// Drops the error, so callers of this overload cannot distinguish a failed listing from an empty
// one.
ProjectList ProjectManager::GetAllProjects() {
    ErrorCode err;
    return GetAllProjects(err);
}

ProjectList ProjectManager::GetOwnedProjects(ErrorCode& err) {
    return GetAllProjects(ProjectQueryType::Owner, err);
}

ProjectList ProjectManager::GetOwnedProjects() {
    ErrorCode err;
    return GetOwnedProjects(err);
}

ProjectList ProjectManager::GetArchivedProjects(ErrorCode& err) {
    return GetAllProjects(ProjectQueryType::Archive, err);
}

ProjectList ProjectManager::GetArchivedProjects() {
    ErrorCode err;
    return GetArchivedProjects(err);
}

bool ProjectManager::GetProjectByStatus(const ProjectStatus& status, ProjectList& projects,
                                        ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::ProjectManager::GetProjectByStatus"), err, false, [&] {
            // Unknown is no status to search for, so it is turned away before a request is sent.
            // `err` is not touched on this path; the false result is the signal.
            if (status == ProjectStatus::Unknown) {
                return false;
            }
            std::vector<http::ZELHTTPPayloadProject> found;
            // The service is asked by status name, not by number, so the enum value is translated
            // first. The results go into a local list and reach `projects` only after success.
            if (!http::SendNormalRequestWithRetry(
                    &ZelWebService::GetProjectByStatus, false, err,
                    ProjectStatusName(static_cast<int>(status)).value_or(std::wstring()), found)) {
                return false;
            }
            AppendProjects(projects, found);
            return true;
        });
}

bool ProjectManager::GetProjectByStatus(const ProjectStatus& status, ProjectList& projects) {
    ErrorCode err;
    return GetProjectByStatus(status, projects, err);
}

// Works like GetProjectByStatus without a filter: found projects are appended to what the caller's
// list already holds, and a failed request adds none.
bool ProjectManager::GetSampleProjects(ProjectList& projects, ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::ProjectManager::GetSampleProjects"), err, false, [&] {
            std::vector<http::ZELHTTPPayloadProject> found;
            if (!http::SendNormalRequestWithRetry(&ZelWebService::GetSampleProjects, false, err,
                                                  found)) {
                return false;
            }
            AppendProjects(projects, found);
            return true;
        });
}

bool ProjectManager::GetSampleProjects(ProjectList& projects) {
    ErrorCode err;
    return GetSampleProjects(projects, err);
}

std::vector<std::shared_ptr<DatasetInfo>> ProjectManager::GetDatasetInfosInFolder(
    const std::wstring& folderId, ErrorCode& err) {
    using Records = std::vector<std::shared_ptr<DatasetInfo>>;
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::ProjectManager::GetDatasetInfosInFolder"), err, Records(), [&] {
            std::vector<http::ZELHTTPPayloadDataSet> found;
            Records records;
            // Calls the service directly, without the retry wrapper. On failure the still empty
            // `records` is returned, so check `err` before reading an empty result as an empty
            // folder.
            if (!ZelWebService::GetDataSetsByFolder(err, folderId, found)) {
                return records;
            }
            records.reserve(found.size());
            for (const auto& dataset : found) {
                records.push_back(ToDatasetInfo(dataset));
            }
            return records;
        });
}

std::vector<std::shared_ptr<DatasetInfo>> ProjectManager::GetDatasetInfosInFolder(
    const std::wstring& folderId) {
    ErrorCode err;
    return GetDatasetInfosInFolder(folderId, err);
}

// Takes two steps: the dataset id is resolved to a project id, then the project is loaded by it.
// Nothing is cached, so each call loads the project again, unlike GetProjectByModelingId. The
// lambda spells out its return type because it returns both `nullptr` and a shared pointer, from
// which no single type could be deduced.
std::shared_ptr<ICollaborationProject> ProjectManager::GetProjectByDatasetId(
    const std::string& datasetId, ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::ProjectManager::GetProjectByDatasetId"), err,
        std::shared_ptr<ICollaborationProject>(), [&]() -> std::shared_ptr<ICollaborationProject> {
            // The fallback of the request is an empty string, so a failed request and an answer
            // without a project both end in the check below.
            const std::wstring projectId = http::SendNormalRequestWithRetry(
                &ZelWebService::getProjectIdByDataset, std::wstring(), err, datasetId);
            if (projectId.empty()) {
                ILogManager::Get()->Error(L"[ZELSDK]Failed to get project id");
                return nullptr;
            }
            return ICollaborationProject::Load(projectId, err);
        });
}

std::shared_ptr<ICollaborationProject> ProjectManager::GetProjectByDatasetId(
    const std::string& datasetId) {
    ErrorCode err;
    return GetProjectByDatasetId(datasetId, err);
}

int ProjectManager::GetSpecialtyTypeById(const std::wstring& specialtyId, ErrorCode& err) {
    return ApiImplementationGuard(ZEL_API_SITE("zel::ProjectManager::GetSpecialtyTypeById"), err, 0,
                                  [&] {
                                      // A hit returns before any request is made. The lock is
                                      // already released at this point, as CachedSpecialtyType
                                      // holds it only while it reads the map.
                                      if (const auto cached = CachedSpecialtyType(specialtyId)) {
                                          return *cached;
                                      }
                                      const auto answered = GetSpecialtyType(specialtyId, err);
                                      // Unknown is returned but not stored when the service gave
                                      // no answer, so the next call for this id asks again.
                                      // Otherwise the stored number is returned, which may come
                                      // from another thread.
                                      return answered ? StoreSpecialtyType(specialtyId, *answered)
                                                      : static_cast<int>(SpecialtyType::Unknown);
                                  });
}

int ProjectManager::GetSpecialtyTypeById(const std::wstring& specialtyId) {
    ErrorCode err;
    return GetSpecialtyTypeById(specialtyId, err);
}

DatasetInfo ProjectManager::GetDatasetInfo(const std::string& datasetId, ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::ProjectManager::GetDatasetInfo"), err, DatasetInfo(), [&] {
            // Handled inside the guard so that an HTTP failure is recorded as HTTP_ERROR with its
            // own description. Exceptions of other types leave this block and are left to the
            // guard.
            try {
                return LookUpDataset(&ZelWebService::GetDatasetInfo, datasetId,
                                     L"no dataset record for the dataset id", err);
            } catch (const web::http::http_exception&) {
                // DescribeCurrentException takes no argument and depends on the exception being
                // handled, so it has to be called within this handler.
                err.Assign(ErrorValue::HTTP_ERROR,
                           ZelWebService::MakeExceptionError(
                               ZelWebService::DescribeCurrentException(), http::kAttemptNaming));
                return DatasetInfo();
            }
        });
}

DatasetInfo ProjectManager::GetDatasetInfo(const std::string& datasetId) {
    ErrorCode err;
    return GetDatasetInfo(datasetId, err);
}

DatasetInfo ProjectManager::GetDatasetInfoByModelingId(const std::string& modelingId,
                                                       ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::ProjectManager::GetDatasetInfoByModelingId"), err, DatasetInfo(), [&] {
            // Shares the empty-record rule with GetDatasetInfo, but has no handler of its own: an
            // HTTP exception goes straight to the guard.
            return LookUpDataset(&ZelWebService::GetDatasetInfoByModelingId, modelingId,
                                 L"no dataset record for the modeling id", err);
        });
}

// Combines two requests: the limits of the account, and the owned projects from which the usage is
// worked out. Both must succeed.
bool ProjectManager::GetResourceStatus(ResourceStatus& status, ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::ProjectManager::GetResourceStatus"), err, false, [&] {
            http::ZELHTTPPayloadResourceLimit limit;
            if (!http::SendNormalRequestWithRetry(&ZelWebService::GetResourceLimit, false, err,
                                                  limit)) {
                ILogManager::Get()->Error(L"[ZELSDK]ZelWebService::GetResourceLimit not success.");
                return false;
            }
            // Without the owned projects the usage is unknown: a failure, not zero use.
            ProjectList owned;
            if (!ListProjects(ProjectQueryType::Owner, owned, err)) {
                EnsureFailureReported(err, L"the owned projects could not be listed");
                return false;
            }
            // Built up in a local and assigned at the very end, so the caller's `status` keeps its
            // old content on every path that returns false.
            ResourceStatus result;
            result.projectNumber = limit.projectNumber;
            result.spaceSize = limit.spaceSize;
            result.projectCount = static_cast<int>(owned.size());
            for (const auto& project : owned) {
                // The usage is added up from the listed projects, not asked from the service: two
                // owned projects of sizes 10 and 20 give a count of 2 and add 30.
                result.usedSpace += project->GetSize();
            }
            status = result;
            return true;
        });
}

bool ProjectManager::GetResourceStatus(ResourceStatus& status) {
    ErrorCode err;
    return GetResourceStatus(status, err);
}

std::shared_ptr<ICollaborationProject> ProjectManager::GetProjectByModelingId(
    const std::string& modelingId, ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::ProjectManager::GetProjectByModelingId"), err,
        std::shared_ptr<ICollaborationProject>(), [&]() -> std::shared_ptr<ICollaborationProject> {
            // A hit hands out the same object to each caller, so they share one project and not
            // separate copies.
            if (auto cached = CachedProject(modelingId)) {
                return cached;
            }
            const std::wstring projectId = http::SendNormalRequestWithRetry(
                &ZelWebService::getProjectIdByModelingId, std::wstring(), err, modelingId);
            if (projectId.empty()) {
                ILogManager::Get()->Error(L"[ZELSDK]Failed to get project id by modeling id :" +
                                          utils::toWstring(modelingId));
                return nullptr;
            }
            // A load that failed is not kept: the next call asks again.
            auto project = ICollaborationProject::Load(projectId, err);
            // Returns what StoreProject kept, not necessarily the project loaded here. If another
            // thread stored one for this id in the meantime, both callers end up with that one and
            // this load is discarded.
            return project ? StoreProject(modelingId, std::move(project)) : nullptr;
        });
}

// Returns the number by value, so the caller holds no reference into the map once the lock is
// gone.
std::optional<int> ProjectManager::CachedSpecialtyType(const std::wstring& specialtyId) const {
    std::lock_guard<std::mutex> lock(m_specialtyMutex);
    const auto found = m_specialtyTypes.find(specialtyId);
    if (found == m_specialtyTypes.end()) {
        return std::nullopt;
    }
    return found->second;
}

int ProjectManager::StoreSpecialtyType(const std::wstring& specialtyId, int type) {
    std::lock_guard<std::mutex> lock(m_specialtyMutex);
    // `emplace` leaves an existing entry alone, and `first` points to the entry in the map either
    // way. If one thread stored 3 and a second arrives with 5, the second gets 3 as well.
    return m_specialtyTypes.emplace(specialtyId, type).first->second;
}

std::shared_ptr<ICollaborationProject> ProjectManager::CachedProject(
    const std::string& modelingId) const {
    std::lock_guard<std::mutex> lock(m_projectMutex);
    const auto found = m_projectsByModelingId.find(modelingId);
    // The shared pointer is copied while the lock is held. The copy keeps the project alive even
    // if StoreProject clears the map right afterwards.
    return found == m_projectsByModelingId.end() ? nullptr : found->second;
}

std::shared_ptr<ICollaborationProject> ProjectManager::StoreProject(
    const std::string& modelingId, std::shared_ptr<ICollaborationProject> project) {
    std::lock_guard<std::mutex> lock(m_projectMutex);
    // Looked up again because the lock was not held during the load, and another thread may have
    // stored this id since CachedProject missed.
    const auto found = m_projectsByModelingId.find(modelingId);
    if (found != m_projectsByModelingId.end()) {
        return found->second;
    }
    // Emptying the map first bounds it to one entry. After id A and then id B, only B is left, and
    // the next call for A loads again. Callers still holding A's project are not affected, as they
    // share its ownership.
    m_projectsByModelingId.clear();
    m_projectsByModelingId.emplace(modelingId, project);
    return project;
}

// Copies the payload into a new record owned by the caller. Most fields go over unchanged; the two
// that differ are the modeling id, taken from `secondId`, and the type.
std::shared_ptr<DatasetInfo> ToDatasetInfo(const http::ZELHTTPPayloadDataSet& dataset) {
    auto info = std::make_shared<DatasetInfo>();
    info->id = dataset.id;
    info->modelingDatasetId = dataset.secondId;
    info->name = dataset.name;
    // The payload carries the type as wide text, so it is converted to UTF-8 before being mapped
    // to a resource category.
    info->type = ZelPayloadProcessor::GetResourceCategory(utils::UnicodeToUtf8(dataset.type));
    info->description = dataset.description;
    info->ownerId = dataset.ownerId;
    info->specialtyId = dataset.specialtyId;
    info->teamId = dataset.teamId;
    info->projectId = dataset.projectId;
    return info;
}

}  // namespace zel
