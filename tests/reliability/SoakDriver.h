#pragma once

// The restart soak: a scripted service in this process whose storage and version creation
// answer slowly, and a row of host processes (this program again, in host mode) on one job
// store. The first host submits the jobs; each of the next `kills` hosts is killed with SIGKILL,
// the even ones while an upload awaits its answer, the odd ones in the commit window (after a
// job's dataset was made, before its record left the store); the last one runs until its jobs
// are done. The requests the service received then tell how many jobs were lost, how many were
// uploaded more often than allowed and how many made a second dataset.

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

// Two hosts on one job store: the first submits the jobs and stops without running them; the
// second starts and runs them; while it runs, a third starts on the same store and must be
// refused, naming the store. 0 when the third was refused and every job's dataset was made
// exactly once; 1 otherwise.
int RunTwin(const SoakOptions& options);

}  // namespace zel::soak
