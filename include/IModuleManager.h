#pragma once

// The host's module library: the category tree of a module space, whether a module file may be
// uploaded, the background upload of a module file and its registration in the space, and the
// download of a module file. A module space is addressed by a space type, a space type
// parameter and a resource type, passed on to the module service as they are.

#include <future>
#include <string>

#include "Bedrock/ErrorCode.h"
#include "ProjectModelTypes.h"
#include "PromiseData.h"
#include "ZELHTTPPayloadModule.h"
#include "ZelSDKExport.h"

namespace zel {

class ZELSDK_API IModuleManager {
public:
    IModuleManager();
    IModuleManager(const IModuleManager& other);
    IModuleManager& operator=(const IModuleManager& other);
    virtual ~IModuleManager();

    // The one manager; never null.
    static IModuleManager* Get();

    // HttpClient::downloadModuleFile with these arguments.
    static std::future<PromiseData> DownloadModuleFile(const std::wstring& requestBody,
                                                       const std::wstring& localPath,
                                                       const std::wstring& resourceType,
                                                       const std::wstring& spaceType,
                                                       const std::wstring& spaceTypeParameter,
                                                       ErrorCode& err);

    // The category tree of the specialty's modules, read into `categories`. Retried; blocks.
    virtual bool GetCategories(ModuleCategoryData& categories, SpecialtyType specialty,
                               const std::wstring& resourceType, const std::wstring& spaceType,
                               const std::wstring& spaceTypeParameter, ErrorCode& err) = 0;
    // Whether the module service accepts the file for the category. True also when the service
    // answered with a refusal: the refusal is then an HttpError in `err`, so test both.
    virtual bool IsCanUpload(SpecialtyType specialty, const std::wstring& resourceType,
                             const std::wstring& spaceType, const std::wstring& spaceTypeParameter,
                             const std::wstring& categoryId, const std::wstring& name,
                             const std::wstring& targetModuleUid, const std::wstring& localFilePath,
                             ErrorCode& err) = 0;
    // Queues the upload and registration of a private copy of the file as a background job;
    // the caller's file is left alone. `fileName` empty: the file's name without extension.
    // True once the job is handed to the job manager; false, with nothing stored, when there is
    // no job manager or the copy failed. Two jobs of one module id never run at once; a job that
    // succeeded publishes the event "module_<moduleId>_<registered module uid>" of kind 4.
    virtual bool UploadModuleByJob(const std::wstring& spaceType,
                                   const std::wstring& spaceTypeParameter,
                                   const std::wstring& resourceType, const std::wstring& categoryId,
                                   SpecialtyType specialty, const std::wstring& moduleId,
                                   const std::wstring& localFilePath, const std::wstring& fileName,
                                   ErrorCode& err) = 0;
};

}  // namespace zel
