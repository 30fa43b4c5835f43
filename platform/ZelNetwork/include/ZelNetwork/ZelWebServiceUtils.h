#pragma once

// Application version, whole-file reads and writes, and copies of whole contents.

#include <string>
#include <vector>

#include "ZelNetwork/ZelNetworkExport.h"

namespace zel::ZelWebServiceUtils {

// The host's application version (ZelNetworkControl::SetAppVersion); at least two
// dot-separated parts.
ZELNETWORK_API std::wstring GetAppVersion();

// Writes the bytes to the path, creating missing parent folders; the file appears whole or not
// at all (written beside it, then renamed over it). The path is left as given.
ZELNETWORK_API bool WriteDataToFileGeneric(const std::vector<unsigned char>& bytes,
                                           std::wstring& path);

// The whole file as bytes; false (content untouched) when it cannot be read.
ZELNETWORK_API bool ReadFileContentGeneric(const std::wstring& path, std::string& content);

// A copy of the content: a large one into huge pages faulted in side by side before the copy,
// which costs a fraction of faulting them in page by page as the copy goes.
ZELNETWORK_API std::string CopyContentGeneric(const std::string& content);

}  // namespace zel::ZelWebServiceUtils
