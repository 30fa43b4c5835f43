#pragma once

// What tests set in Bedrock to reach failures a real machine seldom shows. Not installed with
// the package.

#include "Bedrock/BedrockExport.h"
#include "Bedrock/Control.h"

namespace zel {
namespace bedrock {

// Whether getLocalAppDataPath also makes its "Tavlin" child (default true: no installer makes
// it here). Tests switch it off to see the library cope with a missing parent folder.
BEDROCK_API void SetCreateAppDataVendorFolder(bool create);

// Whether utils::PermissionFileHelper::GetInstance gives the store (default true).
BEDROCK_API void SetPermissionStoreAvailable(bool available);
// The next token write, or the next record deletion, fails without touching the disk: running
// as root defeats read-only folders, so tests need another way to reach those failures.
BEDROCK_API void FailNextTokenWrite();
BEDROCK_API void FailNextTokenRelease();

}  // namespace bedrock
}  // namespace zel
