#pragma once

// Web service operations: transfer authority and byte transfers (defined in NetworkTransfer.cpp and
// NetworkByteTransfer.cpp).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Bedrock/Callback.h"
#include "Bedrock/ErrorCode.h"

namespace zel {
namespace ZelWebService {

// Asynchronous: each returns true once its request is scheduled and reports the answer to the
// handler held in the context, with the operation name of TransferOperationName; a step that
// fails clears the context's propagation flag. The continuations write an error value of their
// own, never `err`: `err` receives only what is found before the call returns.

// POST "/datasets/{datasetId}/blockFiles/readSAS" with the seeds as a JSON array; the whole
// answer to the text overload. An empty seed list or dataset id is refused at once (FAILED, the
// handler told with 400).
bool AcquireBatchDownloadAuthorityAsync(ErrorCode& err, const std::string& datasetId,
                                        const std::vector<std::string>& seeds,
                                        std::shared_ptr<ZelCallbackContext> context);
// POST "/file/read" with the caller's body; the whole answer to the byte overload.
bool AcquireDownloadAuthorityAsync(ErrorCode& err, const std::wstring& body,
                                   std::shared_ptr<ZelCallbackContext> context);
// POST "/file/doc/{fileId}/download/url?version="; the answer's "data" object to the byte
// overload.
bool AcquireDownloadAuthorityAsync(ErrorCode& err, const std::wstring& fileId, int version,
                                   std::shared_ptr<ZelCallbackContext> context);
// POST "/{spaceType}/{spaceTypeParameter}/types/{resourceType}/files/sign_download_url" under
// "module" with the caller's body; the whole answer to the byte overload.
bool AcquireDownloadAuthorityAsyncForModuleFile(ErrorCode& err, const std::wstring& body,
                                                const std::wstring& resourceType,
                                                const std::wstring& spaceType,
                                                const std::wstring& spaceTypeParameter,
                                                std::shared_ptr<ZelCallbackContext> context);
// GET "/file/doc/upload/url/with/filename?fileName=&filepath=&targetFolderId="; the answer's
// "data" object to the text overload.
bool AcquireUploadAuthorityAsync(ErrorCode& err, const std::wstring& fileName,
                                 const std::wstring& filepath, const std::wstring& targetFolderId,
                                 std::shared_ptr<ZelCallbackContext> context);
// PUT "/file/new?fileName=&filepath="; the whole answer to the text overload.
bool AcquireUploadAuthorityAsync(ErrorCode& err, const std::wstring& fileName,
                                 const std::wstring& filepath,
                                 std::shared_ptr<ZelCallbackContext> context);
// POST "/{spaceType}/{spaceTypeParameter}/types/{resourceType}/files/sign_upload_url" under
// "module" with [{"access_ctl": "private_ctl", "fileName", "md5"}]; the answer's "data" array to
// the text overload.
bool SignModuleUploadUrl(ErrorCode& err, const std::wstring& spaceType,
                         const std::wstring& spaceTypeParameter, const std::wstring& resourceType,
                         const std::wstring& fileName, const std::wstring& md5,
                         std::shared_ptr<ZelCallbackContext> context);

// Byte transfers to a signed URL, with a request of their own: none of the service's headers
// or credentials go to the storage host. The storage host's client is pooled by scheme, host and
// port, so successive transfers reuse its connections; redirects are not followed.
//
// GET into memory; the body to the byte overload (the text overload for a handler that is no
// IZelFileCallback). A body that starts with the gzip magic is a failed step with 500.
bool GetFileAsync(ErrorCode& err, const std::wstring& url,
                  std::shared_ptr<ZelCallbackContext> context);
// GET streamed into a temporary file, then moved to `destination` (also across file systems);
// the temporary file never stays behind. Text overload, empty text.
bool GetFileByStreamModeAsync(ErrorCode& err, const std::wstring& url,
                              const std::wstring& destination,
                              std::shared_ptr<ZelCallbackContext> context);
// The same, the file put at `relativePath` below `folder` (a folder of the library's own) by
// MoveIntoFolder (FolderConfinedMove.h): no link inside `folder` is followed. A file that cannot
// be put there fails the step (flag cleared, status 200) with the reason as its text.
bool GetFileByStreamModeIntoFolderAsync(ErrorCode& err, const std::wstring& url,
                                        const std::wstring& folder,
                                        const std::wstring& relativePath,
                                        std::shared_ptr<ZelCallbackContext> context);
// PUT of `data`, gzip-compressed when asked; false (the handler told with 5555) when the
// compression fails. Blanks of the URL go out as "%20".
bool PutFileAsync(ErrorCode& err, const std::string& url, const std::string& data,
                  std::shared_ptr<ZelCallbackContext> context, bool compress);
// The same for bytes the caller shares: a plain upload reads them in place, without a copy, and
// holds them until the exchange is over. Missing bytes are a failed set-up.
bool PutFileAsync(ErrorCode& err, const std::string& url, std::shared_ptr<const std::string> data,
                  std::shared_ptr<ZelCallbackContext> context, bool compress);
// Synchronous GET of `url` written to `localPath` (a new temporary file when empty); true when
// the answer was 200 and the file written. An empty URL is INVALID_PARAMETER.
bool DownloadFileFromUrl(ErrorCode& err, const std::wstring& url, const std::wstring& localPath);

}  // namespace ZelWebService
}  // namespace zel
