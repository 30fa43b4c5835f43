#pragma once

// File digests.

#include <string>

#include "Bedrock/BedrockExport.h"

namespace zel {
namespace utils {

// Lower-case hex MD5 of the file's bytes, read in chunks; empty when the file cannot be read.
BEDROCK_API std::string md5(const std::wstring& filePath);

}  // namespace utils
}  // namespace zel
