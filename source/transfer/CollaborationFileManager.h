#pragma once

// The collaboration file manager: a local file uploaded, then made a dataset of a folder or a
// new version of a dataset. Each operation blocks the caller's thread for the upload and the
// service calls; a step that fails ends the operation, and nothing is undone.

#include <functional>
#include <memory>
#include <string>

#include "ICollaborationFileManager.h"

namespace zel {

class CollaborationFileManager : public ICollaborationFileManager {
public:
    CollaborationFileManager();
    CollaborationFileManager(const CollaborationFileManager& other);
    CollaborationFileManager& operator=(const CollaborationFileManager& other);
    ~CollaborationFileManager() override;

    static CollaborationFileManager& Instance();

    // The upload's result text is the version's source file.
    std::shared_ptr<ICollaborationFile> UploadFile(const std::wstring& folderId,
                                                   const std::wstring& localPath,
                                                   ErrorCode& err) override;
    std::shared_ptr<ICollaborationFile> UpdateFile(const std::string& datasetId,
                                                   const std::wstring& localPath,
                                                   ErrorCode& err) override;

    // Document-store uploads into the folder: the version is made from the file id, version
    // index and length the upload reports, which needs a file id and a length that is not
    // negative.
    std::shared_ptr<ICollaborationFile> UploadFileByWisp(const std::wstring& folderId,
                                                         const std::wstring& localPath,
                                                         ErrorCode& err);
    // Told the new dataset's id as soon as the service has made it, before its version.
    using DatasetCreated = std::function<void(const std::string& datasetId)>;
    std::shared_ptr<ICollaborationFile> UploadFileByWisp(const std::wstring& folderId,
                                                         const std::wstring& localPath,
                                                         ErrorCode& err,
                                                         const DatasetCreated& datasetCreated);
    std::shared_ptr<ICollaborationFile> UpdateFileByWisp(const std::string& datasetId,
                                                         const std::wstring& folderId,
                                                         const std::wstring& localPath,
                                                         ErrorCode& err);
};

}  // namespace zel
