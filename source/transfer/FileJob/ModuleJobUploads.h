#pragma once

// What a module job runs: the module manager's upload of the module file and its registration
// in the module space. The module manager installs itself here.

#include <memory>
#include <string>

#include "Bedrock/ErrorCode.h"
#include "ICollaborationModule.h"
#include "transfer/FileJob/InstalledJobService.h"

namespace zel {

class ModuleJobUploads : public InstalledJobService<ModuleJobUploads> {
public:
    virtual ~ModuleJobUploads() = default;

    // The stored module file's key and address; empty when the upload failed.
    virtual std::shared_ptr<ICollaborationModule> UploadModule(
        const std::wstring& localFilePath, const std::wstring& fileName, const std::wstring& md5,
        const std::wstring& spaceType, const std::wstring& spaceTypeParameter,
        const std::wstring& resourceType, bool compress, ErrorCode& err) = 0;
    // Registers the uploaded module file; `moduleUid` receives the registered identifier.
    virtual bool AddModuleToProject(std::string& moduleUid, const std::wstring& spaceType,
                                    const std::wstring& spaceTypeParameter,
                                    const std::wstring& resourceType,
                                    const std::wstring& applicationType,
                                    const std::wstring& categoryId, const std::wstring& fileKey,
                                    const std::wstring& name, const std::wstring& md5,
                                    const std::wstring& url, ErrorCode& err) = 0;
};

}  // namespace zel
