#pragma once

// The payload processor's readers of folders, datasets, versions and permissions (defined in
// ZelPayloadProcessorFolder.cpp, ZelPayloadProcessorVersion.cpp and
// ZelPayloadProcessorPermission.cpp).

#include <cpprest/json.h>

#include <map>
#include <string>
#include <vector>

#include "DatasetInfo.h"
#include "ZELHTTPPayloadFolder.h"
#include "ZELHTTPPayloadVersionMVD.h"
#include "ZELHTTPPermissionInfo.h"
#include "datamodel/ZelPayloadProcessorFields.h"

namespace zel {
namespace ZelPayloadProcessor {

// One folder object; members missing or not strings give empty texts.
http::ZELHTTPPayloadFolder CreatePayloadFolderByJson(const web::json::value& folder);

// Replaces `result` when `folders` is a non-empty array of folders; otherwise leaves it.
void CreatePayloadFoldersByJson(const web::json::value& folders,
                                std::vector<http::ZELHTTPPayloadFolder>& result);

// One dataset object; tipVersion 0 and codeVersion -1 unless sent as integers.
http::ZELHTTPPayloadDataSet CreatePayloadDataSetByJson(const web::json::value& dataset);

// Replaces `result` when `datasets` is a non-empty array of datasets; otherwise leaves it.
void CreatePayloadDataSetsByJson(const web::json::value& datasets,
                                 std::vector<http::ZELHTTPPayloadDataSet>& result);

// One dataset record object, its resource type turned into a category.
DatasetInfo CreateDatasetInfosByJson(const web::json::value& dataset);
// One dataset per element of `data`, in order; none when it is no array.
std::vector<DatasetInfo> CreateDatasetInfoListByJson(const web::json::value& data);

// Appends one record per element of the answer's "data" array (modelling ids not read); false,
// with a log line, when "data" is missing or not an array.
bool CreateDatasetInfoByloadJson(const web::json::value& answer, std::vector<DatasetInfo>& result);

// 2 for the standard resource types, 1 for the non-standard ones, 0 for any other text.
int GetResourceCategory(const std::string& resourceType);

// One dataset version from an envelope whose "data" is an object, or from a bare version object.
http::ZELHTTPPayloadVersionMVD CreatePayloadVersionMVDByJson(const web::json::value& body);

// Appends one entry per element when `data` is an array; false otherwise.
bool CreateDatasetBaseInfosByJson(const web::json::value& data,
                                  std::vector<http::ZELHTTPDatasetBaseInfo>& result);

// Appends the linked datasets, then the main dataset; always true.
bool CreateRelatedDatasetsByJson(const web::json::value& data,
                                 std::vector<http::ZELHTTPRelatedDatasetInfo>& result);

// The code and message of a permission answer text; code -1 with the whole text as message when
// the text is not JSON or carries no integer "code".
http::ZELHTTPAcquireDataSetUploadIdResponse CreateDatasetPermissionByString(
    const std::wstring& text);

// Writes the "token" and "monitor" found in `data`; true only when both were found.
bool ExtractTokenByJson(const web::json::value& data, std::string& token, int& monitor);

// The permission types of the user's resources in a project, from an array `data`: every
// element with a string "resource" and a "permissionTypes" member sets that resource's type,
// the strongest the list names (Write 2, SoftWrite 3, Read 1, in that precedence; 0 for none
// or a member that is no list); a resource listed again takes the later type.
void CreatePermissionTypesByJson(const web::json::value& data, std::map<std::wstring, int>& types);

// The result text of a dataset-permission call: compact {"code", "msg"} in UTF-8.
std::string WritePermissionResult(int code, const std::wstring& msg);

}  // namespace ZelPayloadProcessor
}  // namespace zel
