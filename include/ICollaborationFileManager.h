#pragma once

// Background uploads of local files into a project folder: each file is copied into a private
// job folder, stored as a job and handed to the job manager, which uploads it later on its own
// threads. The instance operations of the collaboration file manager live beside these.

#include <string>
#include <vector>

#include "ZelSDKExport.h"

namespace zel {

class ZELSDK_API ICollaborationFileManager {
public:
    // Queues the upload of `localPath` as a new dataset of the folder, named `fileName` (empty:
    // the local file's name). True once the job is handed to the job manager.
    static bool UploadFileByJob(const std::string& projectId, const std::wstring& folderId,
                                const std::wstring& localPath, const std::wstring& fileName);
    static bool UploadFileByJob(const std::string& projectId, const std::wstring& folderId,
                                const std::wstring& localPath);
    // Queues the upload of `localPath` as a new version of the dataset `fileId`.
    static bool UpdateFileByJob(const std::string& projectId, const std::wstring& folderId,
                                const std::wstring& fileId, const std::wstring& localPath);
    // UploadFilesWithDsByJob without a dataset version to bind to.
    static bool UploadFilesByJob(const std::string& projectId, const std::wstring& folderId,
                                 const std::vector<std::wstring>& localPaths);
    // One job per file, in order: a new version of the folder's dataset of the same name, else a
    // new dataset; each bound to version `dsVersion` of dataset `dsId` when `dsId` is set. True
    // once every job is handed over; the jobs queued before a failure stay queued.
    static bool UploadFilesWithDsByJob(const std::string& projectId, const std::wstring& folderId,
                                       const std::vector<std::wstring>& localPaths,
                                       const std::string& dsId, int dsVersion);
    // Whether the folder holds a dataset named like the file part of `pathOrName`; its id then
    // goes to `dsId`.
    static bool IsFileExistInProject(const std::string& projectId, const std::wstring& folderId,
                                     const std::wstring& pathOrName, std::wstring& dsId);
};

}  // namespace zel
