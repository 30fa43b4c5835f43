#pragma once

// The host's entry to the project templates ("sample plates"): whether a template name is taken
// in a project, a project's templates, the background upload of a local template file, and the
// download of the template file configured for a dataset into the local templates folder.

#include <future>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ProjectModelTypes.h"
#include "PromiseData.h"
#include "TemplateInfo.h"
#include "ZelSDKExport.h"

namespace zel {

class ZELSDK_API ITemplateManager {
public:
    ITemplateManager();
    ITemplateManager(const ITemplateManager& other);
    ITemplateManager& operator=(const ITemplateManager& other);
    virtual ~ITemplateManager();

    // The one manager; never null.
    static ITemplateManager* Get();

    // Queues the upload of a private copy of the file and its registration as the project's
    // template `templateName`; the caller's file is left alone. True once the job is handed to
    // the job manager; false, with nothing stored, when there is no job manager or the copy
    // failed.
    virtual bool UploadTemplateByJob(const std::wstring& templateName,
                                     const std::wstring& projectId,
                                     const std::wstring& localFilePath, SpecialtyType specialty,
                                     ErrorCode& err) = 0;
    // True when the project already has a template of that name. False also when the request
    // failed: read `err`. Retried; blocks.
    virtual bool IsTemplateExistedInProject(const std::wstring& templateName,
                                            const std::wstring& projectId, ErrorCode& err) = 0;
    // Appends the project's templates to `templates` (nothing is cleared). Retried; blocks.
    virtual bool GetAllTemplatesOfProject(const std::wstring& projectId,
                                          std::vector<TemplateInfo>& templates, ErrorCode& err) = 0;
    // Fetches the template file configured for the dataset into the templates folder, or finds
    // it there; returns at once. The future is always valid: it becomes ready with the local
    // path (code 200) or the reason (code 400), or at once with a default PromiseData when the
    // download could not be started (the reason then in `err`). Nothing writes `err` after the
    // call has returned. A file in the templates folder is always complete: downloads write
    // under a temporary name and rename into place.
    virtual std::future<PromiseData> DownloadTemplateFile(const std::wstring& datasetId,
                                                          const std::wstring& projectId,
                                                          ErrorCode& err) = 0;
};

}  // namespace zel
