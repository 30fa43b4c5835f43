#pragma once

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "CollaborationFile.h"
#include "ITemplateManager.h"

namespace zel {

class UploadFileJobEntity;

// The single template manager behind ITemplateManager; holds no state. Every operation but the
// download runs in the API frame on the caller's thread and blocks it.
class TemplateManager : public ITemplateManager {
public:
    static TemplateManager* Instance();
    ~TemplateManager() override;

    bool UploadTemplateByJob(const std::wstring& templateName, const std::wstring& projectId,
                             const std::wstring& localFilePath, SpecialtyType specialty,
                             ErrorCode& err) override;
    bool IsTemplateExistedInProject(const std::wstring& templateName, const std::wstring& projectId,
                                    ErrorCode& err) override;
    bool GetAllTemplatesOfProject(const std::wstring& projectId,
                                  std::vector<TemplateInfo>& templates, ErrorCode& err) override;
    std::future<PromiseData> DownloadTemplateFile(const std::wstring& datasetId,
                                                  const std::wstring& projectId,
                                                  ErrorCode& err) override;

    // Uploads the file to the document store under its own name and waits: the stored file,
    // empty (and an error line) when the upload failed or its result names no file.
    std::shared_ptr<ICollaborationFile> UploadTemplateByWisp(const std::wstring& localFilePath,
                                                             const std::wstring& targetFolderId,
                                                             ErrorCode& err);
    // Registers the stored file `uri` as the project's template `name`. Retried.
    bool AddTemplateToProject(const std::wstring& projectId, const std::wstring& uri,
                              const std::wstring& name, const std::wstring& specialty,
                              long long size, ErrorCode& err);
};

// The template part of an upload job's run: uploads the job's file, registers it as the
// project's template and stores the success; false on a failure, whose result the job stores.
bool RunTemplateUploadJob(UploadFileJobEntity& job, ErrorCode& err);
// Installs RunTemplateUploadJob as what template jobs run (TemplateJobUploads); done while the
// library loads.
void InstallTemplateUploadStep();

// The download of DownloadTemplateFile, on its own thread: fulfils `promise` exactly once with
// the local path (200) or the reason (400), whatever happens.
void worker_download_template_file(std::wstring datasetId, std::wstring projectId,
                                   std::promise<PromiseData> promise);

// What a template download reports: the local path on success, else the reason, and whether
// the reason is logged.
struct TemplateDownloadOutcome {
    bool success = false;
    std::wstring text;
    bool logged = false;
};

// The body of the template download worker: runs `download` to its end, logs a reason that is
// to be logged, and fulfils `promise` exactly once (200 with the path, 400 with the reason).
// Whatever `download` throws becomes a logged 400 with the exception's text, "unknown
// exception" for anything that is no std::exception, so nothing leaves the thread.
void RunTemplateDownloadWorker(std::promise<PromiseData> promise,
                               const std::function<TemplateDownloadOutcome()>& download);

}  // namespace zel
