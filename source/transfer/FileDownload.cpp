// HttpClient::downloadFile, HttpClient::DownloadFileByWisp and HttpClient::downloadModuleFile:
// a download authority, then the body into memory and onto the local path. And
// HttpClient::downloadBatchFiles: one authority for many files, each streamed into the file
// cache.

#include <functional>
#include <memory>
#include <utility>

#include "Bedrock/FilePath.h"
#include "Bedrock/FileUtils.h"
#include "Bedrock/Utils.h"
#include "HttpClientTransfer.h"
#include "ZelLogging/ILogManager.h"
#include "transfer/DownloadBatchFilesHandler.h"
#include "transfer/DownloadFileHandler.h"
#include "transfer/FileCachePath.h"
#include "transfer/TransferLaunch.h"
#include "webservice/NetworkTransfer.h"

namespace zel {
namespace {

using transfer::DownloadFileHandler;
using transfer::TransferStep;

// The download once its naming argument is known to be there: the local path (a new file when
// it is empty) and the authority request `firstStep`.
void RunDownload(std::promise<PromiseData> promise, const std::wstring& name,
                 const std::wstring& refusal, std::wstring localPath, TransferStep firstStep) {
    // The body captures the arguments by reference, so it has to run before RunDownload returns.
    transfer::RunWorker<DownloadFileHandler>(
        std::move(promise), [&](const std::shared_ptr<DownloadFileHandler>& handler) {
            // Checked before anything else, so a refused download neither creates a new file nor
            // sends a request.
            if (name.empty()) {
                handler->Finish(nullptr, PromiseData(false, TransferResultCode::Refused, refusal));
                return;
            }
            if (localPath.empty()) {
                utils::GenerateNewFile(localPath);
            }
            // Set before the transfer starts, because answers may arrive before StartTransfer
            // returns and the body is written to this path.
            handler->SetLocalPath(std::move(localPath));
            transfer::StartTransfer(handler, handler->ChainError(), std::move(firstStep));
        });
}

// Also the refusal for a module file, where the argument found empty is the request body.
const std::wstring kInvalidRemoteUri = L"invalid remote uri path";

// Takes its arguments by value, so it has its own strings whatever the caller does with theirs
// after the public call returns.
void worker_download_file(std::wstring remoteUri, std::wstring localPath,
                          std::promise<PromiseData> promise) {
    // The uri is copied into the lambda rather than moved, because RunDownload still reads the
    // same string for its empty check.
    RunDownload(std::move(promise), remoteUri, kInvalidRemoteUri, std::move(localPath),
                [remoteUri](ErrorCode& err, std::shared_ptr<ZelCallbackContext> ctx) {
                    return ZelWebService::AcquireDownloadAuthorityAsync(err, remoteUri,
                                                                        std::move(ctx));
                });
}

void worker_download_file_by_id(std::wstring fileId, int version, std::wstring localPath,
                                std::promise<PromiseData> promise) {
    // Only the file id is checked here. The version goes to the authority request as given, zero
    // and negative values included.
    RunDownload(std::move(promise), fileId, L"invalid fileId", std::move(localPath),
                [fileId, version](ErrorCode& err, std::shared_ptr<ZelCallbackContext> ctx) {
                    return ZelWebService::AcquireDownloadAuthorityAsync(err, fileId, version,
                                                                        std::move(ctx));
                });
}

void worker_download_module_file(std::wstring requestBody, std::wstring localPath,
                                 std::wstring resourceType, std::wstring spaceType,
                                 std::wstring spaceTypeParameter,
                                 std::promise<PromiseData> promise) {
    // Only an empty request body is refused here; the resource type and the two space arguments
    // are passed on as they are, even when empty.
    RunDownload(std::move(promise), requestBody, kInvalidRemoteUri, std::move(localPath),
                [requestBody, resourceType, spaceType, spaceTypeParameter](
                    ErrorCode& err, std::shared_ptr<ZelCallbackContext> ctx) {
                    return ZelWebService::AcquireDownloadAuthorityAsyncForModuleFile(
                        err, requestBody, resourceType, spaceType, spaceTypeParameter,
                        std::move(ctx));
                });
}

// Why a batch's arguments are refused before any request, or empty when they are not. An
// empty dataset id is left to the authority request, which refuses it.
std::wstring BatchRefusal(const std::string& localFolder, const std::string& datasetId,
                          const std::vector<std::string>& seeds) {
    // The first refusal wins: with no seeds and a bad dataset id, the caller reads "no download
    // seed".
    if (seeds.empty()) {
        ILogManager::Get()->Error(L"empty seed passed into worker_download_batch_files");
        return L"no download seed";
    }
    // The id becomes a single folder name in DatasetCacheFolder, so a value such as ".." or "a/b"
    // has to be stopped before any path is built from it.
    if (!datasetId.empty() && !transfer::IsSafeDatasetId(datasetId)) {
        return L"invalid dataset id";
    }
    // An empty folder is allowed and needs this exemption, because IsSafeRelativePath refuses an
    // empty text. "out/run1" passes, while "../out" and "/out" do not.
    if (!localFolder.empty() && !transfer::IsSafeRelativePath(utils::toWstring(localFolder))) {
        return L"invalid local folder";
    }
    return std::wstring();
}

// Wraps the in-place call so that a path can be moved in and the normalised text assigned back in
// one expression.
std::string Normalised(std::string path) {
    utils::NormailizeFilePath(path);
    return path;
}

void worker_download_batch_files(std::shared_ptr<ZelCallbackContext> callerContext,
                                 std::string localFolder, std::string datasetId,
                                 std::vector<std::string> seeds,
                                 std::reference_wrapper<ErrorCode> error,
                                 std::promise<PromiseData> promise) {
    using transfer::DownloadBatchFilesHandler;
    transfer::RunWorker<DownloadBatchFilesHandler>(
        std::move(promise), [&](const std::shared_ptr<DownloadBatchFilesHandler>& handler) {
            // Normalised before the checks, so that BatchRefusal judges the same text that
            // Destination later joins. In the other order, normalising could change a text that
            // had already passed.
            localFolder = Normalised(std::move(localFolder));
            // Seeds are normalised and counted here but not checked one by one. The paths that
            // reach the disk are those named by the authority answer, and Destination checks each
            // of them.
            for (auto& seed : seeds) {
                seed = Normalised(std::move(seed));
            }
            const auto refusal = BatchRefusal(localFolder, datasetId, seeds);
            if (!refusal.empty()) {
                // Configure has not run yet, so the handler knows neither the caller's context nor
                // its ErrorCode, and the refusal goes to the future alone.
                handler->Finish(nullptr, PromiseData(false, TransferResultCode::Refused, refusal));
                return;
            }
            handler->Configure(std::move(localFolder), std::move(datasetId),
                               std::move(callerContext), error.get());
            handler->Start(std::move(seeds));
        });
}

}  // namespace

namespace HttpClient {

// An empty local path makes the worker generate a new file, whose path is the message of a
// successful result.
std::future<PromiseData> downloadFile(const std::wstring& remoteUri, const std::wstring& localPath,
                                      ErrorCode& error) {
    return transfer::LaunchTransfer(ZEL_API_SITE("zel::HttpClient::downloadFile"), error,
                                    worker_download_file, remoteUri, localPath);
}

// Differs from downloadFile in naming the file by id and version; from the authority answer on,
// both run the same handler.
std::future<PromiseData> DownloadFileByWisp(const std::wstring& fileId, int version,
                                            const std::wstring& localPath, ErrorCode& error) {
    return transfer::LaunchTransfer(ZEL_API_SITE("zel::HttpClient::DownloadFileByWisp"), error,
                                    worker_download_file_by_id, fileId, version, localPath);
}

std::future<PromiseData> downloadModuleFile(const std::wstring& requestBody,
                                            const std::wstring& localPath,
                                            const std::wstring& resourceType,
                                            const std::wstring& spaceType,
                                            const std::wstring& spaceTypeParameter,
                                            ErrorCode& error) {
    return transfer::LaunchTransfer(ZEL_API_SITE("zel::HttpClient::downloadModuleFile"), error,
                                    worker_download_module_file, requestBody, localPath,
                                    resourceType, spaceType, spaceTypeParameter);
}

// Nothing is written to a path of the caller's choosing: localFolder is taken below the dataset's
// folder in the cache. With an empty callerContext the outcome is told through the future and the
// ErrorCode only.
std::future<PromiseData> downloadBatchFiles(ErrorCode& error, const std::string& localFolder,
                                            const std::string& datasetId,
                                            const std::vector<std::string>& seeds,
                                            std::shared_ptr<ZelCallbackContext> callerContext) {
    // std::ref gives the worker the caller's own ErrorCode instead of a copy, so the failure that
    // Report writes reaches the caller. The single-file downloads pass no such argument to their
    // workers.
    return transfer::LaunchTransfer(ZEL_API_SITE("zel::HttpClient::downloadBatchFiles"), error,
                                    worker_download_batch_files, std::move(callerContext),
                                    localFolder, datasetId, seeds, std::ref(error));
}

}  // namespace HttpClient
}  // namespace zel
