// The folder trees of a project.

#include <string>
#include <vector>

#include "project/Project.h"

namespace zel {

std::vector<ICollaborationFolder*> Project::GetFolders(ErrorCode& /*err*/) {
    return {};
}

std::vector<ICollaborationFolder*> Project::GetFolders() {
    ErrorCode err;
    return GetFolders(err);
}

std::vector<const ICollaborationFolder*> Project::GetFolders(ErrorCode& /*err*/) const {
    return {};
}

std::vector<const ICollaborationFolder*> Project::GetFolders() const {
    ErrorCode err;
    return GetFolders(err);
}

bool Project::GetProjectFolders(std::vector<ICollaborationFolder*>& /*folders*/,
                                ErrorCode& /*err*/) {
    return false;
}

ICollaborationFolder* Project::GetTeamFolder(const std::wstring& /*teamId*/, int /*folderType*/) {
    return nullptr;
}

}  // namespace zel
