/*
 * Forwards template operations to the web service and the transfer layer, and supplies the step
 * that upload jobs run for templates. UploadTemplateByJob only submits a job. When a template job
 * runs, RunTemplateUploadJob uploads its file through UploadTemplateByWisp and then registers the
 * stored file through AddTemplateToProject. That step reaches the job code by way of
 * TemplateJobUploads, where a static registration installs it.
 */
#include "transfer/TemplateManager.h"

#include "Bedrock/JsonWrapper.h"
#include "Bedrock/Utils.h"
#include "HttpClientTransfer.h"
#include "datamodel/JsonDocument.h"
#include "project/SpecialtyTypeName.h"
#include "transfer/FileJob/JobSubmission.h"
#include "transfer/FileJob/JobTypeRegistry.h"
#include "transfer/FileJob/TemplateJobUploads.h"
#include "transfer/FileJob/UploadFileJobEntity.h"
#include "transfer/TransferLaunch.h"
#include "transfer/TransferWait.h"
#include "webservice/NetworkTemplates.h"
#include "webservice/RetriedCall.h"

namespace zel {
namespace {

void LogUploadFailure() {
    ILogManager::Get()->Error(L"[ZELSDK]TemplateManager::UploadTemplateByWisp 上传样板文件失败");
}

// The stored file of an upload result {"fileId", "versionIndex", "length", ...}; empty without
// a file id or with a negative length.
std::shared_ptr<ICollaborationFile> FileOfUploadResult(const std::wstring& message) {
    JsonDocument document;
    auto& json = document.Json();
    if (!json.Parse(utils::toString(message))) {
        return nullptr;
    }
    // The results of the Get calls are not looked at; the values alone decide. A file id with
    // length 0 passes, while the same id with length -1 is refused.
    int versionIndex = -1;
    long long length = 0;
    std::string fileId;
    json.Get("versionIndex", versionIndex);
    json.Get("length", length);
    json.Get("fileId", fileId);
    if (fileId.empty() || length < 0) {
        return nullptr;
    }
    return std::make_shared<CollaborationFile>(fileId, versionIndex, length);
}

}  // namespace

TemplateManager* TemplateManager::Instance() {
    // Built on the first call, which the language makes thread-safe, and destroyed at program
    // exit. Callers must not delete the returned pointer.
    static TemplateManager manager;
    return &manager;
}

TemplateManager::~TemplateManager() = default;

bool TemplateManager::UploadTemplateByJob(const std::wstring& templateName,
                                          const std::wstring& projectId,
                                          const std::wstring& localFilePath,
                                          SpecialtyType specialty, ErrorCode& err) {
    const ApiSite site = ZEL_API_SITE("zel::TemplateManager::UploadTemplateByJob");
    return ApiImplementationGuard(site, err, false, [&] {
        const std::string project = utils::toString(projectId);
        // The job is built around the path of the copy, not localFilePath, so its later run does
        // not read the caller's file.
        return SubmitUploadJobOnCopy(site, project, localFilePath, [&](const std::wstring& copy) {
            auto job =
                std::make_shared<UploadFileJobEntity>(project, L"", copy, templateName, "", "", -1);
            // The specialty is turned into its name here because AddTemplateToProject takes it as
            // text.
            job->MakeTemplateJob(GetSpecialtyTypeName(specialty));
            return job;
        });
    });
}

bool TemplateManager::IsTemplateExistedInProject(const std::wstring& templateName,
                                                 const std::wstring& projectId, ErrorCode& err) {
    return RetriedInFrame(ZEL_API_SITE("zel::TemplateManager::IsTemplateExistedInProject"), false,
                          &ZelWebService::IsTemplateExistedInProject, err, templateName, projectId);
}

bool TemplateManager::GetAllTemplatesOfProject(const std::wstring& projectId,
                                               std::vector<TemplateInfo>& templates,
                                               ErrorCode& err) {
    return RetriedInFrame(ZEL_API_SITE("zel::TemplateManager::GetAllTemplatesOfProject"), false,
                          &ZelWebService::GetAllTemplatesOfProject, err, projectId, templates);
}

std::future<PromiseData> TemplateManager::DownloadTemplateFile(const std::wstring& datasetId,
                                                               const std::wstring& projectId,
                                                               ErrorCode& err) {
    // Returns without waiting. The worker thread gets its own copies of both ids, so the caller's
    // strings may go away at once. A download that fails reports its reason through the future,
    // not through err, which covers only the launch.
    return transfer::LaunchTransfer(ZEL_API_SITE("zel::TemplateManager::DownloadTemplateFile"), err,
                                    &worker_download_template_file, datasetId, projectId);
}

std::shared_ptr<ICollaborationFile> TemplateManager::UploadTemplateByWisp(
    const std::wstring& localFilePath, const std::wstring& targetFolderId, ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::TemplateManager::UploadTemplateByWisp"), err,
        std::shared_ptr<ICollaborationFile>(), [&] {
            // Blocks without a time limit until the upload has finished. If it failed and err is
            // still empty, AwaitTransfer writes the reason there.
            const PromiseData result = transfer::AwaitTransfer(
                HttpClient::uploadFileByWisp(err, localFilePath, targetFolderId, L"", L"", false),
                err);
            // A transfer can succeed and still give no file, when its message does not parse or
            // names no file id. AwaitTransfer adds no error in that case, so callers have to test
            // the returned pointer and not err alone.
            std::shared_ptr<ICollaborationFile> file =
                result.success ? FileOfUploadResult(result.message) : nullptr;
            if (!file) {
                LogUploadFailure();
            }
            return file;
        });
}

bool TemplateManager::AddTemplateToProject(const std::wstring& projectId, const std::wstring& uri,
                                           const std::wstring& name, const std::wstring& specialty,
                                           long long size, ErrorCode& err) {
    // The size is converted because long long and int64_t can be distinct types on some platforms.
    return RetriedInFrame(ZEL_API_SITE("zel::TemplateManager::AddTemplateToProject"), false,
                          &ZelWebService::AddTemplateToProject, err, projectId, uri, name,
                          specialty, static_cast<int64_t>(size));
}

bool RunTemplateUploadJob(UploadFileJobEntity& job, ErrorCode& err) {
    TemplateManager* manager = TemplateManager::Instance();
    // The upload has to come first, since registration needs the file id and length it returns. If
    // it fails, the short-circuit below skips registration and leaves err as the upload set it. If
    // registration fails, the uploaded file stays in the document store, and running the job again
    // uploads it anew.
    const std::shared_ptr<ICollaborationFile> file =
        manager->UploadTemplateByWisp(job.GetLocalFilePath(), job.GetFolderId(), err);
    if (!file || !manager->AddTemplateToProject(
                     utils::toWstring(job.GetProjectId()), utils::toWstring(file->GetFileId()),
                     job.GetFileName(), job.GetSpecialtyName(), file->GetLength(), err)) {
        return false;
    }
    // Stored only after both steps have succeeded; on the false path the job's result is left
    // untouched.
    job.StoreResult(PromiseData(true, TransferResultCode::Success, L"Upload template success"));
    return true;
}

namespace {

// Stateless adapter from the job code's interface to RunTemplateUploadJob, so one shared instance
// can serve every template job.
class TemplateManagerJobUploads : public TemplateJobUploads {
public:
    bool UploadTemplate(UploadFileJobEntity& job, ErrorCode& err) override {
        return RunTemplateUploadJob(job, err);
    }
};

}  // namespace

void InstallTemplateUploadStep() {
    TemplateJobUploads::Install(std::make_shared<TemplateManagerJobUploads>());
}

namespace {

// Runs while the library loads, so template jobs rebuilt at any later start find the manager.
const JobTypeRegistration kTemplateUploadStepInstallation(&InstallTemplateUploadStep);

}  // namespace

}  // namespace zel
