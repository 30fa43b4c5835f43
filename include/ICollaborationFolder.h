#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DatasetInfo.h"
#include "ICollaborationTeam.h"
#include "ZelSDKExport.h"

namespace zel {

// The kind of a folder, by the service's type name.
enum class FolderType : int32_t {
    Other = 0,
    Process = 1,
    Published = 2,
    ProjectShare = 3,
    OtherFiles = 4,
    TeamRelated = 5,
};

// One folder of a project's folder tree. Folders belong to the project that built the tree:
// the pointers handed out stay valid until the project builds that kind of tree again or is
// destroyed.
class ZELSDK_API ICollaborationFolder {
public:
    ICollaborationFolder();
    ICollaborationFolder(const ICollaborationFolder& other);
    ICollaborationFolder& operator=(const ICollaborationFolder& other);
    virtual ~ICollaborationFolder();

    // The child folders, in the order they were added.
    virtual std::vector<ICollaborationFolder*> GetSubFolders() = 0;
    // The same children, read-only.
    virtual std::vector<const ICollaborationFolder*> GetChildFolders() const = 0;
    // The folder's dataset records.
    virtual std::vector<DatasetInfo> GetFiles() const = 0;
    virtual std::wstring GetId() const = 0;
    virtual std::wstring GetName() const = 0;
    // A FolderType number.
    virtual int GetFolderType() const = 0;
    // Never empty; a folder without a team has a team handle with an empty id.
    virtual std::shared_ptr<ICollaborationTeam> GetTeam() const = 0;
};

}  // namespace zel
