#pragma once

// What a storage address handed out by the service must look like before any byte goes to it.

#include <string>

namespace zel::transfer {

// An absolute http or https URL with a host and no control characters. Blanks count as the
// "%20" the upload sends for them.
bool IsUsableStorageUrl(const std::wstring& url);

}  // namespace zel::transfer
