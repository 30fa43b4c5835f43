/*
 * Implements a folder tree in which parents own their children through shared pointers and
 * children point back with a plain pointer. AddSubFolder is the one place that links two folders,
 * and it refuses whatever would give a folder two parents or close a loop. Children and files are
 * kept in ordered lists, with id sets beside them to reject duplicates, so a list and its set must
 * change together.
 */
#include "project/Folder.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "project/CollaborationTeam.h"

namespace zel {

int FolderTypeFromName(const std::wstring& name) {
    static const std::map<std::wstring, int> kTypes = {
        {L"Process", static_cast<int>(FolderType::Process)},
        {L"Published", static_cast<int>(FolderType::Published)},
        {L"ProjectShare", static_cast<int>(FolderType::ProjectShare)},
        {L"TeamRelated", static_cast<int>(FolderType::TeamRelated)},
        {L"OtherFiles", static_cast<int>(FolderType::OtherFiles)},
    };
    const auto found = kTypes.find(name);
    return found != kTypes.end() ? found->second : static_cast<int>(FolderType::Other);
}

Folder::Folder(const std::wstring& id, const std::wstring& name, const std::wstring& folderType,
               const std::wstring& teamId)
    : m_id(id),
      m_name(name),
      m_folderType(folderType),
      m_team(std::make_shared<CollaborationTeam>(teamId)) {}

Folder::~Folder() = default;

std::vector<ICollaborationFolder*> Folder::GetSubFolders() {
    return PlainFolderPointers<ICollaborationFolder*>(m_subFolders);
}

std::vector<const ICollaborationFolder*> Folder::GetChildFolders() const {
    return PlainFolderPointers<const ICollaborationFolder*>(m_subFolders);
}

std::vector<DatasetInfo> Folder::GetFiles() const {
    return m_files;
}

std::wstring Folder::GetId() const {
    return m_id;
}

std::wstring Folder::GetName() const {
    return m_name;
}

int Folder::GetFolderType() const {
    return FolderTypeFromName(m_folderType);
}

std::shared_ptr<ICollaborationTeam> Folder::GetTeam() const {
    return m_team;
}

const Folder* Folder::GetParent() const {
    return m_parent;
}

// The walk starts at this folder itself, so AddSubFolder also refuses a folder as its own child.
bool Folder::IsSelfOrAncestor(const Folder* folder) const {
    for (const Folder* above = this; above != nullptr; above = above->m_parent) {
        if (above == folder) {
            return true;
        }
    }
    return false;
}

bool Folder::AddSubFolder(const std::shared_ptr<Folder>& child) {
    // A folder above this one as its child would own itself and never be released.
    if (!child || child->m_parent != nullptr || IsSelfOrAncestor(child.get())) {
        return false;
    }
    // The insert both tests and records the id. The set keeps a view into the child's own string,
    // which stays valid because the list below takes ownership. Empty ids are not recorded, so
    // several children without an id can stand side by side.
    if (!child->m_id.empty() && !m_childIds.insert(child->m_id).second) {
        return false;
    }
    m_subFolders.push_back(child);
    child->m_parent = this;
    return true;
}

void Folder::ReserveSubFolders(size_t count) {
    // reserve() takes a total, not an increase: with 3 children held and 5 to come, it must ask
    // for 8.
    m_subFolders.reserve(m_subFolders.size() + count);
    m_childIds.reserve(m_childIds.size() + count);
}

void Folder::ReserveFiles(size_t count) {
    m_files.reserve(m_files.size() + count);
    m_fileIds.reserve(m_fileIds.size() + count);
}

bool Folder::AddFile(const DatasetInfo& info) {
    // Unlike child folders, records with an empty id are indexed too, so only the first of them is
    // kept.
    if (!m_fileIds.insert(info.id).second) {
        return false;
    }
    m_files.push_back(info);
    return true;
}

}  // namespace zel
