#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ZELHTTPPayloadFolder.h"
#include "project/Folder.h"

namespace zel {

// The folders of one answer by parent id, each group in the answer's order; the top folders
// are the group of the empty id.
using FolderGroups = std::map<std::wstring, std::vector<http::ZELHTTPPayloadFolder>>;

FolderGroups GroupFoldersByParent(const std::vector<http::ZELHTTPPayloadFolder>& folders);

// Builds the folder trees of one answer, giving each folder its dataset records. One object
// serves one build.
class FolderCreatorAlg {
public:
    explicit FolderCreatorAlg(const FolderGroups& foldersByParent);

    // The subtree of `payload`, depth first, each folder's records asked for before its
    // children's. Empty when the folder cannot be built or its id was already built in this
    // build: a repeated or cyclic answer is cut there instead of recursing without end.
    std::shared_ptr<Folder> createFolder(const http::ZELHTTPPayloadFolder& payload);

private:
    // False (logged) when this build already met the id.
    bool FirstVisit(const std::wstring& id);
    // False (logged) when there is no project manager to ask.
    bool AddDatasetRecords(Folder& folder);
    void AddSubFolders(Folder& folder);

    FolderGroups m_foldersByParent;
    std::set<std::wstring> m_builtIds;
};

}  // namespace zel
