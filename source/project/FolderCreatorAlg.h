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

// Levels of a folder tree that a build keeps, the top folder being the first. Far beyond any
// real tree, and shallow enough that releasing a tree, or a host walking it by recursion, stays
// well within a 1 MiB thread stack.
inline constexpr int kMaxFolderDepth = 256;

// Builds the folder trees of one answer, giving each folder its dataset records. One object
// serves one build.
class FolderCreatorAlg {
public:
    explicit FolderCreatorAlg(const FolderGroups& foldersByParent);

    // The subtree of `payload`, depth first, each folder's records asked for before its
    // children's. Empty when the folder cannot be built or its id was already built in this
    // build: a repeated or cyclic answer is cut there, and an answer deeper than
    // kMaxFolderDepth below its last kept level; what was built above a cut stays. The walk
    // keeps its own list of folders still to build, so no answer can exhaust the stack.
    std::shared_ptr<Folder> createFolder(const http::ZELHTTPPayloadFolder& payload);

private:
    // A folder of the answer still to build, with the folder that will adopt it (null for the
    // top folder of the build) and its level.
    struct Pending {
        const http::ZELHTTPPayloadFolder* payload;
        Folder* parent;
        int depth;
    };

    // The folder with its records; empty when it cannot be built.
    std::shared_ptr<Folder> BuildOne(const http::ZELHTTPPayloadFolder& payload);
    // False (logged) when this build already met the id.
    bool FirstVisit(const std::wstring& id);
    // False (logged) when there is no project manager to ask.
    bool AddDatasetRecords(Folder& folder);
    // Puts the answer's children of `folder` on the list, the first on top.
    void QueueSubFolders(Folder& folder, int depth, std::vector<Pending>& pending) const;

    FolderGroups m_foldersByParent;
    std::set<std::wstring> m_builtIds;
};

}  // namespace zel
