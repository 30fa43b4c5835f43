#pragma once

// The private copies that file jobs upload: <local-db cache>/<project id>/<new uuid>/<name>.

#include <string>

namespace zel {

// Copies `source` into a new job folder of the project under `name` (empty: the source's file
// name; only its last path component counts). False, `destination` unchanged unless the copy
// itself failed, for a project id that is not one plain path component, a name without a
// file name, a folder that cannot be made or a failed copy.
bool CopyFileToTempPath(std::wstring& destination, const std::string& projectId,
                        const std::wstring& source, const std::wstring& name);

// Removes a copy made by CopyFileToTempPath and its job folder.
void RemoveJobCopy(const std::wstring& copy);

}  // namespace zel
