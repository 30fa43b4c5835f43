#pragma once

// Turning local files into datasets of a project folder: at once (UploadFile, UpdateFile, which
// block until the file is uploaded and the dataset and version exist), or as background upload
// jobs that the job manager stores and runs (the static functions).

#include <memory>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "CollaborationFile.h"
#include "ZelSDKExport.h"

namespace zel {

class ZELSDK_API ICollaborationFileManager {
public:
    ICollaborationFileManager();
    ICollaborationFileManager(const ICollaborationFileManager& other);
    ICollaborationFileManager& operator=(const ICollaborationFileManager& other);
    virtual ~ICollaborationFileManager();

    static ICollaborationFileManager* Get();

    // Uploads the file and makes it a new dataset of the folder (named as the file, typed by its
    // extension) with its first version. The result names the dataset and the version the
    // service assigned; empty on failure, nothing created after a failed upload.
    virtual std::shared_ptr<ICollaborationFile> UploadFile(const std::wstring& folderId,
                                                           const std::wstring& localPath,
                                                           ErrorCode& err) = 0;
    // Uploads the file as a new version of the dataset.
    virtual std::shared_ptr<ICollaborationFile> UpdateFile(const std::string& datasetId,
                                                           const std::wstring& localPath,
                                                           ErrorCode& err) = 0;

    // Background uploads: a private copy of each file is handed to an upload job; true once the
    // job is queued. `fileName` names the copy (and so the dataset).
    static bool UploadFileByJob(const std::string& projectId, const std::wstring& folderId,
                                const std::wstring& localPath, const std::wstring& fileName);
    static bool UploadFileByJob(const std::string& projectId, const std::wstring& folderId,
                                const std::wstring& localPath);
    // A new version of the dataset `fileId`.
    static bool UpdateFileByJob(const std::string& projectId, const std::wstring& folderId,
                                const std::wstring& fileId, const std::wstring& localPath);
    static bool UploadFilesByJob(const std::string& projectId, const std::wstring& folderId,
                                 const std::vector<std::wstring>& localPaths);
    // Each file updates the folder's dataset of its name or makes a new one, and the uploaded
    // version is bound to version `dsVersion` of dataset `dsId` (none when `dsId` is empty).
    static bool UploadFilesWithDsByJob(const std::string& projectId, const std::wstring& folderId,
                                       const std::vector<std::wstring>& localPaths,
                                       const std::string& dsId, int dsVersion);
    // True when the folder holds a dataset named as the file part of `pathOrName`; `dsId` is
    // then its id.
    static bool IsFileExistInProject(const std::string& projectId, const std::wstring& folderId,
                                     const std::wstring& pathOrName, std::wstring& dsId);
};

}  // namespace zel
