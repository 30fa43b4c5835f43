// The file manager: forwarders to the transfer functions of HttpClient, the cached download of
// a dataset's file and the file-to-dataset bindings.

#include "transfer/FileManager.h"

#include <future>
#include <utility>

#include "Bedrock/FilePath.h"
#include "Bedrock/FileUtils.h"
#include "Bedrock/Utils.h"
#include "HttpClientTransfer.h"
#include "ZelLogging/ILogManager.h"
#include "transfer/FileCachePath.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkPublish.h"
#include "webservice/RetriedCall.h"

namespace zel {
namespace {

const std::wstring kFileMarker = L"?f=";

// The seed (the uri's text before "?f=") and the seed folder (its text before the first path
// separator); false, both outputs untouched, when either mark is missing.
bool ParseFileUri(const std::wstring& uri, std::wstring& seedFolder, std::wstring& seed) {
    // Both searches take the first match. With "/" as the separator, "abc/part.bin?f=x" has its
    // marker at 12 and its separator at 3, so the seed is "abc/part.bin" and the seed folder
    // "abc".
    const auto marker = uri.find(kFileMarker);
    // The search covers the whole uri, so the separator may lie behind the marker. "a?f=b/c" gives
    // the seed "a" and the folder "a?f=b"; parsing succeeds and IsCacheableSeed turns the pair
    // down.
    const auto separator = uri.find(utils::SeparatorChar());
    if (marker == std::wstring::npos || separator == std::wstring::npos) {
        return false;
    }
    seed = uri.substr(0, marker);
    seedFolder = uri.substr(0, separator);
    return true;
}

// A seed the cache can hold: a safe relative path with the separator inside it, so that its
// folder is its first segment.
bool IsCacheableSeed(const std::wstring& seedFolder, const std::wstring& seed) {
    // The two lengths are the positions of the separator and of the marker in the uri, so the
    // comparison holds exactly when the separator comes first: 3 < 12 for "abc/part.bin?f=x", but
    // not 5 < 1 for "a?f=b/c".
    return seedFolder.size() < seed.size() && transfer::IsSafeRelativePath(seed);
}

void LogError(const std::wstring& message) {
    ILogManager::Get()->Error(message);
}

// Keeps the web layer's record type out of the interface: callers of QueryFileRelatedDatasets see
// RelatedDatasetInfo only.
RelatedDatasetInfo ToRelatedDataset(const http::ZELHTTPRelatedDatasetInfo& record) {
    RelatedDatasetInfo info;
    info.datasetId = record.datasetId;
    info.datasetName = record.datasetName;
    info.datasetVersion = record.datasetVersion;
    info.displayVersion = record.displayVersion;
    info.mainDataset = record.mainDataset;
    return info;
}

}  // namespace

IFileManager::IFileManager() = default;
IFileManager::IFileManager(const IFileManager&) = default;
IFileManager& IFileManager::operator=(const IFileManager&) = default;
IFileManager::~IFileManager() = default;

FileManager::FileManager() = default;
FileManager::FileManager(const FileManager& other) = default;
FileManager& FileManager::operator=(const FileManager& other) = default;
FileManager::~FileManager() = default;

IFileManager* IFileManager::Get() {
    // Built on the first call and shared by all callers. The pointer stays owned by this function,
    // so a caller must not delete it.
    static FileManager manager;
    return &manager;
}

std::future<PromiseData> IFileManager::UploadFile(const std::wstring& localPath,
                                                  std::wstring fileName, std::wstring remotePath,
                                                  ErrorCode& err) {
    // The last argument turns compression off. An empty remotePath is allowed: the upload worker
    // then puts the file under the configured prefix and the user's account id.
    return HttpClient::uploadFile(err, localPath, std::move(fileName), std::move(remotePath),
                                  false);
}

std::future<PromiseData> IFileManager::UploadFileByWisp(const std::wstring& localPath,
                                                        std::wstring fileName,
                                                        std::wstring remotePath,
                                                        const std::wstring& targetFolderId,
                                                        ErrorCode& err) {
    // HttpClient takes the target folder before the file name, while this function takes it after
    // the remote path. All of them are wide strings, so the compiler would not notice a swap.
    return HttpClient::uploadFileByWisp(err, localPath, targetFolderId, std::move(fileName),
                                        std::move(remotePath), false);
}

std::future<PromiseData> IFileManager::DownloadFile(const std::wstring& remoteUri,
                                                    const std::wstring& localPath, ErrorCode& err) {
    return HttpClient::downloadFile(remoteUri, localPath, err);
}

std::future<PromiseData> IFileManager::DownloadFileByWisp(const std::wstring& fileId,
                                                          const std::wstring& localPath,
                                                          ErrorCode& err) {
    // Without a version the caller gets version 1, not the newest one. Any other version has to be
    // asked for through the overload below.
    return DownloadFileByWisp(fileId, 1, localPath, err);
}

std::future<PromiseData> IFileManager::DownloadFileByWisp(const std::wstring& fileId, int version,
                                                          const std::wstring& localPath,
                                                          ErrorCode& err) {
    return HttpClient::DownloadFileByWisp(fileId, version, localPath, err);
}

// Unlike the overloads that return a future, this one blocks until the file is in the cache and
// returns its local path. An empty string means failure.
std::wstring IFileManager::DownloadFile(const std::string& datasetId, const std::wstring& uri,
                                        ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::IFileManager::DownloadFile"), err, std::wstring(), [&] {
            std::wstring seedFolder;
            std::wstring seed;
            // The order of the two checks matters: seedFolder and seed are filled only when
            // ParseFileUri returns true. This exit and the next one write a log line and do not
            // set err themselves, so a caller has to test the returned path as well.
            if (!ParseFileUri(uri, seedFolder, seed) || !IsCacheableSeed(seedFolder, seed)) {
                LogError(L"invalid uri: " + uri);
                return std::wstring();
            }
            // The id becomes part of a local path in the next step, so it has to be checked before
            // DatasetCacheFolder sees it.
            if (!transfer::IsSafeDatasetId(datasetId)) {
                LogError(L"invalid dataset id: " + utils::toWstring(datasetId));
                return std::wstring();
            }
            const auto datasetFolder = transfer::DatasetCacheFolder(datasetId);
            const auto localFile = FilePath::Combine(datasetFolder, seed);
            // A hit needs no request. Only the file's presence is tested, so whatever lies at this
            // path is returned without a comparison with the service's copy.
            if (utils::hasFile(localFile)) {
                return localFile;
            }
            const auto seedFolderPath = FilePath::Combine(datasetFolder, seedFolder);
            // The folder must exist before the batch writes into it. Creation is tried only when
            // the folder is missing, and recursively, because the dataset's own folder may be
            // missing too on its first download.
            if (!utils::fileExists(seedFolderPath) &&
                !utils::createDirectoryRecursively(seedFolderPath)) {
                LogError(L"failed to create path: " + seedFolderPath);
                return std::wstring();
            }
            // A batch of one file: for the seed "abc/part.bin" the folder argument is "abc" and
            // the list holds the full seed, not just "part.bin". The get() below blocks until the
            // batch ends, and it has to come before the hasFile test, which would otherwise look
            // for a file still on its way.
            auto batch = HttpClient::downloadBatchFiles(err, utils::toString(seedFolder), datasetId,
                                                        {utils::toString(seed)}, nullptr);
            // The batch may report success for a file the service placed elsewhere.
            if (!batch.get().success || !utils::hasFile(localFile)) {
                LogError(L"failed to download file from uri: " + uri);
                return std::wstring();
            }
            return localFile;
        });
}

bool IFileManager::QueryFileRelatedDatasets(const std::string& fileId, int fileVersion,
                                            std::vector<RelatedDatasetInfo>& datasets,
                                            ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::IFileManager::QueryFileRelatedDatasets"), err, false, [&] {
            // The answer is collected here first, so that a failed request leaves the caller's
            // vector as it was.
            std::vector<http::ZELHTTPRelatedDatasetInfo> records;
            if (!http::SendNormalRequestWithRetry(&ZelWebService::QueryFileRelatedDatasets, false,
                                                  err, fileId, fileVersion, records)) {
                return false;
            }
            // Results are appended, not assigned: a vector that already holds two entries and
            // receives three ends with five. A caller that reuses its vector must clear it first.
            for (const auto& record : records) {
                datasets.push_back(ToRelatedDataset(record));
            }
            return true;
        });
}

bool IFileManager::CreateFileDatasetRelationship(const std::string& datasetId, int datasetVersion,
                                                 const std::string& fileId, int fileVersion,
                                                 ErrorCode& err) {
    // There is no work around the request here, so RetriedInFrame replaces the explicit guard and
    // retry used in QueryFileRelatedDatasets. The dataset and its version go first, then the file
    // and its version.
    return RetriedInFrame(ZEL_API_SITE("zel::IFileManager::CreateFileDatasetRelationship"), false,
                          &ZelWebService::CreateFileDatasetRelationship, err, datasetId,
                          datasetVersion, fileId, fileVersion);
}

}  // namespace zel
