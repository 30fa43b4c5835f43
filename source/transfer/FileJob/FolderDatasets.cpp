#include "transfer/FileJob/FolderDatasets.h"

#include <functional>
#include <memory>

#include "Bedrock/Utils.h"
#include "ICollaborationFolder.h"
#include "ICollaborationProject.h"
#include "webservice/ApiImplementationGuard.h"

namespace zel {
namespace {

void LogFailure(const std::wstring& message) {
    detail::LogAtSite(ZEL_API_SITE("zel::GetFileInfoInFolder"), message);
}

}  // namespace

std::vector<DatasetInfo> GetFileInfoInFolder(const std::string& projectId,
                                             const std::wstring& folderId) {
    const std::shared_ptr<ICollaborationProject> project =
        ICollaborationProject::Load(utils::toWstring(projectId));
    if (!project) {
        LogFailure(L"currentProject is empty");
        return {};
    }
    std::vector<ICollaborationFolder*> roots;
    ErrorCode err;
    if (!project->GetProjectFolders(roots, err)) {
        LogFailure(L"get folder fail");
        return {};
    }
    // A folder's own id first, then its subtree, then its next sibling.
    const std::function<ICollaborationFolder*(const std::vector<ICollaborationFolder*>&)> find =
        [&](const std::vector<ICollaborationFolder*>& folders) -> ICollaborationFolder* {
        for (ICollaborationFolder* folder : folders) {
            if (folder == nullptr) {
                continue;
            }
            if (folder->GetId() == folderId) {
                return folder;
            }
            if (ICollaborationFolder* found = find(folder->GetSubFolders())) {
                return found;
            }
        }
        return nullptr;
    };
    ICollaborationFolder* folder = find(roots);
    if (folder == nullptr) {
        LogFailure(L"can not find folder in web");
        return {};
    }
    return folder->GetFiles();
}

}  // namespace zel
