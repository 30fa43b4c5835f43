// The job submissions of ICollaborationFileManager: a private copy of each file, a stored job,
// the hand-over to the job manager.

#include <memory>
#include <optional>
#include <vector>

#include "Bedrock/FilePath.h"
#include "Bedrock/Utils.h"
#include "ICollaborationFileManager.h"
#include "ZelJobManager/IJobManager.h"
#include "transfer/FileJob/FolderDatasets.h"
#include "transfer/FileJob/JobSubmission.h"
#include "transfer/FileJob/UploadFileJobEntity.h"
#include "webservice/ApiImplementationGuard.h"

namespace zel {
namespace {

// What a job is made of besides the project, folder and copy.
struct JobValues {
    // Left empty by the submission that names the job after its copy; makeJob in SubmitCopy fills
    // it once the copy's path is known.
    std::wstring fileName;
    // The dataset a folder record or the caller identified for this file; empty when there is
    // none.
    std::string fileId;
    std::string dsId;
    // -1 goes with an empty dsId in the submissions that bind no dataset version.
    int dsVersion = -1;
};

// Asked before the folder is listed: without a manager nothing would run the jobs.
bool HasJobManager(const ApiSite& site) {
    if (IJobManager::Get() != nullptr) {
        return true;
    }
    detail::LogAtSite(site, L"pMgr is null");
    return false;
}

// The framed body of a submission; the frame's own ErrorCode stands in for the caller's.
template <typename Body>
bool Framed(const ApiSite& site, Body&& body) {
    // Lives only for this call: the public methods have no error parameter, so their callers get
    // the bool and the log lines.
    ErrorCode frameError;
    return ApiImplementationGuard(site, frameError, false, std::forward<Body>(body));
}

// The job needs the path of its copy, which does not exist yet, so it is built by a callback that
// receives that path. `values` is taken by value because the callback may write the file name into
// it.
bool SubmitCopy(const ApiSite& site, const std::string& projectId, const std::wstring& folderId,
                const std::wstring& localPath, const std::wstring& copyName, JobValues values,
                bool nameFromCopy) {
    const auto makeJob = [&](const std::wstring& copy) {
        // A copy stored as .../<uuid>/c.txt gives the job the name c.txt, whatever folders the
        // requested name carried.
        if (nameFromCopy) {
            values.fileName = FilePath(copy).GetFileName();
        }
        // The job records the path of the copy and not localPath, so it does not depend on the
        // original staying in place.
        return std::make_shared<UploadFileJobEntity>(projectId, folderId, copy, values.fileName,
                                                     values.fileId, values.dsId, values.dsVersion);
    };
    return SubmitUploadJobOnCopy(site, projectId, localPath, makeJob, copyName);
}

// The folder's records; none, with the reason logged at `site`, when they could not be read.
std::optional<std::vector<DatasetInfo>> FolderRecords(const ApiSite& site,
                                                      const std::string& projectId,
                                                      const std::wstring& folderId) {
    // The reason ends in the log line below; callers only learn that there are no records to match
    // against.
    ErrorCode err;
    auto records = GetFileInfoInFolder(projectId, folderId, err);
    if (!records) {
        detail::LogAtSite(site,
                          L"the folder's datasets could not be read: " + err.GetErrorMessage());
    }
    return records;
}

// Exact: same length, same code units, case-sensitive; the first in the folder's order wins.
const DatasetInfo* FindByName(const std::vector<DatasetInfo>& records, const std::wstring& name) {
    for (const DatasetInfo& record : records) {
        if (record.name == name) {
            // Points into the caller's vector, so it is valid only while that vector lives
            // unchanged.
            return &record;
        }
    }
    return nullptr;
}

}  // namespace

// Does not list the folder: fileId stays empty even when a dataset of the same name is already
// there. UploadFilesWithDsByJob is the variant that matches names first.
bool ICollaborationFileManager::UploadFileByJob(const std::string& projectId,
                                                const std::wstring& folderId,
                                                const std::wstring& localPath,
                                                const std::wstring& fileName) {
    const ApiSite site = ZEL_API_SITE("zel::ICollaborationFileManager::UploadFileByJob");
    return Framed(site, [&] {
        return SubmitCopy(site, projectId, folderId, localPath, fileName, JobValues{}, true);
    });
}

bool ICollaborationFileManager::UploadFileByJob(const std::string& projectId,
                                                const std::wstring& folderId,
                                                const std::wstring& localPath) {
    // An empty name leaves the choice to the copy, which then keeps the source's own file name.
    return UploadFileByJob(projectId, folderId, localPath, std::wstring());
}

// The caller already knows the dataset, so no folder listing is needed and the id goes into the
// job unchecked here.
bool ICollaborationFileManager::UpdateFileByJob(const std::string& projectId,
                                                const std::wstring& folderId,
                                                const std::wstring& fileId,
                                                const std::wstring& localPath) {
    const ApiSite site = ZEL_API_SITE("zel::ICollaborationFileManager::UpdateFileByJob");
    return Framed(site, [&] {
        // Name and id are both known before the copy is made, hence the false for nameFromCopy
        // below.
        JobValues values{FilePath(localPath).GetFileName(), utils::toString(fileId), "", -1};
        return SubmitCopy(site, projectId, folderId, localPath, L"", values, false);
    });
}

bool ICollaborationFileManager::UploadFilesByJob(const std::string& projectId,
                                                 const std::wstring& folderId,
                                                 const std::vector<std::wstring>& localPaths) {
    // The empty id and -1 mean no dataset version to bind; name matching and the empty-list check
    // still apply.
    return UploadFilesWithDsByJob(projectId, folderId, localPaths, std::string(), -1);
}

bool ICollaborationFileManager::UploadFilesWithDsByJob(const std::string& projectId,
                                                       const std::wstring& folderId,
                                                       const std::vector<std::wstring>& localPaths,
                                                       const std::string& dsId, int dsVersion) {
    const ApiSite site = ZEL_API_SITE("zel::ICollaborationFileManager::UploadFilesWithDsByJob");
    return Framed(site, [&] {
        // The checks run from cheapest to dearest: the list, then the manager, and only then the
        // folder query.
        if (localPaths.empty()) {
            detail::LogAtSite(site, L"fileList is empty");
            return false;
        }
        if (!HasJobManager(site)) {
            return false;
        }
        // Without the folder's records an existing file would become a second dataset.
        const auto records = FolderRecords(site, projectId, folderId);
        // An empty vector passes this test: a folder without datasets is a valid answer and makes
        // each file new.
        if (!records) {
            return false;
        }
        for (const std::wstring& localPath : localPaths) {
            const std::wstring name = FilePath(localPath).GetFileName();
            // Matches against the one listing taken before the loop; files submitted earlier in
            // this loop are not in it.
            const DatasetInfo* match = FindByName(*records, name);
            const JobValues values{name, match == nullptr ? std::string() : match->id, dsId,
                                   dsVersion};
            // The first failure ends the loop, and jobs submitted before it are not withdrawn
            // here. With three paths and a failure on the second, the result is false, the first
            // job stays submitted and the third path is not tried.
            if (!SubmitCopy(site, projectId, folderId, localPath, L"", values, false)) {
                return false;
            }
        }
        return true;
    });
}

// False stands both for no such file and for a folder that could not be read; only the log tells
// them apart. `dsId` is written on a match and otherwise keeps the caller's value.
bool ICollaborationFileManager::IsFileExistInProject(const std::string& projectId,
                                                     const std::wstring& folderId,
                                                     const std::wstring& pathOrName,
                                                     std::wstring& dsId) {
    const ApiSite site = ZEL_API_SITE("zel::ICollaborationFileManager::IsFileExistInProject");
    return Framed(site, [&] {
        const auto records = FolderRecords(site, projectId, folderId);
        if (!records) {
            return false;
        }
        // Reduces a path to its last part, so /a/b.txt and b.txt ask the same question.
        const DatasetInfo* match = FindByName(*records, FilePath(pathOrName).GetFileName());
        if (match == nullptr) {
            return false;
        }
        dsId = utils::toWstring(match->id);
        return true;
    });
}

}  // namespace zel
