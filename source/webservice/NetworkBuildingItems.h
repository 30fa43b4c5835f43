#pragma once

// Web service operations: building items and the configuration envelope (defined in
// NetworkBuildingItems.cpp).

#include <cpprest/http_msg.h>
#include <cpprest/json.h>

#include <optional>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ConfigType.h"
#include "ZELHTTPPayloadBuildingItem.h"
#include "webservice/RequestCore.h"

namespace zel {
namespace ZelWebService {

// Under "project", with the default client. A status other than 200 logs
// "[ZELSDK]Project::<operation> - code:<status>" and gives false with nothing assigned to `err`;
// a 200 answer without the expected "data" is a success with the outputs untouched. A vector
// resized to the length of an answer's list holds only what that answer gave: entries it
// held before start from their default.

// {"appKey": "BIM-MODEL", "schemaVersion", "schemaKey", "data": the document} in this order,
// schema key and version by type: SubItem "SubItem" 1, ElevationSet "ElevationSet" 1,
// SubItemGridConfig "GridConfig" 4, Coordinate "Coordinate" 1. Empty for any other type and
// for a document that is not JSON.
std::wstring CreateConfigEnvelopeJson(const std::wstring& document, const ConfigType& type);
// The "data" member of a stored envelope: an object or array as its JSON text, a string as it
// is; empty for anything else and for a text that is not JSON.
std::wstring ExtractDataMember(const std::wstring& envelope);

// Sends `document` in the envelope of `type` as the text body of `method` `path`. Refused
// before anything is sent, with FAILED and a GenericError naming `operation` and the problem,
// when the type has no envelope or the document is not JSON.
std::optional<web::http::http_response> SendConfigEnvelope(
    ErrorCode& err, const std::wstring& operation, const web::http::method& method,
    const core::RequestPath& path, const std::wstring& document, ConfigType type);
// Takes "version" (integer), "configValue" (string, through ExtractDataMember), "birthTime" and
// "creationTime" (strings) of a stored configuration into `record`; other members of the wrong
// type or missing leave their fields as they were.
void ReadStoredConfig(const web::json::value& stored, ProjectItemConfig& record);
// "[ZELSDK]Project::" + operation: the failure line's name of these operations.
std::wstring ConfigLogName(const std::wstring& operation);

// POST "/v2/{projectId}/sub_item/{revision}" with the SubItem envelope; `newItemId` set from the
// answer's "data"."id".
bool AddBuildingItem(ErrorCode& err, std::wstring& newItemId, const std::wstring& projectId,
                     int revision, const std::wstring& document);
// PUT "/v2/{projectId}/sub_item/{subItemId}/{revision}" with the SubItem envelope.
bool UpdateBuildingItem(ErrorCode& err, const std::wstring& projectId, int revision,
                        const std::wstring& subItemId, const std::wstring& document);
// DELETE "/v2/{projectId}/sub_item/{subItemId}/{revision}".
bool DeleteBuildingItem(ErrorCode& err, const std::wstring& projectId, int revision,
                        const std::wstring& subItemId);
// GET "/v2/{projectId}/sub_item/{subItemId}/version/{version}"; type SubItem and the id set
// before the request, the rest from the "data" object.
bool GetBuildingItem(ErrorCode& err, ProjectItemConfig& record, const std::wstring& projectId,
                     const std::wstring& subItemId, int version);
// GET "/v2/{projectId}/sub_item/{subItemId}/latest"; as GetBuildingItem.
bool GetLatestBuildingItem(ErrorCode& err, ProjectItemConfig& record, const std::wstring& projectId,
                           const std::wstring& subItemId);
// GET "/v2/{projectId}/sub_item/revision/{revision}"; one record per element of "data".
bool GetBuildingItems(ErrorCode& err, std::vector<ProjectItemConfig>& records,
                      const std::wstring& projectId, int revision);
// POST "/design/config/data/bind" with {"cfgId", "configType": "SubItem", "dataId",
// "projectId"}.
bool AssociateDatasetAndBuildingItem(ErrorCode& err, const std::wstring& projectId,
                                     const std::wstring& datasetId,
                                     const std::wstring& buildingItemId);
// GET "/design/config/data/by/design?dataId=&projectId=&type=SubItem"; the numbers "cfgId" in
// decimal (a fraction cut toward zero).
bool GetBuildingItemIdsByDatasetId(ErrorCode& err, std::vector<std::wstring>& buildingItemIds,
                                   const std::wstring& projectId, const std::wstring& datasetId);
// GET "/design/config/data/by/cfg?cfgId=&projectId=&type=SubItem"; the strings "dataId".
bool GetDatasetIdsByBuildingItemId(ErrorCode& err, std::vector<std::wstring>& datasetIds,
                                   const std::wstring& projectId,
                                   const std::wstring& buildingItemId);

}  // namespace ZelWebService
}  // namespace zel
