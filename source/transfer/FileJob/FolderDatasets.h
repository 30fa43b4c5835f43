#pragma once

// The dataset records of one folder of a project, as the job submissions match file names
// against them.

#include <optional>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "DatasetInfo.h"

namespace zel {

// Loads the project and returns the records of its folder `folderId` (depth first through the
// folder tree); empty when no folder has that id. None, with the reason in `err`, when the
// project, its folders or the folder's datasets could not be read: a failed query never reads
// as a folder without datasets.
std::optional<std::vector<DatasetInfo>> GetFileInfoInFolder(const std::string& projectId,
                                                            const std::wstring& folderId,
                                                            ErrorCode& err);

}  // namespace zel
