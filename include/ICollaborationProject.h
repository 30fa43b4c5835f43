#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "CollaborationTeamInfo.h"
#include "ConfigType.h"
#include "DatasetInfo.h"
#include "IArchivePackage.h"
#include "ICollaborationFolder.h"
#include "ISpaceConfig.h"
#include "ProjectModelTypes.h"
#include "ProjectStandardProperty.h"
#include "ZELHTTPPayloadBuildingItem.h"
#include "ZelSDKExport.h"

namespace zel {

class IAxisGrid;
class IProjectFont;
struct HttpMessage;

// One project of the collaboration service. Projects come from Load, from the project manager's
// listings and from project creation, always as shared pointers.
//
// Every operation without an ErrorCode runs the one before it with a local ErrorCode, whose
// error is lost. The forms that take an HttpMessage instead fill it from that local error, on
// success too.
class ZELSDK_API ICollaborationProject {
public:
    ICollaborationProject();
    ICollaborationProject(const ICollaborationProject& other);
    ICollaborationProject& operator=(const ICollaborationProject& other);
    virtual ~ICollaborationProject();

    // Loads the project with this id; empty on failure. The project keeps the id as given.
    static std::shared_ptr<ICollaborationProject> Load(const std::wstring& projectId,
                                                       ErrorCode& err);
    static std::shared_ptr<ICollaborationProject> Load(const std::wstring& projectId);

    virtual std::wstring GetId() = 0;
    virtual std::wstring GetName() = 0;
    virtual int64_t GetSize() = 0;

    // ----- Folders: the pointers are owned by the project and valid until the next build of
    // the same tree.
    // The top folders.
    virtual std::vector<ICollaborationFolder*> GetFolders(ErrorCode& err) = 0;
    virtual std::vector<ICollaborationFolder*> GetFolders() = 0;
    // The same tree, read-only (call through a const project).
    virtual std::vector<const ICollaborationFolder*> GetFolders(ErrorCode& err) const = 0;
    virtual std::vector<const ICollaborationFolder*> GetFolders() const = 0;
    // Appends the project's root folder to `folders`.
    virtual bool GetProjectFolders(std::vector<ICollaborationFolder*>& folders, ErrorCode& err) = 0;

    // A ProjectStatus number.
    virtual int GetStatus() = 0;
    // The team's folder of this FolderType number; null when there is none.
    virtual ICollaborationFolder* GetTeamFolder(const std::wstring& teamId, int folderType) = 0;
    // A GridType number.
    virtual int GetGridType() = 0;

    // ----- Configurations. A version of -1 asks for the latest.
    virtual bool GetCachedAxisGridConfig(int version, std::string& configText, ErrorCode& err) = 0;
    // Owned by the project, valid until the next load of a grid.
    virtual IAxisGrid* GetAxisGrid(int version, ErrorCode& err) = 0;
    virtual IAxisGrid* GetAxisGrid(int version) = 0;
    virtual bool UpdateAxisGrid(IAxisGrid& grid, ErrorCode& err) = 0;
    virtual bool UpdateAxisGrid(IAxisGrid& grid) = 0;
    virtual bool GetSpaceConfig(int version, std::wstring& configText, ErrorCode& err) = 0;
    virtual std::shared_ptr<ISpaceConfig> GetSpaceConfig(int version, ErrorCode& err) = 0;
    virtual std::shared_ptr<ISpaceConfig> GetSpaceConfig(int version) = 0;
    virtual std::vector<int> GetSpaceConfigVersions(ErrorCode& err) = 0;
    virtual std::vector<int> GetSpaceConfigVersions() = 0;
    virtual std::vector<int> GetAxisGridConfigVersions(ErrorCode& err) = 0;
    virtual std::vector<int> GetAxisGridConfigVersions() = 0;

    // ----- Archive packages, permissions, fonts, standard properties, specialties.
    virtual bool GetArchivePackageList(std::vector<std::shared_ptr<IArchivePackage>>& packages,
                                       ErrorCode& err) = 0;
    virtual bool GetArchivePackageList(std::vector<std::shared_ptr<IArchivePackage>>& packages) = 0;
    // Resource -> permission type: 1 read, 2 write, 3 soft write, 0 none of these.
    virtual bool GetPermissionTypes(std::map<std::wstring, int>& types, ErrorCode& err) = 0;
    virtual bool GetPermissionTypes(std::map<std::wstring, int>& types) = 0;
    // Appends the project's fonts.
    virtual bool GetProjectFonts(std::vector<std::shared_ptr<IProjectFont>>& fonts,
                                 ErrorCode& err) = 0;
    virtual bool GetProjectFonts(std::vector<std::shared_ptr<IProjectFont>>& fonts) = 0;
    // Replaces `properties` by the project's standard properties.
    virtual bool GetProjectStandardProperties(std::vector<ProjectStandardProperty>& properties,
                                              ErrorCode& err) = 0;
    virtual bool GetProjectStandardProperties(std::vector<ProjectStandardProperty>& properties) = 0;
    virtual bool GetSpecialtyTypes(std::map<SpecialtyType, std::wstring>& types,
                                   ErrorCode& err) = 0;
    virtual bool GetSpecialtyTypes(std::map<SpecialtyType, std::wstring>& types) = 0;
    // The new specialty's id; empty on failure.
    virtual std::wstring CreateSpecialty(SpecialtyType type, const std::wstring& name,
                                         ErrorCode& err) = 0;

    // ----- Teams and datasets.
    // Appends the project's teams.
    virtual bool GetTeams(std::vector<CollaborationTeamInfo>& teams, ErrorCode& err) = 0;
    // Appends the project's datasets in this state (draft or committed).
    virtual bool GetDatasetBySatatus(DatasetStatus status, std::vector<DatasetInfo>& datasets,
                                     ErrorCode& err) = 0;
    // A work-unit dataset in a team; a record with an empty id on failure.
    virtual DatasetInfo CreateDataset(const std::wstring& name, const std::wstring& teamId,
                                      const std::wstring& specialtyId, const std::wstring& ownerId,
                                      ErrorCode& err) = 0;
    virtual DatasetInfo CreateDataset(const std::wstring& name, const std::wstring& teamId,
                                      const std::wstring& specialtyId,
                                      const std::wstring& ownerId) = 0;
    // As CreateDataset, asking for this dataset id (an empty id lets the service choose).
    virtual DatasetInfo CreateDatasetById(const std::string& datasetId, const std::wstring& name,
                                          const std::wstring& teamId,
                                          const std::wstring& specialtyId,
                                          const std::wstring& ownerId, ErrorCode& err) = 0;
    virtual DatasetInfo CreateDatasetById(const std::string& datasetId, const std::wstring& name,
                                          const std::wstring& teamId,
                                          const std::wstring& specialtyId,
                                          const std::wstring& ownerId) = 0;

    // ----- Building items, by revision.
    virtual bool GetLatestBuildingItems(std::vector<ProjectItemConfig>& items, int& revision,
                                        ErrorCode& err) = 0;
    virtual bool GetLatestBuildingItems(std::vector<ProjectItemConfig>& items, int& revision) = 0;
    virtual bool GetBuildingItems(std::vector<ProjectItemConfig>& items, int revision,
                                  ErrorCode& err) = 0;
    virtual bool GetBuildingItems(std::vector<ProjectItemConfig>& items, int revision) = 0;
    virtual bool AddBuildingItem(std::wstring& newItemId, int revision,
                                 const std::wstring& itemData, ErrorCode& err) = 0;
    virtual bool AddBuildingItem(HttpMessage& message, std::wstring& newItemId, int revision,
                                 const std::wstring& itemData) = 0;
    virtual bool UpdateBuildingItem(int revision, const std::wstring& subItemId,
                                    const std::wstring& itemData, ErrorCode& err) = 0;
    virtual bool UpdateBuildingItem(HttpMessage& message, int revision,
                                    const std::wstring& subItemId,
                                    const std::wstring& itemData) = 0;
    virtual bool DeleteBuildingItem(int revision, const std::wstring& subItemId,
                                    ErrorCode& err) = 0;
    virtual bool DeleteBuildingItem(HttpMessage& message, int revision,
                                    const std::wstring& subItemId) = 0;
    virtual bool AssociateDatasetAndBuildingItem(const std::wstring& datasetId,
                                                 const std::wstring& buildingItemId,
                                                 ErrorCode& err) = 0;
    virtual bool AssociateDatasetAndBuildingItem(const std::wstring& datasetId,
                                                 const std::wstring& buildingItemId) = 0;
    virtual bool GetBuildingItemIdsByDatasetId(std::vector<std::wstring>& buildingItemIds,
                                               const std::wstring& datasetId, ErrorCode& err) = 0;
    virtual bool GetBuildingItemIdsByDatasetId(std::vector<std::wstring>& buildingItemIds,
                                               const std::wstring& datasetId) = 0;
    virtual bool GetDatasetIdsByBuildingItemId(std::vector<std::wstring>& datasetIds,
                                               const std::wstring& buildingItemId,
                                               ErrorCode& err) = 0;
    virtual bool GetDatasetIdsByBuildingItemId(std::vector<std::wstring>& datasetIds,
                                               const std::wstring& buildingItemId) = 0;

    // ----- Configurations of building items, and component ids.
    virtual bool GetLatestProjectItemConfig(ProjectItemConfig& config,
                                            const std::wstring& subItemId, ConfigType configType,
                                            ErrorCode& err) = 0;
    virtual bool GetLatestProjectItemConfig(ProjectItemConfig& config,
                                            const std::wstring& subItemId,
                                            ConfigType configType) = 0;
    virtual bool GetProjectItemConfig(ProjectItemConfig& config, const std::wstring& subItemId,
                                      ConfigType configType, int version, ErrorCode& err) = 0;
    virtual bool GetProjectItemConfig(ProjectItemConfig& config, const std::wstring& subItemId,
                                      ConfigType configType, int version) = 0;
    virtual bool CreateProjectItemConfig(const std::wstring& subItemId, ConfigType configType,
                                         const std::wstring& configContent, ErrorCode& err) = 0;
    virtual bool CreateProjectItemConfig(HttpMessage& message, const std::wstring& subItemId,
                                         ConfigType configType,
                                         const std::wstring& configContent) = 0;
    virtual bool UpdateProjectItemConfig(const std::wstring& subItemId, ConfigType configType,
                                         int version, const std::wstring& configContent,
                                         ErrorCode& err) = 0;
    virtual bool UpdateProjectItemConfig(HttpMessage& message, const std::wstring& subItemId,
                                         ConfigType configType, int version,
                                         const std::wstring& configContent) = 0;
    virtual bool AddComponentsWithIds(const std::map<std::wstring, std::wstring>& componentIds,
                                      ErrorCode& err) = 0;
    virtual bool AddComponentsWithIds(const std::map<std::wstring, std::wstring>& componentIds) = 0;
};

}  // namespace zel
