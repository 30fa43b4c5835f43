#pragma once

// Single-file work that is not tied to a project folder: uploads and downloads of one file, the
// cached download of a dataset's file, and the bindings between a file held by the service and
// the dataset versions that refer to it. Every operation is a static function; Get hands out
// the one object behind the interface, which holds nothing.

#include <future>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "PromiseData.h"
#include "RelatedDatasetInfo.h"
#include "ZelSDKExport.h"

namespace zel {

class ZELSDK_API IFileManager {
public:
    IFileManager();
    IFileManager(const IFileManager& other);
    IFileManager& operator=(const IFileManager& other);
    virtual ~IFileManager();

    static IFileManager* Get();

    // HttpClient::uploadFile and HttpClient::uploadFileByWisp without compression, and the
    // downloads of HttpClient (HttpClientTransfer.h), forwarded as they are.
    static std::future<PromiseData> UploadFile(const std::wstring& localPath, std::wstring fileName,
                                               std::wstring remotePath, ErrorCode& err);
    static std::future<PromiseData> UploadFileByWisp(const std::wstring& localPath,
                                                     std::wstring fileName, std::wstring remotePath,
                                                     const std::wstring& targetFolderId,
                                                     ErrorCode& err);
    static std::future<PromiseData> DownloadFile(const std::wstring& remoteUri,
                                                 const std::wstring& localPath, ErrorCode& err);
    // Version 1 of the file.
    static std::future<PromiseData> DownloadFileByWisp(const std::wstring& fileId,
                                                       const std::wstring& localPath,
                                                       ErrorCode& err);
    static std::future<PromiseData> DownloadFileByWisp(const std::wstring& fileId, int version,
                                                       const std::wstring& localPath,
                                                       ErrorCode& err);

    // The dataset's file that `uri` names ("<seed>?f=<anything>", the seed a dataset-relative
    // path such as "a/b.txt") in the file cache: `<file cache>/<datasetId>/<seed>`. A file already
    // there is returned at once; otherwise it is fetched by a batch download and the call waits
    // for it. Empty when the uri or the dataset id is refused, or the file is not in place
    // afterwards. Files arrive by a rename, so a path handed out never names a file that is
    // still being written.
    static std::wstring DownloadFile(const std::string& datasetId, const std::wstring& uri,
                                     ErrorCode& err);

    // Appends the datasets bound to this version of the file to `datasets` (nothing is
    // cleared); false, with `datasets` unchanged, when the query fails.
    static bool QueryFileRelatedDatasets(const std::string& fileId, int fileVersion,
                                         std::vector<RelatedDatasetInfo>& datasets, ErrorCode& err);
    // Binds this version of the dataset to this version of the file.
    static bool CreateFileDatasetRelationship(const std::string& datasetId, int datasetVersion,
                                              const std::string& fileId, int fileVersion,
                                              ErrorCode& err);
};

}  // namespace zel
