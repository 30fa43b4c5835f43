#pragma once

// Rebuilding stored jobs through the factories the job-defining libraries registered.

#include <memory>
#include <string>
#include <vector>

#include "ZelJobManager/Control.h"
#include "ZelJobManager/LocalDbJobEntity.h"

namespace zel {
namespace jobs {

struct RestoredJobs {
    std::vector<std::shared_ptr<LocalDbJobEntity>> jobs;
    std::vector<NotRestoredJob> notRestored;
    size_t ended = 0;
};

// Each record becomes a waiting job of its stored type, or a NotRestoredJob naming why not
// (its record left alone). A record whose run had ended is rebuilt only to be discarded.
RestoredJobs RestoreJobs(const std::vector<StoredRecord>& records);

// The files in job folders (<cacheFolder>/<group>/<uuid>/) whose uuid no record mentions.
// Symbolic links are not followed.
size_t CountOrphanedCopies(const std::wstring& cacheFolder,
                           const std::vector<StoredRecord>& records);

}  // namespace jobs
}  // namespace zel
