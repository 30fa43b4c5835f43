#pragma once

// Web service operations: dataset versions and meta entries (defined in NetworkVersions.cpp).

#include <cstdint>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "DatasetMetaKey.h"
#include "ZELHTTPPayloadVersionMVD.h"

namespace zel {
namespace ZelWebService {

// POST "/datasets/{datasetId}/versions/{versionNum}/create"; true on 200 with the mark 10000.
bool CreateVersionWithMetaInfo(ErrorCode& err, const std::string& datasetId, int versionNum,
                               bool publish, const std::wstring& description,
                               const std::wstring& metaInfo);
// PUT "/dataset/{dsId}/version?sourceFile="; `result` assigned only on 200.
bool CreateVersion(ErrorCode& err, const http::ZELHTTPPayloadVersionMVD& request,
                   http::ZELHTTPPayloadVersionMVD& result);
// PUT "/dataset/{dsId}/doc/version?sourceFile=" with {"length", "version"}.
bool CreateVersionByWisp(ErrorCode& err, const std::string& datasetId,
                         const std::string& sourceFile, int version, int64_t length,
                         http::ZELHTTPPayloadVersionMVD& result);
// GET "/version/{versionId}/meta?key="; the whole answer text, empty on failure. Runs in the
// API frame of its own.
std::wstring GetDatasetMeta(ErrorCode& err, DatasetMetaKey key, const std::wstring& versionId);
// POST "/version/{versionId}/meta" with {<key text>: value}. Runs in the API frame of its own.
bool UpsertDatasetMeta(ErrorCode& err, DatasetMetaKey key, const std::wstring& value,
                       const std::wstring& versionId);
// POST "/v2/versions/byids?mvd=" with the version ids; the entries are appended to `result`
// only when the whole answer was read.
bool GetDatasetVersionAccordingMVD(ErrorCode& err, const std::string& mvd,
                                   const std::vector<int>& versionIds,
                                   std::vector<http::ZELHTTPDatasetBaseInfo>& result);
// GET "/v2/datasets/{dsId}/version/{dsVersion}?onlySuccess=&mvd="; "latest" for a negative
// version, mvd "base" when empty.
bool GetDatasetVersionByMvd(ErrorCode& err, http::ZELHTTPPayloadVersionMVD& result,
                            const std::string& datasetId, int version, const std::string& mvd);
// The text of a meta key; empty for a value outside the enumeration.
std::wstring DatasetMetaKeyToString(DatasetMetaKey key);

}  // namespace ZelWebService
}  // namespace zel
