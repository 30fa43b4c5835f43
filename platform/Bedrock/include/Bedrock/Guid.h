#pragma once

// Fresh identifiers from random (version 4) UUIDs.

#include <string>

#include "Bedrock/BedrockExport.h"

namespace zel {
namespace utils {

// A new GUID text: upper-case hex in the 8-4-4-4-12 form, without braces.
BEDROCK_API std::wstring generateGuid();

}  // namespace utils

namespace uuid {

// A new version-4 UUID text: lower-case hex in the 8-4-4-4-12 form.
BEDROCK_API std::string newUUIDV4();

// True for hex in the 8-4-4-4-12 form, either case, optionally enclosed in one pair of braces.
BEDROCK_API bool IsValidGUID(const std::string& text);

}  // namespace uuid
}  // namespace zel
