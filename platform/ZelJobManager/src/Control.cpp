/*
 * Forwards the public job controls to the single JobManager, which owns the queue and the worker
 * threads, and to JobStore for what is on disk.
 */
#include "ZelJobManager/Control.h"

#include "Bedrock/Utils.h"
#include "JobManager.h"
#include "JobStore.h"

namespace zel {
namespace jobs {

StartResult Start(const StartOptions& options) {
    return JobManager::Instance().Start(options);
}

// Both forms let the running jobs record their end before the store closes.
void Stop(bool) {
    JobManager::Instance().Stop();
}

void Pause() {
    JobManager::Instance().Pause();
}

void Resume() {
    JobManager::Instance().Resume();
}

bool WaitUntilIdle(std::chrono::milliseconds timeout) {
    return JobManager::Instance().WaitUntilIdle(timeout);
}

void SetJobFinishedListener(JobFinishedListener listener) {
    JobManager::Instance().SetListener(std::move(listener));
}

std::vector<JobSnapshot> Snapshot() {
    return JobManager::Instance().Snapshot();
}

// A failed load is not reported here: an empty list can mean an empty store, a closed one or one
// that cannot be read.
std::vector<StoredRecord> StoredRecords() {
    std::vector<StoredRecord> records;
    std::wstring error;
    JobStore::Instance().LoadAll(records, error);
    return records;
}

std::wstring StorePath() {
    return utils::toWstring(JobStore::Instance().Path());
}

}  // namespace jobs
}  // namespace zel
