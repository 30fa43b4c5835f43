#pragma once

// What a host may ask of a background upload job: the name of the file it uploads, its target
// folder and its project.

#include <string>

#include "ZelSDKExport.h"

namespace zel {

class ZELSDK_API IUploadFileJobEntity {
public:
    IUploadFileJobEntity();
    IUploadFileJobEntity(const IUploadFileJobEntity& other);
    IUploadFileJobEntity& operator=(const IUploadFileJobEntity& other);
    virtual ~IUploadFileJobEntity();

    virtual const std::wstring& GetFileName() const = 0;
    virtual const std::wstring& GetFolderId() const = 0;
    virtual const std::string& GetProjectId() const = 0;
};

}  // namespace zel
