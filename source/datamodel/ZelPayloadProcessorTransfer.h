#pragma once

// The payload processor's readers of transfer replies (defined in
// ZelPayloadProcessorTransfer.cpp).

#include <cpprest/json.h>

#include <string>
#include <vector>

#include "FileUrlInfo.h"
#include "ZELHTTPPayloadFolder.h"
#include "datamodel/ZelPayloadProcessorFields.h"

namespace zel {
namespace ZelPayloadProcessor {

// The readers take answer texts of the transfer steps. A text that is empty or not JSON is
// refused (false); a reader of a signed URL refuses an answer without one, so no transfer
// starts with an empty URL. Nothing is logged and nothing thrown.

// {"fileOSSPath", "fileUrlWithSAS"}: false (record untouched) without a signed URL.
bool CreateFileUrlByJson(const std::wstring& text, http::FileUrlInfo& info);
// {"data": [{"file_key", "url_with_signature"}, ...]}, first element: false (record untouched)
// without a signed URL; a missing "file_key" leaves remotePath as it was.
bool CreateModuleFileUrlByJson(const std::wstring& text, http::FileUrlInfo& info);
// The "data" array of the module signing answer, first element: false (outputs untouched)
// without a signed URL.
bool CreateModuleUploadUrlByJson(std::string& fileKey, std::string& url, const std::wstring& text);
// {"data": [{"datasetFilePath", "datasetFilePathWithSAS"}, ...]}: the list cleared first, then
// one pair per element (missing members empty); false without a non-empty array "data".
bool CreateDatasetFilePathsByJson(const std::wstring& text, http::DatasetFilePathList& paths);
// {"fileKey", "url"}, the result of a module upload; always true.
bool CreateUploadUrlJson(std::wstring& result, const std::string& fileKey, const std::string& url);
// {"remoteFilePath", "fileId", "versionIndex", "length"} from the upload answer's "data" object
// (members of the wrong type left out; "length" 64-bit). Without a "data" object: the plain
// remote path and false.
bool CreateUploadResultJson(const std::wstring& text, const std::wstring& remotePath,
                            std::wstring& result);

}  // namespace ZelPayloadProcessor
}  // namespace zel
