#pragma once

// One host process of the restart soak: it points the library at the service, starts the job
// manager on the local root, reports the jobs it found stored, submits new upload jobs when
// asked, waits until the jobs are done and reports what is left. It prints one fact a line and
// flushes each, so a process killed at any point leaves whole lines behind:
//
//   restored N | stored NAME | not-restored JOB-ID | submitted NAME | submit-failed NAME
//   recorded NAME | finished JOB-ID STATE | idle | not-idle | left NAME | held |
//   start-failed REASON | done

#include <chrono>
#include <filesystem>
#include <string>

namespace zel::soak {

struct HostOptions {
    std::string origin;            // http://127.0.0.1:PORT of the service
    std::filesystem::path folder;  // the soak's folder: local root and callers' files
    int submit = 0;                // upload jobs to submit before resuming
    bool hold = false;             // submit only: stop without running, the jobs stay stored
    std::chrono::seconds idleWait{60};
};

// A job's name, its caller file's name and the bytes it uploads all derive from its index.
std::string JobName(int index);
// The job name a text (a record, a request body) mentions, or empty.
std::string JobNameIn(const std::string& text);

// 0: every job done and nothing left stored; 1: not idle in time or records left; 3: the job
// manager did not start.
int RunHost(const HostOptions& options);

}  // namespace zel::soak
