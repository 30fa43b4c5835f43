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
#include <string>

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

}  // namespace zel::HttpClient
