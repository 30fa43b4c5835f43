#pragma once

// Web service operations: folders and datasets (defined in NetworkFolders.cpp).

#include <cpprest/json.h>

#include <map>

#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "DatasetInfo.h"
#include "ZELHTTPPayloadFolder.h"

namespace zel {
namespace ZelWebService {

// GET "/folder/byproject?projectId="; `folders` replaced only by a non-empty array.
bool GetAllFoldersByProject(ErrorCode& err, const std::wstring& projectId,
                            std::vector<http::ZELHTTPPayloadFolder>& folders);
// GET "/projects/{projectId}/rootfolder"; `folder` assigned only when the answer has "data".
bool GetRootFolderOfProject(ErrorCode& err, const std::wstring& projectId,
                            http::ZELHTTPPayloadFolder& folder);
// GET "/folders/{folderId}/subfolders?recursive=true|false".
bool GetSubFoldersOfParentFolder(ErrorCode& err, const std::wstring& parentFolderId, bool recursive,
                                 std::vector<http::ZELHTTPPayloadFolder>& folders);
// GET "/dataset/byfolder?folderId="; `datasets` replaced only by a non-empty array.
bool GetDataSetsByFolder(ErrorCode& err, const std::wstring& folderId,
                         std::vector<http::ZELHTTPPayloadDataSet>& datasets);
// GET "/projects/{projectId}/dataSets/byStatus?status="; `datasets` cleared first.
bool GetDatasetsByStatus(ErrorCode& err, const std::wstring& projectId, const std::wstring& status,
                         std::vector<DatasetInfo>& datasets);
// GET "/v2/dataSets/{dataSetId}"; needs the mark 10000 and "data".
bool GetDatasetInfo(ErrorCode& err, const std::string& datasetId, DatasetInfo& info);
// POST "/dataset/modelingid" with [modelingId]; needs a "data" array of exactly one element.
bool GetDatasetInfoByModelingId(ErrorCode& err, const std::string& modelingId, DatasetInfo& info);
// POST "/v2/dataSets"; the request needs a name and a folder id or a team id.
bool CreateDataset(ErrorCode& err, const http::ZELHTTPPayloadDataSet& request,
                   http::ZELHTTPPayloadDataSet& created);
// GET "/folder/hasdataset?datasetId="; the answer's top-level "projectId", empty on failure.
std::wstring getProjectIdByDataset(ErrorCode& err, const std::string& datasetId);
// POST "/dataset/modelingid" with [modelingId]; the first element's "projectId", empty on
// failure.
std::wstring getProjectIdByModelingId(ErrorCode& err, const std::string& modelingId);
// GET "/projects/{projectId}/users/{userId}/permission" under "authorization"; true on any 200,
// `permission` assigned only when the answer carries the mark 10000 and "data".
bool GetAuthorizationOfUserInProject(ErrorCode& err, web::json::value& permission,
                                     const std::wstring& projectId, const std::wstring& userId);
// The same read into the user's permission type per resource (ZelPayloadProcessor's
// CreatePermissionTypesByJson); false when the call failed or left no permission list.
bool GetPermissionTypesOfUserInProject(ErrorCode& err, const std::wstring& projectId,
                                       const std::wstring& userId,
                                       std::map<std::wstring, int>& types);

}  // namespace ZelWebService
}  // namespace zel
