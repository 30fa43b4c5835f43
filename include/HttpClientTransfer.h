#pragma once

// The transfer functions of HttpClient: each returns at once a future that becomes ready with
// the transfer's PromiseData, and does its work on a thread of its own and on the continuations
// of its requests. None of them blocks.
//
// The caller's ErrorCode is looked at when the function is called (an error it already holds is
// logged, and the transfer runs anyway) and receives a failure of the launch itself (the future
// is then ready at once with a default PromiseData). The transfer's own outcome is in the
// future only: nothing writes the ErrorCode after the function has returned, so the caller need
// not keep it alive.

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "Bedrock/Callback.h"
#include "Bedrock/ErrorCode.h"
#include "PromiseData.h"
#include "ZelSDKExport.h"

namespace zel::HttpClient {

// Uploads the local file to the remote path `filePath` (empty: the configured default prefix,
// "/" and the signed-in user's account id, or "anonymous") under `fileName` (empty: the local
// file's name). Success message: {"remoteFilePath", "fileId", "versionIndex", "length"} from
// the storage answer, or the plain remote path when it carries no "data".
ZELSDK_API std::future<PromiseData> uploadFile(ErrorCode& error, const std::wstring& localPath,
                                               std::wstring fileName, std::wstring filePath,
                                               bool compress);

// The same, into the document-store folder `targetFolderId`.
ZELSDK_API std::future<PromiseData> uploadFileByWisp(ErrorCode& error,
                                                     const std::wstring& localPath,
                                                     const std::wstring& targetFolderId,
                                                     std::wstring fileName, std::wstring filePath,
                                                     bool compress);

// Uploads a module file; `md5` is the MD5 text of the file. Success message: {"fileKey", "url"}.
ZELSDK_API std::future<PromiseData> uploadModule(ErrorCode& error, const std::wstring& localPath,
                                                 const std::wstring& fileName,
                                                 const std::wstring& md5,
                                                 const std::wstring& spaceType,
                                                 const std::wstring& spaceTypeParameter,
                                                 const std::wstring& resourceType, bool compress);

// Downloads the file a remote uri names into `localPath` (empty: a new file in the temporary
// folder). Success message: the local path written.
ZELSDK_API std::future<PromiseData> downloadFile(const std::wstring& remoteUri,
                                                 const std::wstring& localPath, ErrorCode& error);

// The same for a document-store file id and version.
ZELSDK_API std::future<PromiseData> DownloadFileByWisp(const std::wstring& fileId, int version,
                                                       const std::wstring& localPath,
                                                       ErrorCode& error);

// The same for a module file: `requestBody` names it, the three types fill the request path.
ZELSDK_API std::future<PromiseData> downloadModuleFile(const std::wstring& requestBody,
                                                       const std::wstring& localPath,
                                                       const std::wstring& resourceType,
                                                       const std::wstring& spaceType,
                                                       const std::wstring& spaceTypeParameter,
                                                       ErrorCode& error);

// Downloads the files of a dataset that the seeds name (dataset-relative paths, "a/b/c.txt")
// into the file cache: the seed's file goes to `<file cache>/<datasetId>/<localFolder>/b/c.txt`
// (its first segment dropped), at most six files at a time. A dataset id, local folder or a
// path of the service's answer that would leave the dataset's folder is refused. The result
// comes once every download has ended: (true, 200, "success to batch download files") when
// every file is in place, else the first failure's status and text, which the caller's handler
// (when `callerContext` holds one) is also told under "BatchDownloadAction", with status 200
// and an empty text on success. Unlike the other transfers, `error` receives that first failure
// just before the result is reported: it must stay alive until the future is ready.
ZELSDK_API std::future<PromiseData> downloadBatchFiles(
    ErrorCode& error, const std::string& localFolder, const std::string& datasetId,
    const std::vector<std::string>& seeds, std::shared_ptr<ZelCallbackContext> callerContext);

}  // namespace zel::HttpClient
