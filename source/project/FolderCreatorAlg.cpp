/*
 * Builds a tree of Folder objects from the flat folder list of a service answer.
 * GroupFoldersByParent sorts the list by parent id; createFolder then starts at one payload and
 * works through a stack of pending folders, building each, attaching it to its parent and queueing
 * its children. Ids already built are remembered in the object, also across calls, so a repeated
 * or circular entry is built once. Depth is limited as well.
 */
#include "project/FolderCreatorAlg.h"

#include <memory>
#include <string>
#include <vector>

#include "ICollaborationProjectManager.h"
#include "webservice/ApiImplementationGuard.h"

namespace zel {

// Within a group the folders keep the order of the answer, which the finished tree then shows.
FolderGroups GroupFoldersByParent(const std::vector<http::ZELHTTPPayloadFolder>& folders) {
    FolderGroups groups;
    for (const auto& folder : folders) {
        groups[folder.parentId].push_back(folder);
    }
    return groups;
}

FolderCreatorAlg::FolderCreatorAlg(const FolderGroups& foldersByParent)
    : m_foldersByParent(foldersByParent) {}

std::shared_ptr<Folder> FolderCreatorAlg::createFolder(const http::ZELHTTPPayloadFolder& payload) {
    std::shared_ptr<Folder> top;
    std::vector<Pending> pending{{&payload, nullptr, 1}};
    while (!pending.empty()) {
        // Copied, not referenced, because pop_back() destroys the entry.
        const Pending next = pending.back();
        pending.pop_back();
        auto folder = BuildOne(*next.payload);
        if (!folder) {
            continue;
        }
        // A folder nobody adopted is released here, so nothing may hang below it.
        if (next.parent == nullptr) {
            top = folder;
        } else if (!next.parent->AddSubFolder(folder)) {
            continue;
        }
        QueueSubFolders(*folder, next.depth, pending);
    }
    return top;
}

std::shared_ptr<Folder> FolderCreatorAlg::BuildOne(const http::ZELHTTPPayloadFolder& payload) {
    if (!FirstVisit(payload.id)) {
        return nullptr;
    }
    auto folder =
        std::make_shared<Folder>(payload.id, payload.name, payload.folderType, payload.teamId);
    // Without a project manager no folder is built, so for the top payload createFolder returns
    // null.
    if (!AddDatasetRecords(*folder)) {
        return nullptr;
    }
    return folder;
}

bool FolderCreatorAlg::FirstVisit(const std::wstring& id) {
    // An empty id names no parent, so it cannot lead back into the tree.
    if (id.empty() || m_builtIds.insert(id).second) {
        return true;
    }
    detail::LogAtSite(ZEL_API_SITE("FolderCreatorAlg::createFolder"),
                      L"folder " + id + L" appears again in the folder answer; skipped.");
    return false;
}

bool FolderCreatorAlg::AddDatasetRecords(Folder& folder) {
    ICollaborationProjectManager* manager = ICollaborationProjectManager::Get();
    if (manager == nullptr) {
        detail::LogAtSite(ZEL_API_SITE("FolderCreatorAlg::createFolder"),
                          L"pProjectManager is nullptr.");
        return false;
    }
    const auto records = manager->GetDatasetInfosInFolder(folder.GetId());
    folder.ReserveFiles(records.size());
    for (const auto& record : records) {
        if (record) {
            folder.AddFile(*record);
        }
    }
    return true;
}

void FolderCreatorAlg::QueueSubFolders(Folder& folder, int depth,
                                       std::vector<Pending>& pending) const {
    const std::wstring id = folder.GetId();
    if (id.empty()) {
        return;
    }
    const auto group = m_foldersByParent.find(id);
    if (group == m_foldersByParent.end()) {
        return;
    }
    // The top folder has depth 1. A folder at the limit is still built with its files; only its
    // children are dropped, and the log entry appears only if it has some.
    if (depth >= kMaxFolderDepth) {
        detail::LogAtSite(ZEL_API_SITE("FolderCreatorAlg::createFolder"),
                          L"folder " + id + L" lies " + std::to_wstring(depth) +
                              L" levels deep in the folder answer; the folders below it are "
                              L"left out.");
        return;
    }
    folder.ReserveSubFolders(group->second.size());
    // Pushed in reverse because the stack is emptied from the back: children A, B, C go in as C,
    // B, A and are built and adopted as A, B, C.
    for (auto child = group->second.rbegin(); child != group->second.rend(); ++child) {
        pending.push_back({&*child, &folder, depth + 1});
    }
}

}  // namespace zel
