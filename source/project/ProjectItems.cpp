// The building items of a project, by revision, and their links to datasets.

#include <string>
#include <vector>

#include "project/Project.h"
#include "project/ProjectFacade.h"
#include "webservice/NetworkBuildingItems.h"
#include "webservice/NetworkItemConfigs.h"

namespace zel {

namespace {

// The building-item operations and the line each writes when it fails.
const FacadeOperation kGetLatestBuildingItems{ZEL_API_SITE("zel::Project::GetLatestBuildingItems"),
                                              FailureLevel::Warn,
                                              L"Failed to get latest building items."};
// From here on each operation carries FailureLevel::Error; the latest-items query above is the one
// that carries Warn.
const FacadeOperation kGetBuildingItems{ZEL_API_SITE("zel::Project::GetBuildingItems"),
                                        FailureLevel::Error, L"Project::GetBuildingItems error!"};
const FacadeOperation kAddBuildingItem{ZEL_API_SITE("zel::Project::AddBuildingItem"),
                                       FailureLevel::Error, L"Project::AddBuildingItem error!"};
const FacadeOperation kUpdateBuildingItem{ZEL_API_SITE("zel::Project::UpdateBuildingItem"),
                                          FailureLevel::Error,
                                          L"Project::UpdateBuildingItem error!"};
const FacadeOperation kDeleteBuildingItem{ZEL_API_SITE("zel::Project::DeleteBuildingItem"),
                                          FailureLevel::Error,
                                          L"Project::DeleteBuildingItem error!"};
const FacadeOperation kAssociateDatasetAndBuildingItem{
    ZEL_API_SITE("zel::Project::AssociateDatasetAndBuildingItem"), FailureLevel::Error,
    L"Project::AssociateDatasetAndBuildingItem error!"};
const FacadeOperation kGetBuildingItemIdsByDatasetId{
    ZEL_API_SITE("zel::Project::GetBuildingItemIdsByDatasetId"), FailureLevel::Error,
    L"Project::GetBuildingItemIdsByDatasetId error!"};
const FacadeOperation kGetDatasetIdsByBuildingItemId{
    ZEL_API_SITE("zel::Project::GetDatasetIdsByBuildingItemId"), FailureLevel::Error,
    L"Project::GetDatasetIdsByBuildingItemId error!"};

}  // namespace

// Asks for the newest configuration of type SubItem, with the project id sent both as project and
// as owner. Success hangs on the revision and not on the list: revision 0 with no items meets the
// condition, while a revision still at -1 does not.
bool Project::GetLatestBuildingItems(std::vector<ProjectItemConfig>& items, int& revision,
                                     ErrorCode& err) {
    // Both outputs are reset because they outlive the call. The check below reads `revision` by
    // reference, so a 7 left by an earlier call would meet `revision >= 0` even if nothing had
    // been written this time.
    items.clear();
    revision = -1;
    // The project is its own binder of building items.
    return CheckedFacadeCall(
        kGetLatestBuildingItems, [&] { return revision >= 0; },
        &ZelWebService::GetLatestConfigByProjectIdAndOwnerId, err, items, revision, m_id, m_id,
        ConfigType::SubItem);
}

// For callers that need no details: the error goes into a local ErrorCode and is dropped, so the
// return value is the sole sign of failure.
bool Project::GetLatestBuildingItems(std::vector<ProjectItemConfig>& items, int& revision) {
    ErrorCode err;
    return GetLatestBuildingItems(items, revision, err);
}

// Fetches the items of one given revision. Unlike the latest-items query, the condition here looks
// at the list itself, so an answer without items does not count as success.
bool Project::GetBuildingItems(std::vector<ProjectItemConfig>& items, int revision,
                               ErrorCode& err) {
    // The check depends on this: items left from an earlier call would make `!items.empty()` true
    // for a revision that returned none.
    items.clear();
    // A revision without items is no revision of this project.
    return CheckedFacadeCall(
        kGetBuildingItems, [&] { return !items.empty(); }, &ZelWebService::GetBuildingItems, err,
        items, m_id, revision);
}

bool Project::GetBuildingItems(std::vector<ProjectItemConfig>& items, int revision) {
    ErrorCode err;
    return GetBuildingItems(items, revision, err);
}

// `newItemId` is the output and comes first, ahead of the project id. It is not reset here, so
// read it only after a true result. `itemData` is handed on as it is, without being parsed or
// checked.
bool Project::AddBuildingItem(std::wstring& newItemId, int revision, const std::wstring& itemData,
                              ErrorCode& err) {
    return FacadeCall(kAddBuildingItem, &ZelWebService::AddBuildingItem, err, newItemId, m_id,
                      revision, itemData);
}

// Leads back to the ErrorCode overload, so the request and its failure line are the same for both.
// RunReportingMessage supplies the ErrorCode that the lambda passes on; the leading HttpMessage is
// what selects this overload.
bool Project::AddBuildingItem(HttpMessage& message, std::wstring& newItemId, int revision,
                              const std::wstring& itemData) {
    return RunReportingMessage(message, [&](ErrorCode& err) {
        return AddBuildingItem(newItemId, revision, itemData, err);
    });
}

// Has no output but the result and `err`. `subItemId` and `itemData` are both wide strings, so
// swapping them would still compile; keep the order the service call expects.
bool Project::UpdateBuildingItem(int revision, const std::wstring& subItemId,
                                 const std::wstring& itemData, ErrorCode& err) {
    return FacadeCall(kUpdateBuildingItem, &ZelWebService::UpdateBuildingItem, err, m_id, revision,
                      subItemId, itemData);
}

bool Project::UpdateBuildingItem(HttpMessage& message, int revision, const std::wstring& subItemId,
                                 const std::wstring& itemData) {
    return RunReportingMessage(message, [&](ErrorCode& err) {
        return UpdateBuildingItem(revision, subItemId, itemData, err);
    });
}

// The item is named by project, revision and item id together, so the caller must pass the
// revision it means and not just the id.
bool Project::DeleteBuildingItem(int revision, const std::wstring& subItemId, ErrorCode& err) {
    return FacadeCall(kDeleteBuildingItem, &ZelWebService::DeleteBuildingItem, err, m_id, revision,
                      subItemId);
}

bool Project::DeleteBuildingItem(HttpMessage& message, int revision,
                                 const std::wstring& subItemId) {
    return RunReportingMessage(
        message, [&](ErrorCode& err) { return DeleteBuildingItem(revision, subItemId, err); });
}

// The link is made between two ids within the project; no revision is passed. Both ids have the
// same type, and the dataset id must come first.
bool Project::AssociateDatasetAndBuildingItem(const std::wstring& datasetId,
                                              const std::wstring& buildingItemId, ErrorCode& err) {
    return FacadeCall(kAssociateDatasetAndBuildingItem,
                      &ZelWebService::AssociateDatasetAndBuildingItem, err, m_id, datasetId,
                      buildingItemId);
}

bool Project::AssociateDatasetAndBuildingItem(const std::wstring& datasetId,
                                              const std::wstring& buildingItemId) {
    ErrorCode err;
    return AssociateDatasetAndBuildingItem(datasetId, buildingItemId, err);
}

// The link lists are emptied first, so that ids of an earlier call never pass for an answer.
bool Project::GetBuildingItemIdsByDatasetId(std::vector<std::wstring>& buildingItemIds,
                                            const std::wstring& datasetId, ErrorCode& err) {
    buildingItemIds.clear();
    // Uses the plain FacadeCall with no condition on the list: an empty list is not turned into a
    // failure here, as a dataset may have no linked items.
    return FacadeCall(kGetBuildingItemIdsByDatasetId, &ZelWebService::GetBuildingItemIdsByDatasetId,
                      err, buildingItemIds, m_id, datasetId);
}

bool Project::GetBuildingItemIdsByDatasetId(std::vector<std::wstring>& buildingItemIds,
                                            const std::wstring& datasetId) {
    ErrorCode err;
    return GetBuildingItemIdsByDatasetId(buildingItemIds, datasetId, err);
}

// The reverse lookup of GetBuildingItemIdsByDatasetId, with the same reset of the list and the
// same treatment of an empty answer; only the id after `m_id` changes its meaning.
bool Project::GetDatasetIdsByBuildingItemId(std::vector<std::wstring>& datasetIds,
                                            const std::wstring& buildingItemId, ErrorCode& err) {
    datasetIds.clear();
    return FacadeCall(kGetDatasetIdsByBuildingItemId, &ZelWebService::GetDatasetIdsByBuildingItemId,
                      err, datasetIds, m_id, buildingItemId);
}

bool Project::GetDatasetIdsByBuildingItemId(std::vector<std::wstring>& datasetIds,
                                            const std::wstring& buildingItemId) {
    ErrorCode err;
    return GetDatasetIdsByBuildingItemId(datasetIds, buildingItemId, err);
}

}  // namespace zel
