#pragma once

// What the service saw of every job over a run of host processes, and the verdict: a job is
// lost when it never completed an upload or is still stored at the end; it is doubled when it
// made a second dataset, or when the service received its bytes more often than the job may
// send them. A job never retries by
// itself, so it may send its bytes again only after a kill interrupted a run that had already
// sent them while its record stayed stored for the next process.

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zel::soak {

// One host process, in the order they ran.
struct EpochRecord {
    bool killed = false;
    std::set<std::string> storedAtStart;    // job names whose records the process found
    std::set<std::string> leftAtEnd;        // job names still stored when it finished (not killed)
    std::map<std::string, size_t> uploads;  // storage uploads received, by job name
    std::map<std::string, size_t> completed;  // datasets made from an upload, by job name
};

struct JobVerdict {
    size_t uploads = 0;
    size_t allowed = 0;
    size_t datasets = 0;
    bool completed = false;
    bool lost = false;
    bool doubled = false;
};

struct Tally {
    std::map<std::string, JobVerdict> jobs;
    size_t lost = 0;
    size_t doubled = 0;
    size_t interrupted = 0;     // runs cut off by a kill after their bytes had arrived
    size_t secondDatasets = 0;  // jobs that made more than one dataset (each also doubled)
};

Tally TallyEpochs(const std::vector<std::string>& submitted,
                  const std::vector<EpochRecord>& epochs);

}  // namespace zel::soak
