#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ICollaborationProjectManager.h"
#include "ZELHTTPPayloadFolder.h"

namespace zel {

// Which listing of the user's projects is asked for.
enum class ProjectQueryType : int {
    Default = 0,
    Archive = 1,
    Owner = 2,
};

using ProjectList = std::vector<std::shared_ptr<ICollaborationProject>>;

// The one object behind ICollaborationProjectManager. The host and the sibling libraries (through
// the bridge) reach it from their own threads, so both caches are read and written under their
// own lock; no request runs under a lock.
class ProjectManager : public ICollaborationProjectManager {
public:
    ProjectManager();
    ~ProjectManager() override;
    ProjectManager(const ProjectManager&) = delete;
    ProjectManager& operator=(const ProjectManager&) = delete;

    std::shared_ptr<ICollaborationProject> CreateProject(const std::wstring& name,
                                                         const ProjectStatus& status,
                                                         ErrorCode& err) override;
    std::shared_ptr<ICollaborationProject> CreateProject(const std::wstring& name,
                                                         const ProjectStatus& status,
                                                         const std::wstring& templateId) override;
    std::shared_ptr<ICollaborationProject> CreateProjectById(const std::wstring& name,
                                                             const ProjectStatus& status,
                                                             const std::wstring& projectId,
                                                             ErrorCode& err) override;
    std::shared_ptr<ICollaborationProject> CreateProjectById(
        const std::wstring& name, const ProjectStatus& status, const std::wstring& projectId,
        const std::wstring& templateId) override;

    ProjectList GetAllProjects(ErrorCode& err) override;
    ProjectList GetAllProjects() override;
    ProjectList GetOwnedProjects(ErrorCode& err) override;
    ProjectList GetOwnedProjects() override;
    ProjectList GetArchivedProjects(ErrorCode& err) override;
    ProjectList GetArchivedProjects() override;
    bool GetProjectByStatus(const ProjectStatus& status, ProjectList& projects,
                            ErrorCode& err) override;
    bool GetProjectByStatus(const ProjectStatus& status, ProjectList& projects) override;
    bool GetSampleProjects(ProjectList& projects, ErrorCode& err) override;
    bool GetSampleProjects(ProjectList& projects) override;

    std::vector<std::shared_ptr<DatasetInfo>> GetDatasetInfosInFolder(const std::wstring& folderId,
                                                                      ErrorCode& err) override;
    std::vector<std::shared_ptr<DatasetInfo>> GetDatasetInfosInFolder(
        const std::wstring& folderId) override;
    std::shared_ptr<ICollaborationProject> GetProjectByDatasetId(const std::string& datasetId,
                                                                 ErrorCode& err) override;
    std::shared_ptr<ICollaborationProject> GetProjectByDatasetId(
        const std::string& datasetId) override;
    int GetSpecialtyTypeById(const std::wstring& specialtyId, ErrorCode& err) override;
    int GetSpecialtyTypeById(const std::wstring& specialtyId) override;
    DatasetInfo GetDatasetInfo(const std::string& datasetId, ErrorCode& err) override;
    DatasetInfo GetDatasetInfo(const std::string& datasetId) override;
    DatasetInfo GetDatasetInfoByModelingId(const std::string& modelingId, ErrorCode& err) override;
    bool GetResourceStatus(ResourceStatus& status, ErrorCode& err) override;
    bool GetResourceStatus(ResourceStatus& status) override;
    std::shared_ptr<ICollaborationProject> GetProjectByModelingId(const std::string& modelingId,
                                                                  ErrorCode& err) override;

    // The listing behind GetAllProjects, GetOwnedProjects and GetArchivedProjects.
    ProjectList GetAllProjects(const ProjectQueryType& type, ErrorCode& err);

private:
    std::optional<int> CachedSpecialtyType(const std::wstring& specialtyId) const;
    // The number kept for the id: `type`, or what a concurrent caller stored first.
    int StoreSpecialtyType(const std::wstring& specialtyId, int type);
    std::shared_ptr<ICollaborationProject> CachedProject(const std::string& modelingId) const;
    // The project kept for the id: `project`, or what a concurrent caller stored first. Keeps
    // the project of one modelling id only.
    std::shared_ptr<ICollaborationProject> StoreProject(
        const std::string& modelingId, std::shared_ptr<ICollaborationProject> project);

    std::map<std::wstring, int> m_specialtyTypes;
    std::map<std::string, std::shared_ptr<ICollaborationProject>> m_projectsByModelingId;
    mutable std::mutex m_specialtyMutex;
    mutable std::mutex m_projectMutex;
};

// The record of one dataset of a folder listing.
std::shared_ptr<DatasetInfo> ToDatasetInfo(const http::ZELHTTPPayloadDataSet& dataset);

}  // namespace zel
