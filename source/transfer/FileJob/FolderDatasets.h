#pragma once

// The dataset records of one folder of a project, as the job submissions match file names
// against them.

#include <string>
#include <vector>

#include "DatasetInfo.h"

namespace zel {

// Loads the project and returns the records of its folder `folderId` (depth first through the
// folder tree); empty on every failure.
std::vector<DatasetInfo> GetFileInfoInFolder(const std::string& projectId,
                                             const std::wstring& folderId);

}  // namespace zel
