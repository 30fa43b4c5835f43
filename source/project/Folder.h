#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "DatasetInfo.h"
#include "ICollaborationFolder.h"
#include "ICollaborationTeam.h"

namespace zel {

// One folder of a project's folder tree. A folder owns its children; the project owns the top
// folders of the trees it built, so the plain pointers handed out live as long as that tree.
class Folder : public ICollaborationFolder {
public:
    Folder(const std::wstring& id, const std::wstring& name, const std::wstring& folderType,
           const std::wstring& teamId);
    ~Folder() override;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    std::vector<ICollaborationFolder*> GetSubFolders() override;
    std::vector<const ICollaborationFolder*> GetChildFolders() const override;
    std::vector<DatasetInfo> GetFiles() const override;
    std::wstring GetId() const override;
    std::wstring GetName() const override;
    int GetFolderType() const override;
    std::shared_ptr<ICollaborationTeam> GetTeam() const override;

    // Adopts `child` unless it already has a parent, is empty, is this folder or one above it,
    // or a child with the same non-empty id is already here.
    bool AddSubFolder(const std::shared_ptr<Folder>& child);
    // Keeps a copy of the record unless one with the same dataset id is already here.
    bool AddFile(const DatasetInfo& info);
    // Room for `count` more children or records, for a builder that knows how many come: the
    // lists and their indexes then grow once instead of rehashing as they fill.
    void ReserveSubFolders(size_t count);
    void ReserveFiles(size_t count);
    // The folder that adopted this one; null for a top folder.
    const Folder* GetParent() const;

private:
    bool IsSelfOrAncestor(const Folder* folder) const;

    std::wstring m_id;
    std::wstring m_name;
    std::wstring m_folderType;  // the service's type name
    Folder* m_parent = nullptr;
    std::vector<std::shared_ptr<Folder>> m_subFolders;
    std::shared_ptr<ICollaborationTeam> m_team;
    std::vector<DatasetInfo> m_files;
    // Beside the ordered lists, so that a membership test costs the same for the last of
    // 100,000 entries as for the first: the non-empty child ids (views of the ids of the children
    // this folder owns, which never change) and the dataset ids.
    std::unordered_set<std::wstring_view> m_childIds;
    std::unordered_set<std::string> m_fileIds;
};

// The plain pointers of `folders` as `Pointer` (an ICollaborationFolder pointer type), in order.
// The lists of a tree hold no empty entry.
template <typename Pointer>
std::vector<Pointer> PlainFolderPointers(const std::vector<std::shared_ptr<Folder>>& folders) {
    std::vector<Pointer> pointers;
    pointers.reserve(folders.size());
    for (const auto& folder : folders) {
        pointers.push_back(folder.get());
    }
    return pointers;
}

// The FolderType number of a service type name, compared exactly; 0 for any other name.
int FolderTypeFromName(const std::wstring& name);

}  // namespace zel
