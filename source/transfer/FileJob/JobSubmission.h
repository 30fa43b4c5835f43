#pragma once

// How the module and template managers queue a background upload: the job gets a private copy
// of the caller's file, since a job deletes the file it uploads.

#include <functional>
#include <memory>
#include <string>

#include "ZelJobManager/LocalDbJobEntity.h"
#include "webservice/ApiImplementationGuard.h"

namespace zel {

// Makes the job that uploads `copy`.
using UploadJobMaker = std::function<std::shared_ptr<LocalDbJobEntity>(const std::wstring& copy)>;

// Without a job manager nothing is copied or stored (a stored job would run at some later start
// after the caller was told it failed): "pMgr is null" is logged and the result is false. Else
// the file is copied into a new job folder of `copyGroup` under `copyName` (CopyFileToTempPath;
// empty: the file's own name), the job made on the copy is stored and handed to the manager:
// true. A failed copy is logged: false.
bool SubmitUploadJobOnCopy(const ApiSite& site, const std::string& copyGroup,
                           const std::wstring& localFilePath, const UploadJobMaker& makeJob,
                           const std::wstring& copyName = std::wstring());

}  // namespace zel
