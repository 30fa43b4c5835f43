#pragma once

// What a file job runs: the collaboration file manager's document-store uploads, which make a
// dataset or a dataset version of the uploaded file, and the file manager's binding of a
// dataset version to it. The collaboration file manager installs itself here.

#include <functional>
#include <memory>
#include <string>

#include "Bedrock/ErrorCode.h"
#include "CollaborationFile.h"
#include "transfer/FileJob/InstalledJobService.h"

namespace zel {

class FileJobUploads : public InstalledJobService<FileJobUploads> {
public:
    virtual ~FileJobUploads() = default;

    using DatasetCreated = std::function<void(const std::string& datasetId)>;

    // A new dataset in the folder; empty on failure. `datasetCreated` hears the dataset's id as
    // soon as the service made it, before its version is asked for.
    virtual std::shared_ptr<ICollaborationFile> UploadFileByWisp(
        const std::wstring& folderId, const std::wstring& localPath, ErrorCode& err,
        const DatasetCreated& datasetCreated) = 0;
    // A new version of the dataset `fileId`; empty on failure.
    virtual std::shared_ptr<ICollaborationFile> UpdateFileByWisp(const std::string& fileId,
                                                                 const std::wstring& folderId,
                                                                 const std::wstring& localPath,
                                                                 ErrorCode& err) = 0;
    // Binds version `dsVersion` of dataset `dsId` to the uploaded file's dataset version.
    virtual bool CreateFileDatasetRelationship(const std::string& dsId, int dsVersion,
                                               const std::string& fileId, int versionIndex,
                                               ErrorCode& err) = 0;
};

}  // namespace zel
