#include "project/FolderCreatorAlg.h"

#include <memory>
#include <string>
#include <vector>

#include "ICollaborationProjectManager.h"
#include "webservice/NetworkCommon.h"

namespace zel {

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
    if (!FirstVisit(payload.id)) {
        return nullptr;
    }
    auto folder =
        std::make_shared<Folder>(payload.id, payload.name, payload.folderType, payload.teamId);
    if (!AddDatasetRecords(*folder)) {
        return nullptr;
    }
    AddSubFolders(*folder);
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
    for (const auto& record : manager->GetDatasetInfosInFolder(folder.GetId())) {
        if (record) {
            folder.AddFile(*record);
        }
    }
    return true;
}

void FolderCreatorAlg::AddSubFolders(Folder& folder) {
    const std::wstring id = folder.GetId();
    if (id.empty()) {
        return;
    }
    const auto group = m_foldersByParent.find(id);
    if (group == m_foldersByParent.end()) {
        return;
    }
    for (const auto& childPayload : group->second) {
        if (auto child = createFolder(childPayload)) {
            folder.AddSubFolder(child);
        }
    }
}

}  // namespace zel
