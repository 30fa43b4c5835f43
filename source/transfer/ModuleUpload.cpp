// HttpClient::uploadModule: the module service signs the upload address, then the PUT.

#include <memory>
#include <utility>

#include "HttpClientTransfer.h"
#include "transfer/TransferLaunch.h"
#include "transfer/UploadModuleHandler.h"
#include "transfer/UploadSource.h"
#include "webservice/NetworkTransfer.h"

namespace zel {
namespace {

using transfer::UploadModuleHandler;

// All strings are taken by value, so the worker does not depend on the caller's arguments staying
// alive.
void worker_upload_module(std::wstring localPath, std::wstring fileName, std::wstring md5,
                          std::wstring spaceType, std::wstring spaceTypeParameter,
                          std::wstring resourceType, bool compress,
                          std::promise<PromiseData> promise) {
    transfer::RunUploadWorker<UploadModuleHandler>(
        std::move(promise), localPath, compress, [&]() -> transfer::TransferStep {
            // The step copies what it sends, so it can run after the builder has returned. The
            // final name is worked out once, while the step is built; localPath is not needed
            // afterwards.
            return [spaceType, spaceTypeParameter, resourceType, md5,
                    name = transfer::UploadFileName(fileName, localPath)](
                       ErrorCode& err, std::shared_ptr<ZelCallbackContext> ctx) {
                // No remote path is sent, unlike in a plain file upload: the request names the
                // space, the resource type, the file name and the md5.
                return ZelWebService::SignModuleUploadUrl(err, spaceType, spaceTypeParameter,
                                                          resourceType, name, md5, std::move(ctx));
            };
        });
}

}  // namespace

namespace HttpClient {

std::future<PromiseData> uploadModule(ErrorCode& error, const std::wstring& localPath,
                                      const std::wstring& fileName, const std::wstring& md5,
                                      const std::wstring& spaceType,
                                      const std::wstring& spaceTypeParameter,
                                      const std::wstring& resourceType, bool compress) {
    // The worker takes six wide strings in a row, so this order must match its parameters exactly;
    // swapping md5 and spaceType, for example, would still compile.
    return transfer::LaunchTransfer(ZEL_API_SITE("zel::HttpClient::uploadModule"), error,
                                    worker_upload_module, localPath, fileName, md5, spaceType,
                                    spaceTypeParameter, resourceType, compress);
}

}  // namespace HttpClient
}  // namespace zel
