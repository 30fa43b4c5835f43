#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ICollaborationProject.h"
#include "ZELHTTPPayloadArchive.h"
#include "ZELHTTPPayloadProject.h"
#include "datamodel/EnumTexts.h"

namespace zel {

// The stored versions of a project's space configuration and axis grid, in the service's order;
// nothing when the request failed or its answer could not be read (an empty list is an answer).
std::optional<std::vector<int>> FetchSpaceConfigVersions(const std::wstring& projectId,
                                                         ErrorCode& err);
std::optional<std::vector<int>> FetchAxisGridConfigVersions(const std::wstring& projectId,
                                                            ErrorCode& err);

class ArchivePackage;
class Folder;

// The project behind ICollaborationProject. Its implementation is split by area:
// ProjectCore (construction, accessors, standard properties), ProjectFolders, ProjectTeams
// (teams and datasets), ProjectConfiguration (space configuration and axis grid),
// ProjectArchives, ProjectSpecialties (specialties and permission types), ProjectFonts,
// ProjectItems (building items) and ProjectItemConfigs (item configurations, component ids).
//
// A project reached through the modelling-id cache is shared by the sibling libraries' threads,
// so its caches are read and written under m_cacheMutex; no request runs under it.
class Project : public ICollaborationProject {
public:
    Project(const std::wstring& id, const std::wstring& name, const std::wstring& creationTime,
            const std::wstring& description, int status, int gridType, int64_t size);
    ~Project() override;
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    // A project of a service answer: the answer's id, no standard properties.
    static std::shared_ptr<ICollaborationProject> FromPayload(
        const http::ZELHTTPPayloadProject& payload);

    std::wstring GetId() override;
    std::wstring GetName() override;
    int64_t GetSize() override;

    std::vector<ICollaborationFolder*> GetFolders(ErrorCode& err) override;
    std::vector<ICollaborationFolder*> GetFolders() override;
    std::vector<const ICollaborationFolder*> GetFolders(ErrorCode& err) const override;
    std::vector<const ICollaborationFolder*> GetFolders() const override;
    bool GetProjectFolders(std::vector<ICollaborationFolder*>& folders, ErrorCode& err) override;

    int GetStatus() override;
    ICollaborationFolder* GetTeamFolder(const std::wstring& teamId, int folderType) override;
    int GetGridType() override;

    bool GetCachedAxisGridConfig(int version, std::string& configText, ErrorCode& err) override;
    IAxisGrid* GetAxisGrid(int version, ErrorCode& err) override;
    IAxisGrid* GetAxisGrid(int version) override;
    bool UpdateAxisGrid(IAxisGrid& grid, ErrorCode& err) override;
    bool UpdateAxisGrid(IAxisGrid& grid) override;
    bool GetSpaceConfig(int version, std::wstring& configText, ErrorCode& err) override;
    std::shared_ptr<ISpaceConfig> GetSpaceConfig(int version, ErrorCode& err) override;
    std::shared_ptr<ISpaceConfig> GetSpaceConfig(int version) override;
    std::vector<int> GetSpaceConfigVersions(ErrorCode& err) override;
    std::vector<int> GetSpaceConfigVersions() override;
    std::vector<int> GetAxisGridConfigVersions(ErrorCode& err) override;
    std::vector<int> GetAxisGridConfigVersions() override;

    bool GetArchivePackageList(std::vector<std::shared_ptr<IArchivePackage>>& packages,
                               ErrorCode& err) override;
    bool GetArchivePackageList(std::vector<std::shared_ptr<IArchivePackage>>& packages) override;
    bool GetPermissionTypes(std::map<std::wstring, int>& types, ErrorCode& err) override;
    bool GetPermissionTypes(std::map<std::wstring, int>& types) override;
    bool GetProjectFonts(std::vector<std::shared_ptr<IProjectFont>>& fonts,
                         ErrorCode& err) override;
    bool GetProjectFonts(std::vector<std::shared_ptr<IProjectFont>>& fonts) override;
    bool GetProjectStandardProperties(std::vector<ProjectStandardProperty>& properties,
                                      ErrorCode& err) override;
    bool GetProjectStandardProperties(std::vector<ProjectStandardProperty>& properties) override;
    bool GetSpecialtyTypes(std::map<SpecialtyType, std::wstring>& types, ErrorCode& err) override;
    bool GetSpecialtyTypes(std::map<SpecialtyType, std::wstring>& types) override;
    std::wstring CreateSpecialty(SpecialtyType type, const std::wstring& name,
                                 ErrorCode& err) override;

    bool GetTeams(std::vector<CollaborationTeamInfo>& teams, ErrorCode& err) override;
    bool GetDatasetBySatatus(DatasetStatus status, std::vector<DatasetInfo>& datasets,
                             ErrorCode& err) override;
    DatasetInfo CreateDataset(const std::wstring& name, const std::wstring& teamId,
                              const std::wstring& specialtyId, const std::wstring& ownerId,
                              ErrorCode& err) override;
    DatasetInfo CreateDataset(const std::wstring& name, const std::wstring& teamId,
                              const std::wstring& specialtyId,
                              const std::wstring& ownerId) override;
    DatasetInfo CreateDatasetById(const std::string& datasetId, const std::wstring& name,
                                  const std::wstring& teamId, const std::wstring& specialtyId,
                                  const std::wstring& ownerId, ErrorCode& err) override;
    DatasetInfo CreateDatasetById(const std::string& datasetId, const std::wstring& name,
                                  const std::wstring& teamId, const std::wstring& specialtyId,
                                  const std::wstring& ownerId) override;

    bool GetLatestBuildingItems(std::vector<ProjectItemConfig>& items, int& revision,
                                ErrorCode& err) override;
    bool GetLatestBuildingItems(std::vector<ProjectItemConfig>& items, int& revision) override;
    bool GetBuildingItems(std::vector<ProjectItemConfig>& items, int revision,
                          ErrorCode& err) override;
    bool GetBuildingItems(std::vector<ProjectItemConfig>& items, int revision) override;
    bool AddBuildingItem(std::wstring& newItemId, int revision, const std::wstring& itemData,
                         ErrorCode& err) override;
    bool AddBuildingItem(HttpMessage& message, std::wstring& newItemId, int revision,
                         const std::wstring& itemData) override;
    bool UpdateBuildingItem(int revision, const std::wstring& subItemId,
                            const std::wstring& itemData, ErrorCode& err) override;
    bool UpdateBuildingItem(HttpMessage& message, int revision, const std::wstring& subItemId,
                            const std::wstring& itemData) override;
    bool DeleteBuildingItem(int revision, const std::wstring& subItemId, ErrorCode& err) override;
    bool DeleteBuildingItem(HttpMessage& message, int revision,
                            const std::wstring& subItemId) override;
    bool AssociateDatasetAndBuildingItem(const std::wstring& datasetId,
                                         const std::wstring& buildingItemId,
                                         ErrorCode& err) override;
    bool AssociateDatasetAndBuildingItem(const std::wstring& datasetId,
                                         const std::wstring& buildingItemId) override;
    bool GetBuildingItemIdsByDatasetId(std::vector<std::wstring>& buildingItemIds,
                                       const std::wstring& datasetId, ErrorCode& err) override;
    bool GetBuildingItemIdsByDatasetId(std::vector<std::wstring>& buildingItemIds,
                                       const std::wstring& datasetId) override;
    bool GetDatasetIdsByBuildingItemId(std::vector<std::wstring>& datasetIds,
                                       const std::wstring& buildingItemId, ErrorCode& err) override;
    bool GetDatasetIdsByBuildingItemId(std::vector<std::wstring>& datasetIds,
                                       const std::wstring& buildingItemId) override;

    bool GetLatestProjectItemConfig(ProjectItemConfig& config, const std::wstring& subItemId,
                                    ConfigType configType, ErrorCode& err) override;
    bool GetLatestProjectItemConfig(ProjectItemConfig& config, const std::wstring& subItemId,
                                    ConfigType configType) override;
    bool GetProjectItemConfig(ProjectItemConfig& config, const std::wstring& subItemId,
                              ConfigType configType, int version, ErrorCode& err) override;
    bool GetProjectItemConfig(ProjectItemConfig& config, const std::wstring& subItemId,
                              ConfigType configType, int version) override;
    bool CreateProjectItemConfig(const std::wstring& subItemId, ConfigType configType,
                                 const std::wstring& configContent, ErrorCode& err) override;
    bool CreateProjectItemConfig(HttpMessage& message, const std::wstring& subItemId,
                                 ConfigType configType, const std::wstring& configContent) override;
    bool UpdateProjectItemConfig(const std::wstring& subItemId, ConfigType configType, int version,
                                 const std::wstring& configContent, ErrorCode& err) override;
    bool UpdateProjectItemConfig(HttpMessage& message, const std::wstring& subItemId,
                                 ConfigType configType, int version,
                                 const std::wstring& configContent) override;
    bool AddComponentsWithIds(const std::map<std::wstring, std::wstring>& componentIds,
                              ErrorCode& err) override;
    bool AddComponentsWithIds(const std::map<std::wstring, std::wstring>& componentIds) override;

    // Replaces the standard-property list.
    void SetProjectStandardProperties(
        std::shared_ptr<std::vector<ProjectStandardProperty>> properties);

    // The grid of one version, empty on failure.
    std::shared_ptr<IAxisGrid> GetAxisGridConfig(int version, ErrorCode& err);
    // The configuration text of one version; `configText` is written only on success.
    bool GetAxisGridConfig(int version, std::string& configText, ErrorCode& err);

    // The latest version of each package and the unit versions their contents name.
    bool GetArchiveUnitInPackage(
        const std::vector<std::wstring>& packageIds,
        std::map<std::wstring, http::ZELHTTPPayloadArchivePackageVersion>& latestVersions,
        std::map<int, http::ZELHTTPPayloadArchiveUnitVersion>& unitVersions, ErrorCode& err);
    // Builds the archive units into the packages.
    bool AddArchiveUnitToPackage(
        std::vector<std::shared_ptr<ArchivePackage>>& packages,
        const std::map<std::wstring, http::ZELHTTPPayloadArchivePackageVersion>& latestVersions,
        const std::map<int, http::ZELHTTPPayloadArchiveUnitVersion>& unitVersions, ErrorCode& err);

private:
    // The version a cached axis grid must have to answer a request for `version` (-1 resolved
    // to the last listed version); nothing when no grid is cached or no latest version is known.
    std::optional<int> CacheableAxisGridVersion(int version);
    // The cached grid when it has `version`, else null.
    IAxisGrid* CachedAxisGrid(int version) const;
    // The document of the cached grid when it has `version`.
    std::optional<std::string> CachedAxisGridText(int version) const;
    // Puts a loaded grid (an empty one included) into the cache and returns what the cache then
    // holds. A grid of the version already cached keeps the cached object, so pointers handed out
    // for that version stay valid.
    IAxisGrid* StoreAxisGrid(std::shared_ptr<IAxisGrid> grid);

    // The standard-property list, empty while it has not been fetched.
    std::shared_ptr<std::vector<ProjectStandardProperty>> CachedStandardProperties() const;

    std::wstring m_id;
    std::wstring m_name;
    std::wstring m_creationTime;
    std::wstring m_description;
    int m_status = 0;
    std::shared_ptr<IAxisGrid> m_axisGrid;
    int m_gridType = 0;
    std::shared_ptr<std::vector<ProjectStandardProperty>> m_standardProperties;
    int64_t m_size = 0;
    std::vector<std::shared_ptr<Folder>> m_rootFolders;
    std::vector<std::shared_ptr<Folder>> m_projectRootFolders;
    // Held while a folder tree is built or walked, so that two builds never interleave and a
    // walk never sees a tree being released. Recursive: GetTeamFolder walks the tree that its
    // own GetFolders call builds.
    mutable std::recursive_mutex m_folderMutex;
    mutable std::mutex m_cacheMutex;
};

// The standard properties of a project answer, in answer order; never empty.
std::shared_ptr<std::vector<ProjectStandardProperty>> ToProjectStandardProperties(
    const http::ZELHTTPPayloadProject& project);
// The PropertyValueType number of a type name, compared exactly; -1 for any other text.
int ParsePropertyType(const std::string& typeName);

}  // namespace zel
