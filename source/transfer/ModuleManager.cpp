/*
 * Serves module categories, upload checks, uploads and registrations through one shared manager
 * without state. A module gets into a space in two steps: UploadModule stores the file and yields
 * its key and address, then AddModuleToProject registers them. UploadModuleByJob leaves both steps
 * to a background job that works on a private copy of the file. The job reaches the manager
 * through the ModuleJobUploads object installed at the end, which calls back into the same two
 * methods. Apart from the forwarded download, the operations block the calling thread, and the
 * requests among them are retried.
 */
#include "transfer/ModuleManager.h"

#include "Bedrock/JsonWrapper.h"
#include "Bedrock/Md5.h"
#include "Bedrock/Utils.h"
#include "HttpClientTransfer.h"
#include "datamodel/JsonDocument.h"
#include "project/SpecialtyTypeName.h"
#include "transfer/CollaborationModule.h"
#include "transfer/FileJob/JobSubmission.h"
#include "transfer/FileJob/ModuleJobUploads.h"
#include "transfer/FileJob/UploadModuleJobEntity.h"
#include "transfer/TransferWait.h"
#include "webservice/NetworkModules.h"
#include "webservice/RetriedCall.h"

namespace zel {
namespace {

// The job folders of module copies, beside those of the projects' file jobs.
constexpr const char* kModuleCopyGroup = "ModuleJobs";

// The logged text names UploadModuleByWisp, but it is UploadModule that writes it; search the log
// for that name when an upload fails.
void LogUploadFailure() {
    ILogManager::Get()->Error(L"[ZELSDK]ModuleManager::UploadModuleByWisp 上传模块文件失败");
}

// Reads the stored file's key and address from the JSON text that a successful upload leaves in
// its message. Null stands for every kind of unusable answer, so the caller has one case to
// handle.
std::shared_ptr<ICollaborationModule> ModuleOfResult(const std::wstring& message) {
    JsonDocument document;
    auto& json = document.Json();
    std::string fileKey;
    std::string url;
    // The chain stops at the first failure, so the fields are read only after the text has parsed.
    // {"fileKey":"k1","url":"u1"} gives a module; a missing "url" or an empty one gives null,
    // since registration needs both values.
    if (!json.Parse(utils::toString(message)) || !json.Get("fileKey", fileKey) ||
        !json.Get("url", url) || fileKey.empty() || url.empty()) {
        return nullptr;
    }
    return std::make_shared<CollaborationModule>(fileKey, url);
}

}  // namespace

// The interface holds no data: its special members only set up or end the interface part.
IModuleManager::IModuleManager() = default;
IModuleManager::IModuleManager(const IModuleManager&) = default;
IModuleManager& IModuleManager::operator=(const IModuleManager&) = default;
IModuleManager::~IModuleManager() = default;

// Hands out the same object as Instance, which keeps ownership; the caller must not delete it.
IModuleManager* IModuleManager::Get() {
    return &ModuleManager::Instance();
}

ModuleManager& ModuleManager::Instance() {
    // Created on first use, so it does not depend on the order in which the static objects of
    // different source files are set up. That matters because job support is installed while the
    // library loads.
    static ModuleManager manager;
    return manager;
}

std::future<PromiseData> IModuleManager::DownloadModuleFile(const std::wstring& requestBody,
                                                            const std::wstring& localPath,
                                                            const std::wstring& resourceType,
                                                            const std::wstring& spaceType,
                                                            const std::wstring& spaceTypeParameter,
                                                            ErrorCode& err) {
    // The one operation here that returns a future instead of waiting; the caller decides when to
    // block on it.
    return HttpClient::downloadModuleFile(requestBody, localPath, resourceType, spaceType,
                                          spaceTypeParameter, err);
}

ModuleManager::~ModuleManager() = default;

bool ModuleManager::GetCategories(ModuleCategoryData& categories, SpecialtyType specialty,
                                  const std::wstring& resourceType, const std::wstring& spaceType,
                                  const std::wstring& spaceTypeParameter, ErrorCode& err) {
    // Sends the specialty's name as GetSpecialtyTypeName spells it, not in the lower case of
    // ModuleApplicationType that the upload check and the job use.
    return RetriedInFrame(ZEL_API_SITE("zel::ModuleManager::GetCategories"), false,
                          &ZelWebService::GetModuleCategories, err, categories,
                          GetSpecialtyTypeName(specialty), resourceType, spaceType,
                          spaceTypeParameter);
}

bool ModuleManager::IsCanUpload(SpecialtyType specialty, const std::wstring& resourceType,
                                const std::wstring& spaceType,
                                const std::wstring& spaceTypeParameter,
                                const std::wstring& categoryId, const std::wstring& name,
                                const std::wstring& targetModuleUid,
                                const std::wstring& localFilePath, ErrorCode& err) {
    const ApiSite site = ZEL_API_SITE("zel::ModuleManager::IsCanUpload");
    return ApiImplementationGuard(site, err, false, [&] {
        // Computed inside the guard but outside the retried call, so repeated requests send the
        // same value without computing it again.
        const std::wstring md5 = utils::toWstring(utils::md5(localFilePath));
        return http::SendNormalRequestWithRetry(
            &ZelWebService::IsModuleCanUpload, false, err, ModuleApplicationType(specialty),
            resourceType, spaceType, spaceTypeParameter, categoryId, name, targetModuleUid, md5);
    });
}

bool ModuleManager::UploadModuleByJob(const std::wstring& spaceType,
                                      const std::wstring& spaceTypeParameter,
                                      const std::wstring& resourceType,
                                      const std::wstring& categoryId, SpecialtyType specialty,
                                      const std::wstring& moduleId,
                                      const std::wstring& localFilePath,
                                      const std::wstring& fileName, ErrorCode& err) {
    // Kept in a variable because both the guard and the job submission report under it.
    const ApiSite site = ZEL_API_SITE("zel::ModuleManager::UploadModuleByJob");
    return ApiImplementationGuard(site, err, false, [&] {
        // The job must get the path of the copy, never localFilePath: it deletes its local file
        // when it ends, whatever the outcome, and would otherwise remove the caller's own file.
        // The copy also lets the caller change or delete the original after this call returns.
        return SubmitUploadJobOnCopy(
            site, kModuleCopyGroup, localFilePath, [&](const std::wstring& copy) {
                // The folder id stays empty: the job is identified by its module id, which it also
                // reports as its folder id. The space type parameter is narrowed because the job
                // keeps it as a plain string.
                auto job = std::make_shared<UploadModuleJobEntity>(
                    moduleId, L"", spaceType, utils::toString(spaceTypeParameter), resourceType,
                    categoryId, ModuleApplicationType(specialty), copy, fileName);
                // The constructor is not given the type, so it has to be set before the job is
                // handed back for submission.
                job->SetType(JobTypeModuleUpload);
                return job;
            });
    });
}

std::shared_ptr<ICollaborationModule> ModuleManager::UploadModule(
    const std::wstring& localFilePath, const std::wstring& fileName, const std::wstring& md5,
    const std::wstring& spaceType, const std::wstring& spaceTypeParameter,
    const std::wstring& resourceType, bool compress, ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::ModuleManager::UploadModule"), err,
        std::shared_ptr<ICollaborationModule>(), [&] {
            // Starts the transfer and blocks until it has a result. Both the launch and the wait
            // report through the same err.
            const PromiseData result = transfer::AwaitTransfer(
                HttpClient::uploadModule(err, localFilePath, fileName, md5, spaceType,
                                         spaceTypeParameter, resourceType, compress),
                err);
            // The message is read as JSON only after success; on failure it need not hold a key
            // and an address.
            std::shared_ptr<ICollaborationModule> module =
                result.success ? ModuleOfResult(result.message) : nullptr;
            // One log line covers both cases: the transfer failed, or it succeeded with an answer
            // that lacks the key or the address. The caller sees null in either case.
            if (!module) {
                LogUploadFailure();
            }
            return module;
        });
}

bool ModuleManager::AddModuleToProject(std::string& moduleUid, const std::wstring& spaceType,
                                       const std::wstring& spaceTypeParameter,
                                       const std::wstring& resourceType,
                                       const std::wstring& applicationType,
                                       const std::wstring& categoryId, const std::wstring& fileKey,
                                       const std::wstring& name, const std::wstring& md5,
                                       const std::wstring& url, ErrorCode& err) {
    // The file must already be stored, since fileKey and url describe the result of UploadModule.
    // From spaceType on, all the arguments are wide strings, with name and md5 standing between
    // fileKey and url, so a mixed-up order would compile.
    return RetriedInFrame(ZEL_API_SITE("zel::ModuleManager::AddModuleToProject"), false,
                          &ZelWebService::AddModuleToProject, err, moduleUid, spaceType,
                          spaceTypeParameter, resourceType, applicationType, categoryId, fileKey,
                          name, md5, url);
}

std::wstring ModuleApplicationType(SpecialtyType specialty) {
    // A specialty named "Plumbing" becomes "plumbing". The upload check and the upload job both
    // use this function, so that they name the same application type to the service.
    return utils::LowerString(GetSpecialtyTypeName(specialty));
}

namespace {

// What module jobs run: this manager's upload and registration.
class ModuleManagerJobUploads : public ModuleJobUploads {
public:
    // Goes through Instance and not IModuleManager::Get, because UploadModule and
    // AddModuleToProject belong to ModuleManager and are not overrides of the interface. Jobs
    // depend only on ModuleJobUploads and so need not know the manager.
    std::shared_ptr<ICollaborationModule> UploadModule(
        const std::wstring& localFilePath, const std::wstring& fileName, const std::wstring& md5,
        const std::wstring& spaceType, const std::wstring& spaceTypeParameter,
        const std::wstring& resourceType, bool compress, ErrorCode& err) override {
        return ModuleManager::Instance().UploadModule(localFilePath, fileName, md5, spaceType,
                                                      spaceTypeParameter, resourceType, compress,
                                                      err);
    }
    bool AddModuleToProject(std::string& moduleUid, const std::wstring& spaceType,
                            const std::wstring& spaceTypeParameter,
                            const std::wstring& resourceType, const std::wstring& applicationType,
                            const std::wstring& categoryId, const std::wstring& fileKey,
                            const std::wstring& name, const std::wstring& md5,
                            const std::wstring& url, ErrorCode& err) override {
        // moduleUid is passed on by reference, so the id written by the manager's call reaches the
        // job directly.
        return ModuleManager::Instance().AddModuleToProject(
            moduleUid, spaceType, spaceTypeParameter, resourceType, applicationType, categoryId,
            fileKey, name, md5, url, err);
    }
};

// Installed when the library loads, so that module jobs rebuilt at start find the manager.
const bool kModuleJobUploadsInstalled =
    (ModuleJobUploads::Install(std::make_shared<ModuleManagerJobUploads>()), true);

}  // namespace

}  // namespace zel
