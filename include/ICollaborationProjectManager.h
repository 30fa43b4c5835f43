#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "DatasetInfo.h"
#include "ICollaborationProject.h"
#include "ProjectModelTypes.h"
#include "ResourceStatus.h"
#include "ZelSDKExport.h"

namespace zel {

// The signed-in user's projects on the service: creation, listings, the project of a dataset or
// of a modelling id, dataset records, specialty types and the account's resource use. One
// instance per process, safe to call from any thread.
//
// Every operation without an ErrorCode runs the one before it with a local ErrorCode, whose
// error is lost. Listings that take the caller's vector append to it.
class ZELSDK_API ICollaborationProjectManager {
public:
    ICollaborationProjectManager();
    ICollaborationProjectManager(const ICollaborationProjectManager& other);
    ICollaborationProjectManager& operator=(const ICollaborationProjectManager& other);
    virtual ~ICollaborationProjectManager();

    // The one instance; never null.
    static ICollaborationProjectManager* Get();

    // A new project; created without a template it gets the default space configuration.
    virtual std::shared_ptr<ICollaborationProject> CreateProject(const std::wstring& name,
                                                                 const ProjectStatus& status,
                                                                 ErrorCode& err) = 0;
    virtual std::shared_ptr<ICollaborationProject> CreateProject(
        const std::wstring& name, const ProjectStatus& status, const std::wstring& templateId) = 0;
    // As CreateProject, proposing a GUID as the new project's id.
    virtual std::shared_ptr<ICollaborationProject> CreateProjectById(const std::wstring& name,
                                                                     const ProjectStatus& status,
                                                                     const std::wstring& projectId,
                                                                     ErrorCode& err) = 0;
    virtual std::shared_ptr<ICollaborationProject> CreateProjectById(
        const std::wstring& name, const ProjectStatus& status, const std::wstring& projectId,
        const std::wstring& templateId) = 0;

    virtual std::vector<std::shared_ptr<ICollaborationProject>> GetAllProjects(ErrorCode& err) = 0;
    virtual std::vector<std::shared_ptr<ICollaborationProject>> GetAllProjects() = 0;
    virtual std::vector<std::shared_ptr<ICollaborationProject>> GetOwnedProjects(
        ErrorCode& err) = 0;
    virtual std::vector<std::shared_ptr<ICollaborationProject>> GetOwnedProjects() = 0;
    virtual std::vector<std::shared_ptr<ICollaborationProject>> GetArchivedProjects(
        ErrorCode& err) = 0;
    virtual std::vector<std::shared_ptr<ICollaborationProject>> GetArchivedProjects() = 0;
    // ProjectStatus::Unknown is refused without a request.
    virtual bool GetProjectByStatus(const ProjectStatus& status,
                                    std::vector<std::shared_ptr<ICollaborationProject>>& projects,
                                    ErrorCode& err) = 0;
    virtual bool GetProjectByStatus(
        const ProjectStatus& status,
        std::vector<std::shared_ptr<ICollaborationProject>>& projects) = 0;
    virtual bool GetSampleProjects(std::vector<std::shared_ptr<ICollaborationProject>>& projects,
                                   ErrorCode& err) = 0;
    virtual bool GetSampleProjects(
        std::vector<std::shared_ptr<ICollaborationProject>>& projects) = 0;

    virtual std::vector<std::shared_ptr<DatasetInfo>> GetDatasetInfosInFolder(
        const std::wstring& folderId, ErrorCode& err) = 0;
    virtual std::vector<std::shared_ptr<DatasetInfo>> GetDatasetInfosInFolder(
        const std::wstring& folderId) = 0;
    virtual std::shared_ptr<ICollaborationProject> GetProjectByDatasetId(
        const std::string& datasetId, ErrorCode& err) = 0;
    virtual std::shared_ptr<ICollaborationProject> GetProjectByDatasetId(
        const std::string& datasetId) = 0;
    // A SpecialtyType number; the answer for an id is kept for the life of the library.
    virtual int GetSpecialtyTypeById(const std::wstring& specialtyId, ErrorCode& err) = 0;
    virtual int GetSpecialtyTypeById(const std::wstring& specialtyId) = 0;
    // An empty record on failure.
    virtual DatasetInfo GetDatasetInfo(const std::string& datasetId, ErrorCode& err) = 0;
    virtual DatasetInfo GetDatasetInfo(const std::string& datasetId) = 0;
    virtual DatasetInfo GetDatasetInfoByModelingId(const std::string& modelingId,
                                                   ErrorCode& err) = 0;
    virtual bool GetResourceStatus(ResourceStatus& status, ErrorCode& err) = 0;
    virtual bool GetResourceStatus(ResourceStatus& status) = 0;
    // The project of the modelling id last asked for is kept and handed out again.
    virtual std::shared_ptr<ICollaborationProject> GetProjectByModelingId(
        const std::string& modelingId, ErrorCode& err) = 0;
};

}  // namespace zel
