// The folder trees of a project.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ZELHTTPPayloadFolder.h"
#include "project/Folder.h"
#include "project/FolderCreatorAlg.h"
#include "project/Project.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkFolders.h"

namespace zel {

namespace {

using FolderPredicate = std::function<bool(ICollaborationFolder*)>;

// The folder itself when it matches, else its first matching child; one level deep only.
ICollaborationFolder* FindFolder(ICollaborationFolder* folder, FolderPredicate predicate) {
    // Null is accepted because GetTeamFolder passes on the result of its first search, which may
    // have found nothing.
    if (folder == nullptr) {
        return nullptr;
    }
    if (predicate(folder)) {
        return folder;
    }
    for (ICollaborationFolder* child : folder->GetSubFolders()) {
        if (child != nullptr && predicate(child)) {
            return child;
        }
    }
    return nullptr;
}

// A folder without a team never matches, and the team's id alone is not enough: the folder must
// also have the type TeamRelated.
bool IsTeamFolderOf(ICollaborationFolder* folder, const std::wstring& teamId) {
    const auto team = folder->GetTeam();
    return team && team->GetTeamId() == teamId &&
           folder->GetFolderType() == static_cast<int>(FolderType::TeamRelated);
}

// A folder that could not be built (a repeated id, no project manager) is left out, so no list
// handed to a caller holds a null entry.
void KeepBuilt(std::shared_ptr<Folder> folder, std::vector<std::shared_ptr<Folder>>& kept) {
    if (folder) {
        kept.push_back(std::move(folder));
    }
}

}  // namespace

// Rebuilds the trees on each call. The plain pointers returned are owned through m_rootFolders, so
// they must not be used after a later GetFolders or GetTeamFolder, which replaces that list.
std::vector<ICollaborationFolder*> Project::GetFolders(ErrorCode& err) {
    using Pointers = std::vector<ICollaborationFolder*>;
    return ApiImplementationGuard(ZEL_API_SITE("zel::Project::GetFolders"), err, Pointers(), [&] {
        // Held over the request too, so other folder calls on this project wait for the answer.
        // The mutex has to be recursive: the const form and GetTeamFolder call this method while
        // they hold it.
        std::lock_guard<std::recursive_mutex> lock(m_folderMutex);
        // Emptied before the request, so after a failure no trees of an earlier call remain; the
        // const form relies on this, as it reads the list and not the result.
        m_rootFolders.clear();
        std::vector<http::ZELHTTPPayloadFolder> answer;
        if (!http::SendNormalRequestWithRetry(&ZelWebService::GetAllFoldersByProject, false, err,
                                              m_id, answer)) {
            return Pointers();
        }
        const FolderGroups groups = GroupFoldersByParent(answer);
        const auto tops = groups.find(std::wstring());
        // An answer without top folders leaves the list empty, which looks to the caller like a
        // failed request unless it examines err.
        if (tops != groups.end()) {
            FolderCreatorAlg creator(groups);
            for (const auto& top : tops->second) {
                KeepBuilt(creator.createFolder(top), m_rootFolders);
            }
        }
        return PlainFolderPointers<ICollaborationFolder*>(m_rootFolders);
    });
}

std::vector<ICollaborationFolder*> Project::GetFolders() {
    ErrorCode err;
    return GetFolders(err);
}

std::vector<const ICollaborationFolder*> Project::GetFolders(ErrorCode& err) const {
    using Pointers = std::vector<const ICollaborationFolder*>;
    return ApiImplementationGuard(ZEL_API_SITE("zel::Project::GetFolders"), err, Pointers(), [&] {
        std::lock_guard<std::recursive_mutex> lock(m_folderMutex);
        // The read-only view of a fresh build: projects are never made const, only viewed so.
        const_cast<Project*>(this)->GetFolders(err);
        // Still under the lock taken above, so no other thread can replace the list between the
        // rebuild and this read.
        return PlainFolderPointers<const ICollaborationFolder*>(m_rootFolders);
    });
}

std::vector<const ICollaborationFolder*> Project::GetFolders() const {
    ErrorCode err;
    return GetFolders(err);
}

// Builds one tree from two requests, the root first because its id is needed to ask for the
// folders below it. The result is kept in m_projectRootFolders, apart from the trees of
// GetFolders, so neither call invalidates the other's pointers. The next call here does end the
// project's hold on the earlier tree.
bool Project::GetProjectFolders(std::vector<ICollaborationFolder*>& folders, ErrorCode& err) {
    return ApiImplementationGuard(ZEL_API_SITE("zel::Project::GetProjectFolders"), err, false, [&] {
        std::lock_guard<std::recursive_mutex> lock(m_folderMutex);
        m_projectRootFolders.clear();
        http::ZELHTTPPayloadFolder root;
        if (!http::SendNormalRequestWithRetry(&ZelWebService::GetRootFolderOfProject, false, err,
                                              m_id, root)) {
            return false;
        }
        std::vector<http::ZELHTTPPayloadFolder> below;
        if (!http::SendNormalRequestWithRetry(&ZelWebService::GetSubFoldersOfParentFolder, false,
                                              err, root.id, true, below)) {
            return false;
        }
        FolderCreatorAlg creator(GroupFoldersByParent(below));
        KeepBuilt(creator.createFolder(root), m_projectRootFolders);
        const auto roots = PlainFolderPointers<ICollaborationFolder*>(m_projectRootFolders);
        // Appended to what the caller's list held, and only after both requests succeeded. If the
        // root could not be built, nothing is added and the result is still true.
        folders.insert(folders.end(), roots.begin(), roots.end());
        return true;
    });
}

// Searches in two steps: first for the team's own folder among the tops and their direct children,
// then for the wanted type in that folder and its direct children. If top A has the team's folder
// B as a child, B is tested first and then B's children, so asking for TeamRelated returns B
// itself.
ICollaborationFolder* Project::GetTeamFolder(const std::wstring& teamId, int folderType) {
    ErrorCode err;
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::Project::GetTeamFolder"), err,
        static_cast<ICollaborationFolder*>(nullptr), [&]() -> ICollaborationFolder* {
            std::lock_guard<std::recursive_mutex> lock(m_folderMutex);
            ICollaborationFolder* teamFolder = nullptr;
            // GetFolders replaces the trees, so pointers from earlier calls end here; the lock
            // held above keeps the new ones in place during the search.
            for (ICollaborationFolder* top : GetFolders()) {
                teamFolder = FindFolder(top, [&](ICollaborationFolder* folder) {
                    return IsTeamFolderOf(folder, teamId);
                });
                if (teamFolder != nullptr) {
                    break;
                }
            }
            // Gives null both when no team folder was found and when neither it nor a direct child
            // has the type.
            return FindFolder(teamFolder, [&](ICollaborationFolder* folder) {
                return folder->GetFolderType() == folderType;
            });
        });
}

}  // namespace zel
