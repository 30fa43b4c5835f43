#pragma once

#include <memory>
#include <string>

#include "Bedrock/ErrorCode.h"
#include "ICollaborationModule.h"
#include "IModuleManager.h"

namespace zel {

// The single module manager behind IModuleManager; holds no state. Every operation runs in the
// API frame on the caller's thread and blocks it.
class ModuleManager : public IModuleManager {
public:
    // The one behind IModuleManager::Get.
    static ModuleManager& Instance();
    ~ModuleManager() override;

    bool GetCategories(ModuleCategoryData& categories, SpecialtyType specialty,
                       const std::wstring& resourceType, const std::wstring& spaceType,
                       const std::wstring& spaceTypeParameter, ErrorCode& err) override;
    bool IsCanUpload(SpecialtyType specialty, const std::wstring& resourceType,
                     const std::wstring& spaceType, const std::wstring& spaceTypeParameter,
                     const std::wstring& categoryId, const std::wstring& name,
                     const std::wstring& targetModuleUid, const std::wstring& localFilePath,
                     ErrorCode& err) override;
    bool UploadModuleByJob(const std::wstring& spaceType, const std::wstring& spaceTypeParameter,
                           const std::wstring& resourceType, const std::wstring& categoryId,
                           SpecialtyType specialty, const std::wstring& moduleId,
                           const std::wstring& localFilePath, const std::wstring& fileName,
                           ErrorCode& err) override;

    // Uploads the module file and waits: the stored file's key and address, empty (and an error
    // line) when the upload failed or its result lacks either.
    std::shared_ptr<ICollaborationModule> UploadModule(
        const std::wstring& localFilePath, const std::wstring& fileName, const std::wstring& md5,
        const std::wstring& spaceType, const std::wstring& spaceTypeParameter,
        const std::wstring& resourceType, bool compress, ErrorCode& err);
    // Registers an uploaded module file in the space; `moduleUid` receives the service's
    // resource id, "&" and the resource version. Retried.
    bool AddModuleToProject(std::string& moduleUid, const std::wstring& spaceType,
                            const std::wstring& spaceTypeParameter,
                            const std::wstring& resourceType, const std::wstring& applicationType,
                            const std::wstring& categoryId, const std::wstring& fileKey,
                            const std::wstring& name, const std::wstring& md5,
                            const std::wstring& url, ErrorCode& err);
};

// The application type the module service keys modules by: the specialty's name in lower case.
std::wstring ModuleApplicationType(SpecialtyType specialty);

}  // namespace zel
