/*
 * Turns a project id and a folder id into that folder's dataset records by loading the project,
 * searching its folder tree and reading the folder found. Callers must tell three outcomes apart:
 * records, an empty vector and no value. No value comes with an error set, since the failure paths
 * either keep the callee's error or fill in a generic one.
 */
#include "transfer/FileJob/FolderDatasets.h"

#include <functional>
#include <memory>

#include "Bedrock/Utils.h"
#include "ErrorValue.h"
#include "ICollaborationFolder.h"
#include "ICollaborationProject.h"
#include "ICollaborationProjectManager.h"
#include "webservice/ApiImplementationGuard.h"

namespace zel {
namespace {

void LogFailure(const std::wstring& message) {
    detail::LogAtSite(ZEL_API_SITE("zel::GetFileInfoInFolder"), message);
}

// A query that failed without saying why still fails.
std::nullopt_t Failed(ErrorCode& err, const wchar_t* reason) {
    // An error the callee already set is kept, being more specific than `reason`.
    if (!err.HasError()) {
        err.Assign(ErrorValue::FAILED, std::make_shared<GenericError>(reason));
    }
    return std::nullopt;
}

// The tree gives a folder no records when its dataset query failed, so an empty folder is
// asked once more, this time with an error value that tells the two apart.
std::optional<std::vector<DatasetInfo>> RecordsOf(const ICollaborationFolder& folder,
                                                  ErrorCode& err) {
    std::vector<DatasetInfo> records = folder.GetFiles();
    if (!records.empty()) {
        return records;
    }
    ICollaborationProjectManager* manager = ICollaborationProjectManager::Get();
    if (manager == nullptr) {
        return Failed(err, L"no project manager to read the folder's datasets");
    }
    // Drops whatever earlier calls left in `err`, so that the test after the loop speaks for this
    // query alone.
    err.Clear();
    for (const auto& record : manager->GetDatasetInfosInFolder(folder.GetId(), err)) {
        // Null entries are skipped, not counted as a failure.
        if (record) {
            records.push_back(*record);
        }
    }
    // Tested after the loop, so records gathered from a failed query are discarded instead of
    // passing for a full list.
    if (err.HasError()) {
        return std::nullopt;
    }
    return records;
}

}  // namespace

std::optional<std::vector<DatasetInfo>> GetFileInfoInFolder(const std::string& projectId,
                                                            const std::wstring& folderId,
                                                            ErrorCode& err) {
    const std::shared_ptr<ICollaborationProject> project =
        ICollaborationProject::Load(utils::toWstring(projectId), err);
    if (!project) {
        LogFailure(L"currentProject is empty");
        return Failed(err, L"the project could not be loaded");
    }
    std::vector<ICollaborationFolder*> roots;
    if (!project->GetProjectFolders(roots, err)) {
        LogFailure(L"get folder fail");
        return Failed(err, L"the project's folders could not be read");
    }
    // A folder's own id first, then its subtree, then its next sibling.
    const std::function<ICollaborationFolder*(const std::vector<ICollaborationFolder*>&)> find =
        [&](const std::vector<ICollaborationFolder*>& folders) -> ICollaborationFolder* {
        // With roots A (child A1) and B the order is A, A1, B.
        for (ICollaborationFolder* folder : folders) {
            if (folder == nullptr) {
                continue;
            }
            if (folder->GetId() == folderId) {
                return folder;
            }
            // A lambda cannot name itself, so the recursion goes through the std::function that
            // captures it by reference.
            if (ICollaborationFolder* found = find(folder->GetSubFolders())) {
                return found;
            }
        }
        return nullptr;
    };
    ICollaborationFolder* folder = find(roots);
    if (folder == nullptr) {
        LogFailure(L"can not find folder in web");
        // An unknown folder counts as one without datasets, so a submission finds no match and
        // goes on.
        return std::vector<DatasetInfo>();
    }
    return RecordsOf(*folder, err);
}

}  // namespace zel
