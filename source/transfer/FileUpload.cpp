// HttpClient::uploadFile and HttpClient::uploadFileByWisp: the upload authority, then the PUT.

#include <memory>
#include <utility>

#include "Bedrock/BaseConfigManager.h"
#include "Bedrock/Utils.h"
#include "HttpClientTransfer.h"
#include "ZelNetwork/ZelWebService.h"
#include "transfer/TransferLaunch.h"
#include "transfer/UploadFileHandler.h"
#include "transfer/UploadSource.h"
#include "webservice/NetworkTransfer.h"

namespace zel {
namespace {

using transfer::TransferStep;
using transfer::UploadFileHandler;

// The remote path an upload goes to: `filePath`, or the configured prefix and the signed-in
// user's account id ("anonymous" with nobody signed in). The user is asked for only then.
std::wstring UploadFilePath(const std::wstring& filePath) {
    // An explicit path is used unchanged; the prefix is not put in front of it.
    if (!filePath.empty()) {
        return filePath;
    }
    // With the prefix "files", the account "u1" gives "files/u1" and a missing user gives
    // "files/anonymous". The file name is not part of the path; it travels beside it in the
    // authority request.
    const auto user = ZelWebService::GetCurrentUserInfo();
    return utils::toWstring(BaseConfigManager::Get()->GetDefaultPathPrefix()) + L"/" +
           (user ? user->getAccountId() : std::wstring(L"anonymous"));
}

// The upload with the authority request that `authority` makes for the final name and path.
template <typename Authority>
void RunUpload(std::promise<PromiseData> promise, const std::wstring& localPath,
               const std::wstring& fileName, const std::wstring& filePath, bool compress,
               Authority authority) {
    // This lambda captures by reference, so it may be called only while RunUpload is still
    // running. The step it returns has no such limit, because `authority` builds it from copies of
    // the name and path.
    transfer::RunUploadWorker<UploadFileHandler>(std::move(promise), localPath, compress, [&] {
        return authority(transfer::UploadFileName(fileName, localPath), UploadFilePath(filePath));
    });
}

// The strings are taken by value so that the worker owns them and does not depend on the lifetime
// of the caller's arguments. The promise comes last because LaunchTransfer is given only the
// arguments before it.
void worker_upload_file(std::wstring localPath, std::wstring fileName, std::wstring filePath,
                        bool compress, std::promise<PromiseData> promise) {
    RunUpload(std::move(promise), localPath, fileName, filePath, compress,
              [](std::wstring name, std::wstring path) -> TransferStep {
                  // Name and path are captured by copy: they are parameters of the enclosing
                  // lambda and are gone once it has returned the step. The error and the callback
                  // context come from whoever runs the step.
                  return [name, path](ErrorCode& err, std::shared_ptr<ZelCallbackContext> ctx) {
                      return ZelWebService::AcquireUploadAuthorityAsync(err, name, path,
                                                                        std::move(ctx));
                  };
              });
}

void worker_upload_file_by_id(std::wstring localPath, std::wstring fileName, std::wstring filePath,
                              std::wstring targetFolderId, bool compress,
                              std::promise<PromiseData> promise) {
    // Differs from worker_upload_file only in the authority request, which also names the target
    // folder; the choice of name and path is shared through RunUpload.
    RunUpload(std::move(promise), localPath, fileName, filePath, compress,
              [targetFolderId](std::wstring name, std::wstring path) -> TransferStep {
                  // The folder id is copied a second time, from the outer lambda into the step, so
                  // that the step can outlive both the outer lambda and this worker's parameters.
                  return [name, path, targetFolderId](ErrorCode& err,
                                                      std::shared_ptr<ZelCallbackContext> ctx) {
                      return ZelWebService::AcquireUploadAuthorityAsync(
                          err, name, path, targetFolderId, std::move(ctx));
                  };
              });
}

}  // namespace

namespace HttpClient {

std::future<PromiseData> uploadFile(ErrorCode& error, const std::wstring& localPath,
                                    std::wstring fileName, std::wstring filePath, bool compress) {
    // The arguments after the worker must follow the order of its parameters up to the promise.
    return transfer::LaunchTransfer(ZEL_API_SITE("zel::HttpClient::uploadFile"), error,
                                    worker_upload_file, localPath, std::move(fileName),
                                    std::move(filePath), compress);
}

std::future<PromiseData> uploadFileByWisp(ErrorCode& error, const std::wstring& localPath,
                                          const std::wstring& targetFolderId, std::wstring fileName,
                                          std::wstring filePath, bool compress) {
    // The order changes here: this function takes the target folder before the file name, the
    // worker takes it after the file path. All four are wide strings, so a wrong order would
    // compile and send the folder id as a name or path.
    return transfer::LaunchTransfer(ZEL_API_SITE("zel::HttpClient::uploadFileByWisp"), error,
                                    worker_upload_file_by_id, localPath, std::move(fileName),
                                    std::move(filePath), targetFolderId, compress);
}

}  // namespace HttpClient
}  // namespace zel
