#pragma once

// The service calls on project files that a host may make directly.

#include <string>

#include "Bedrock/ErrorCode.h"
#include "ZelSDKExport.h"

namespace zel {
namespace ZelWebService {

// Deletes a file of a project; true only when the service answers 200. An empty project or
// file id assigns 0xE8000005 ("projectId or fileId is empty.") and sends nothing.
ZELSDK_API bool DeleteFileByFileId(ErrorCode& err, const std::wstring& projectId,
                                   const std::wstring& fileId);

}  // namespace ZelWebService
}  // namespace zel
