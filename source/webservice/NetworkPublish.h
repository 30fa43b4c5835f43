#pragma once

// Web service operations: publishing, file relations and file deletion (defined in
// NetworkPublish.cpp).

#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ZELHTTPPayloadVersionMVD.h"

namespace zel {
namespace ZelWebService {

// DeleteFileByFileId, exported to hosts, is declared in ZelWebServiceFiles.h.

// POST "/datasets/{dsId}/{version}/markPublish" with {"description"}; the answer's boolean
// "data".
bool MarkPublish(ErrorCode& err, const std::string& dsId, int version,
                 const std::wstring& description);
// POST "/v1/upload" under "vxproxy" with {"dataSetId", "versionId", "toType"}.
bool TriggerVistexTranslateWorkerByUploadJob(ErrorCode& err, const std::string& dsId, int dsVersion,
                                             const std::wstring& toType);
// POST "/dataset/dwg/binding" with the dataset and file versions.
bool CreateFileDatasetRelationship(ErrorCode& err, const std::string& datasetId, int datasetVersion,
                                   const std::string& dwgId, int dwgVersion);
// GET "/dwg/{dwgId}/version/{dwgVersion}/bind-info"; the datasets are appended to `result` only
// when the whole answer was read.
bool QueryFileRelatedDatasets(ErrorCode& err, const std::string& dwgId, int dwgVersion,
                              std::vector<http::ZELHTTPRelatedDatasetInfo>& result);

}  // namespace ZelWebService
}  // namespace zel
