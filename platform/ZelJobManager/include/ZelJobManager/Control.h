#pragma once

// What a host or a test does with the job manager: start it on a store, stop, pause and resume
// it, wait for it, listen to finished jobs and read what it holds. The library never calls
// these. Start after the libraries that define jobs are loaded: stored jobs are rebuilt through
// the factories those libraries registered while loading.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ZelJobManager/JobState.h"
#include "ZelJobManager/JobType.h"
#include "ZelJobManager/ZelJobManagerExport.h"

namespace zel {
namespace jobs {

// File name of the store inside its folder.
constexpr const wchar_t* kStoreFileName = L"JobStore.db";

struct StartOptions {
    // Folder of the store; empty: the local-db cache folder.
    std::wstring storeFolder;
    // Worker threads; at least one.
    int workers = 2;
    // Start without running anything until Resume, so stored records can be looked at first.
    bool paused = false;
};

// A stored record that was kept in the store but not queued, and why.
struct NotRestoredJob {
    std::string jobId;
    std::string typeGuid;
    std::wstring reason;
};

struct StartResult {
    bool ok = false;
    // Why the manager did not start (the store's path and the database's own words); empty when
    // it started.
    std::wstring error;
    // Stored jobs rebuilt and queued.
    size_t restored = 0;
    // Stored jobs left in the store untouched: no factory for their type, a record the
    // factory's job could not read, or one its job refuses to run.
    std::vector<NotRestoredJob> notRestored;
    // Stored jobs whose run had ended before the store could let them go: never run again,
    // removed now (a removal that fails is tried again at the next start).
    size_t ended = 0;
    // Job copies in the local-db cache folder (`<cache>/<group>/<job uuid>/<file>`) that no
    // stored record names, as a store that was lost or replaced leaves them; reported in one
    // log line and left in place.
    size_t orphanedCopies = 0;
};

// Opens the store, rebuilds its jobs and starts the workers. A store that cannot be opened, is
// not a job store or fails its integrity check is left as it is and the manager stays stopped.
// Starting a started manager fails.
ZELJOBMANAGER_API StartResult Start(const StartOptions& options = {});

// No job is started any more and the workers are joined. Waiting jobs stay in the store for the
// next start. The store is closed only once the jobs already running have returned and
// recorded their end, with or without waitForRunning, so no finished job runs again.
ZELJOBMANAGER_API void Stop(bool waitForRunning = true);

// Jobs stay queued but none starts until Resume.
ZELJOBMANAGER_API void Pause();
ZELJOBMANAGER_API void Resume();

// Waits until no job waits or runs, at most `timeout`; false on timeout (a paused manager with
// waiting jobs never becomes idle).
ZELJOBMANAGER_API bool WaitUntilIdle(std::chrono::milliseconds timeout);

// Called on the worker thread after each run, with the job's id, its final state and its
// ErrorInfo. An empty function removes the listener.
using JobFinishedListener =
    std::function<void(const std::string& jobId, JobState state, const ErrorCode& error)>;
ZELJOBMANAGER_API void SetJobFinishedListener(JobFinishedListener listener);

struct JobSnapshot {
    std::string jobId;
    JobState state = JobStateWaiting;
    JobType type = JobTypeUnknown;
};

// The waiting and running jobs, then the most recent finished ones (at most
// kMaxFinishedInSnapshot), oldest first within each group.
ZELJOBMANAGER_API std::vector<JobSnapshot> Snapshot();
constexpr size_t kMaxFinishedInSnapshot = 256;

struct StoredRecord {
    std::string jobId;
    std::string typeGuid;
    JobType type = JobTypeUnknown;
    JobState status = JobStateWaiting;
    int64_t createTime = 0;
    std::string record;
};

// The records of the open store in creation order; empty while no store is open.
ZELJOBMANAGER_API std::vector<StoredRecord> StoredRecords();

// The store's path while one is open, else empty.
ZELJOBMANAGER_API std::wstring StorePath();

}  // namespace jobs
}  // namespace zel
