#pragma once

// File and folder operations on wide paths (handed to the file system as UTF-8), and the local
// folders the library keeps its files in. Nothing here throws; results say whether it worked.

#include <string>
#include <vector>

#include "Bedrock/BedrockExport.h"

namespace zel {
namespace utils {

// A file or a folder.
BEDROCK_API bool fileExists(const std::wstring& path);
// A regular file only.
BEDROCK_API bool hasFile(const std::wstring& path);
// A folder only.
BEDROCK_API bool hasDirectory(const std::wstring& path);

// One level: fails when the parent is missing. True also when the folder already exists, so
// two callers racing to make the same folder both succeed.
BEDROCK_API bool createDirectory(const std::wstring& path);
// Every missing level; true when the folder exists afterwards.
BEDROCK_API bool createDirectoryRecursively(const std::wstring& path);

// Copies a regular file, replacing an existing destination.
BEDROCK_API bool copyFile(const std::wstring& from, const std::wstring& to);
// Moves a file or folder, making the destination's missing parent folders and replacing an
// existing destination file. Across file systems a file is copied next to the destination,
// renamed into place and the source removed; false if any step fails (the source is then kept,
// except when only its removal failed).
BEDROCK_API bool moveFile(const std::wstring& from, const std::wstring& to);
// Removes a regular file (or a link).
BEDROCK_API bool removeFile(const std::wstring& path);
// Removes a folder only when it is empty.
BEDROCK_API bool removeEmptyDirectory(const std::wstring& path);

// Full paths of the regular files directly inside the folder, sorted.
BEDROCK_API std::vector<std::wstring> getSubFiles(const std::wstring& folder);

// When `path` is empty, sets it to a new file in the temporary folder (named by a new GUID),
// created empty and owner-only; a non-empty path is left as it is. True on success.
BEDROCK_API bool GenerateNewFile(std::wstring& path);

// Makes a folder private to its owner (mode 0700), the local form of a hidden folder.
BEDROCK_API bool setHiddenAttribute(const std::wstring& path);

// The local folders, without a trailing separator. Each getter creates its folder when
// missing. Where they are is set by the host (Bedrock/Control.h).
BEDROCK_API std::wstring getTempPath();
BEDROCK_API std::wstring getLocalFileCachePath();
BEDROCK_API std::wstring getLocalDbCachePath();
BEDROCK_API std::wstring getTemplatesPath();
BEDROCK_API std::wstring getLocalAppDataPath();

}  // namespace utils
}  // namespace zel
