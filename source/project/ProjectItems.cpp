// The building items of a project, by revision, and their links to datasets.

#include <string>
#include <vector>

#include "project/Project.h"

namespace zel {

bool Project::GetLatestBuildingItems(std::vector<ProjectItemConfig>& /*items*/, int& /*revision*/,
                                     ErrorCode& /*err*/) {
    return false;
}

bool Project::GetLatestBuildingItems(std::vector<ProjectItemConfig>& items, int& revision) {
    ErrorCode err;
    return GetLatestBuildingItems(items, revision, err);
}

bool Project::GetBuildingItems(std::vector<ProjectItemConfig>& /*items*/, int /*revision*/,
                               ErrorCode& /*err*/) {
    return false;
}

bool Project::GetBuildingItems(std::vector<ProjectItemConfig>& items, int revision) {
    ErrorCode err;
    return GetBuildingItems(items, revision, err);
}

bool Project::AddBuildingItem(std::wstring& /*newItemId*/, int /*revision*/,
                              const std::wstring& /*itemData*/, ErrorCode& /*err*/) {
    return false;
}

bool Project::AddBuildingItem(HttpMessage& message, std::wstring& newItemId, int revision,
                              const std::wstring& itemData) {
    return RunReportingMessage(message, [&](ErrorCode& err) {
        return AddBuildingItem(newItemId, revision, itemData, err);
    });
}

bool Project::UpdateBuildingItem(int /*revision*/, const std::wstring& /*subItemId*/,
                                 const std::wstring& /*itemData*/, ErrorCode& /*err*/) {
    return false;
}

bool Project::UpdateBuildingItem(HttpMessage& message, int revision, const std::wstring& subItemId,
                                 const std::wstring& itemData) {
    return RunReportingMessage(message, [&](ErrorCode& err) {
        return UpdateBuildingItem(revision, subItemId, itemData, err);
    });
}

bool Project::DeleteBuildingItem(int /*revision*/, const std::wstring& /*subItemId*/,
                                 ErrorCode& /*err*/) {
    return false;
}

bool Project::DeleteBuildingItem(HttpMessage& message, int revision,
                                 const std::wstring& subItemId) {
    return RunReportingMessage(
        message, [&](ErrorCode& err) { return DeleteBuildingItem(revision, subItemId, err); });
}

bool Project::AssociateDatasetAndBuildingItem(const std::wstring& /*datasetId*/,
                                              const std::wstring& /*buildingItemId*/,
                                              ErrorCode& /*err*/) {
    return false;
}

bool Project::AssociateDatasetAndBuildingItem(const std::wstring& datasetId,
                                              const std::wstring& buildingItemId) {
    ErrorCode err;
    return AssociateDatasetAndBuildingItem(datasetId, buildingItemId, err);
}

bool Project::GetBuildingItemIdsByDatasetId(std::vector<std::wstring>& /*buildingItemIds*/,
                                            const std::wstring& /*datasetId*/, ErrorCode& /*err*/) {
    return false;
}

bool Project::GetBuildingItemIdsByDatasetId(std::vector<std::wstring>& buildingItemIds,
                                            const std::wstring& datasetId) {
    ErrorCode err;
    return GetBuildingItemIdsByDatasetId(buildingItemIds, datasetId, err);
}

bool Project::GetDatasetIdsByBuildingItemId(std::vector<std::wstring>& /*datasetIds*/,
                                            const std::wstring& /*buildingItemId*/,
                                            ErrorCode& /*err*/) {
    return false;
}

bool Project::GetDatasetIdsByBuildingItemId(std::vector<std::wstring>& datasetIds,
                                            const std::wstring& buildingItemId) {
    ErrorCode err;
    return GetDatasetIdsByBuildingItemId(datasetIds, buildingItemId, err);
}

}  // namespace zel
