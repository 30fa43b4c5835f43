#pragma once

// Web service operations: dataset permissions (defined in NetworkPermissions.cpp).

#include <string>

#include "Bedrock/ErrorCode.h"
#include "ZELHTTPPermissionInfo.h"

namespace zel {
namespace ZelWebService {

// `response` is written only on failure; `token`, `monitor` and `info` only on success. Edit
// tokens never reach a log line or an error text.

// POST "/v3/dataset/{dataSetId}/xmonitor/apply?token=&ack=1".
bool ApplyForWriteDataset(ErrorCode& err, const std::string& dataSetId, std::string& token,
                          int& monitor, http::ZELHTTPAcquireDataSetUploadIdResponse& response);
// POST "/dataset/{dsId}/smonitor/apply?ack=1".
bool ApplyForReadDataset(ErrorCode& err, const std::string& dsId, std::string& token,
                         http::ZELHTTPAcquireDataSetUploadIdResponse& response);
// PUT "/dataset/{dataSetId}/monitor/ack?token="; true on any 200.
bool ObtainPermissionTokenAck(ErrorCode& err, std::string dataSetId, std::string token,
                              http::ZELHTTPAcquireDataSetUploadIdResponse& response);
// POST "/dataset/xmonitor/list" with [datasetId]; needs exactly one entry in the answer.
bool GetDatasetEditToken(ErrorCode& err, const std::wstring& datasetId,
                         http::ZELHTTPPermissionInfo& info);
// PUT "/dataset/monitor/{token}/release?force=false"; true on 200 with the mark 10000.
bool ReleaseDatasetPermissionMonitor(ErrorCode& err, const std::string& token,
                                     http::ZELHTTPAcquireDataSetUploadIdResponse& response);
// PUT "/dataset/monitor/{token}/release?force=true"; a 200 answer without the mark assigns
// HTTP_ERROR with an HttpError describing the answer.
bool ReleaseDatasetPermissionMonitorForce(ErrorCode& err, const std::wstring& token);

}  // namespace ZelWebService
}  // namespace zel
