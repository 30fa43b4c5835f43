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
};

// Each record becomes a waiting job of its stored type, or a NotRestoredJob naming why not; the
// records themselves are left alone either way.
RestoredJobs RestoreJobs(const std::vector<StoredRecord>& records);

}  // namespace jobs
}  // namespace zel
