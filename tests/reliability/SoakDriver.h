#pragma once

// The restart soak: a scripted service in this process whose storage answers uploads slowly,
// and a row of host processes (this program again, in host mode) on one job store. The first
// host submits the jobs; each of the next `kills` hosts is killed with SIGKILL once uploads are
// under way; the last one runs until its jobs are done. The requests the service received then
// tell how many jobs were lost and how many were uploaded more often than allowed.

#include <chrono>
#include <cstdint>
#include <filesystem>

namespace zel::soak {

struct SoakOptions {
    std::filesystem::path folder;  // empty: a temporary folder, removed afterwards
    int jobs = 4;
    int kills = 1;
    std::chrono::milliseconds storageDelay{300};
    uint32_t seed = 1;
    std::chrono::seconds hostWait{60};  // longest a host may take to get its jobs done
};

// 0 when nothing was lost or doubled and every host behaved; 1 otherwise.
int RunSoak(const SoakOptions& options);

}  // namespace zel::soak
