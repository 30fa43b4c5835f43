/*
 * Queues an upload job on a private copy of the caller's file; a missing manager or a failed copy
 * ends the call before any record exists.
 */
#include "transfer/FileJob/JobSubmission.h"

#include "ZelJobManager/IJobManager.h"
#include "transfer/FileJob/JobFileCopy.h"

namespace zel {

bool SubmitUploadJobOnCopy(const ApiSite& site, const std::string& copyGroup,
                           const std::wstring& localFilePath, const UploadJobMaker& makeJob,
                           const std::wstring& copyName) {
    IJobManager* manager = IJobManager::Get();
    if (manager == nullptr) {
        detail::LogAtSite(site, L"pMgr is null");
        return false;
    }
    std::wstring copy;
    if (!CopyFileToTempPath(copy, copyGroup, localFilePath, copyName)) {
        detail::LogAtSite(site, L"copy file failed");
        return false;
    }
    const std::shared_ptr<LocalDbJobEntity> job = makeJob(copy);
    // Stored before it is queued, so this first save cannot come after the run has removed the
    // record.
    job->save();
    manager->AddJob(job);
    return true;
}

}  // namespace zel
