#pragma once

// Putting a downloaded file in place below a folder the library owns (a dataset's folder of the
// file cache) without ever leaving it: each folder on the way is opened from the one above it
// without following a symbolic link, so a link planted inside the folder cannot send the file
// elsewhere.

#include <optional>
#include <string>

namespace zel::ZelWebService {

// Moves the file `from` to `relativePath` below `folder` ("/"-separated, no "." or ".."
// segments), making the folders on the way; an existing file there is replaced, a link there is
// replaced, never followed. Moves across file systems by a copy inside the destination folder.
// Nothing on success, else the reason in a sentence. `folder` itself is made when missing.
std::optional<std::wstring> MoveIntoFolder(const std::wstring& from, const std::wstring& folder,
                                           const std::wstring& relativePath);

}  // namespace zel::ZelWebService
