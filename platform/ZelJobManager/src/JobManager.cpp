/*
 * Runs queued jobs on worker threads and keeps their stored records in step. Start opens the
 * store, rebuilds its records into the waiting list and launches the workers. A worker moves a job
 * from the waiting to the running list, runs it without the lock, records its end, tells the
 * listener and lists it as finished. m_mutex guards the lists and the pause and stop flags,
 * m_lifecycleMutex keeps Start and Stop apart, and m_listenerMutex guards only the listener. Stop
 * joins the workers before it closes the store, because a run still writes its end there.
 */
#include "JobManager.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "Bedrock/FileUtils.h"
#include "Bedrock/Utils.h"
#include "JobRestore.h"
#include "JobStore.h"
#include "ZelJobManager/LocalDbJobEntity.h"
#include "ZelLogging/Control.h"

namespace zel {

IJobManager::~IJobManager() = default;

// Null until Start has succeeded and again once Stop has begun. A pointer obtained earlier stays
// valid after Stop, but AddJob on it then returns false.
IJobManager* IJobManager::Get() {
    jobs::JobManager& manager = jobs::JobManager::Instance();
    return manager.IsStarted() ? &manager : nullptr;
}

namespace jobs {
namespace {

// A job whose IsCanRun depends on more than the manager's lists is asked again this often.
constexpr std::chrono::milliseconds kRecheckInterval{200};

void Diagnose(const std::wstring& message) {
    logging::Diagnostic(logging::StandIn::ZelJobManager, message);
}

std::wstring JobName(const std::shared_ptr<IJobEntity>& job) {
    return L"job " + utils::toWstring(job->JobId());
}

// Rethrows the captured exception, as that is the only way to get at its type and text.
std::wstring Describe(const std::exception_ptr& thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const std::exception& error) {
        return utils::toWstring(error.what());
    } catch (...) {
        return L"an unknown exception";
    }
}

std::string StoreFile(const StartOptions& options, std::wstring& error) {
    const std::wstring folder =
        options.storeFolder.empty() ? utils::getLocalDbCachePath() : options.storeFolder;
    const std::filesystem::path path(utils::toString(folder));
    std::error_code failure;
    std::filesystem::create_directories(path, failure);
    // The outcome is judged by whether the folder exists now, not by the error of the creation
    // call. On failure the returned path is empty and `error` is set.
    if (!std::filesystem::is_directory(path, failure)) {
        error = L"job store folder \"" + folder + L"\" cannot be made";
        return {};
    }
    return (path / utils::toString(kStoreFileName)).string();
}

// Copies a lost or replaced store no longer names: said once, deleted never (they may be the
// only trace of an upload the host still wants).
size_t ReportOrphanedCopies(const std::vector<StoredRecord>& records) {
    const std::wstring cache = utils::getLocalDbCachePath();
    size_t orphaned = 0;
    // The count is only informational, so an exception while walking the cache is reported and
    // must not keep the manager from starting.
    try {
        orphaned = CountOrphanedCopies(cache, records);
    } catch (...) {
        Diagnose(L"the job copies in \"" + cache + L"\" could not be counted: " +
                 Describe(std::current_exception()));
    }
    if (orphaned > 0) {
        Diagnose(std::to_wstring(orphaned) + L" job copies without a stored record lie in \"" +
                 cache + L"\"; left in place");
    }
    return orphaned;
}

}  // namespace

JobManager& JobManager::Instance() {
    static JobManager* instance = new JobManager();
    return *instance;
}

bool JobManager::IsStarted() const {
    return m_started.load();
}

StartResult JobManager::Start(const StartOptions& options) {
    std::lock_guard<std::mutex> lifecycle(m_lifecycleMutex);
    StartResult result;
    if (m_started.load()) {
        result.error = L"the job manager is already started";
        return result;
    }
    const std::string path = StoreFile(options, result.error);
    JobStore& store = JobStore::Instance();
    std::vector<StoredRecord> records;
    // Each step runs only if the one before it succeeded, so `error` holds the first failure.
    // Close also covers the case where Open worked but LoadAll did not.
    if (path.empty() || !store.Open(path, result.error) || !store.LoadAll(records, result.error)) {
        store.Close();
        Diagnose(L"not started: " + result.error);
        return result;
    }
    // Needs the open store, since discarding an ended job removes its record. It runs outside
    // m_mutex because it calls into the jobs' own code.
    RestoredJobs restored = RestoreJobs(records);
    result.notRestored = std::move(restored.notRestored);
    result.restored = restored.jobs.size();
    result.ended = restored.ended;
    result.orphanedCopies = ReportOrphanedCopies(records);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = false;
        m_paused = options.paused;
        m_finished.clear();
        // The queue is filled before any worker exists, and new workers block on m_mutex until
        // this scope ends, so the first pick sees all the restored jobs.
        for (std::shared_ptr<LocalDbJobEntity>& job : restored.jobs) {
            Enqueue(std::move(job));
        }
        // Zero or a negative count still gives one worker; otherwise nothing would ever leave the
        // queue.
        const int workers = std::max(1, options.workers);
        for (int index = 0; index < workers; ++index) {
            m_workers.emplace_back([this] { WorkerLoop(); });
        }
    }
    // Set last: until here Get returns null and AddJob refuses jobs.
    m_started.store(true);
    result.ok = true;
    return result;
}

// Must not be called from a job's Run or from the listener: both run on a worker thread, which
// would then be joining itself.
void JobManager::Stop() {
    std::lock_guard<std::mutex> lifecycle(m_lifecycleMutex);
    // Clearing the flag first turns a second Stop into a no-op and makes AddJob refuse jobs while
    // the workers wind down.
    if (!m_started.exchange(false)) {
        return;
    }
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        // The threads are taken out under the lock but joined without it, because a worker needs
        // m_mutex to finish its job and leave its loop.
        workers.swap(m_workers);
    }
    m_wake.notify_all();
    for (std::thread& worker : workers) {
        worker.join();
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Their records stay in the store; the next start rebuilds them.
        m_waiting.clear();
    }
    // Dropping the waiting jobs can make the manager idle, so WaitUntilIdle callers must check
    // again.
    m_idle.notify_all();
    // Only now: every run has returned and recorded its end.
    JobStore::Instance().Close();
}

// Only keeps workers from taking further jobs; those already running go on to their end.
void JobManager::Pause() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_paused = true;
}

void JobManager::Resume() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_paused = false;
    }
    m_wake.notify_all();
}

// The caller holds m_mutex. Finished jobs are not looked at, so an id can be queued again once its
// run is over.
bool JobManager::IsKnown(const std::string& jobId) const {
    const auto sameId = [&](const std::shared_ptr<IJobEntity>& job) {
        return job->JobId() == jobId;
    };
    return std::any_of(m_running.begin(), m_running.end(), sameId) ||
           std::any_of(m_waiting.begin(), m_waiting.end(),
                       [&](const WaitingJob& waiting) { return sameId(waiting.job); });
}

// Refuses a null job, a manager that is not running and an id already waiting or running. Nothing
// is written to the store here; a job that must survive a restart needs its own save.
bool JobManager::AddJob(std::shared_ptr<IJobEntity> job) {
    if (!job) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_started.load() || m_stopping || IsKnown(job->JobId())) {
            return false;
        }
        job->SetStatus(JobStateWaiting);
        Enqueue(std::move(job));
    }
    m_wake.notify_all();
    return true;
}

// Keeps the waiting list in creation order; equal times keep their arrival order.
void JobManager::Enqueue(std::shared_ptr<IJobEntity> job) {
    const int64_t createTime = job->GetCreateTime();
    // Finds the first job with a later creation time. With 10, 20, 20, 30 waiting, a new 20 goes
    // in just before the 30, behind its equals.
    const auto position = std::upper_bound(m_waiting.begin(), m_waiting.end(), createTime,
                                           [](int64_t time, const WaitingJob& waiting) {
                                               return time < waiting.job->GetCreateTime();
                                           });
    m_waiting.insert(position, WaitingJob{std::move(job), m_nextSequence++});
}

// Called with m_mutex held, so IsCanRun must not call back into manager methods that lock it. An
// exception counts as a refusal: the job stays queued and is asked again.
bool JobManager::AsksToRun(const std::shared_ptr<IJobEntity>& job,
                           const std::vector<std::shared_ptr<IJobEntity>>& waiting) {
    try {
        return job->IsCanRun(m_running, waiting);
    } catch (...) {
        Diagnose(JobName(job) + L" could not say whether it may run: " +
                 Describe(std::current_exception()));
        return false;
    }
}

// Under m_mutex: the first waiting job that agrees to run moves to the running list.
std::shared_ptr<IJobEntity> JobManager::TakeRunnable() {
    std::vector<std::shared_ptr<IJobEntity>> waiting;
    waiting.reserve(m_waiting.size());
    for (const WaitingJob& entry : m_waiting) {
        waiting.push_back(entry.job);
    }
    for (auto entry = m_waiting.begin(); entry != m_waiting.end(); ++entry) {
        // A refusal does not block the queue: if the first job refuses and the second agrees, the
        // second runs now.
        if (!AsksToRun(entry->job, waiting)) {
            continue;
        }
        // Copied before the erase, which invalidates `entry`; the loop is left without using it
        // again.
        std::shared_ptr<IJobEntity> job = entry->job;
        m_waiting.erase(entry);
        m_running.push_back(job);
        job->SetStatus(JobStateRunning);
        return job;
    }
    return nullptr;
}

void JobManager::WorkerLoop() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        std::shared_ptr<IJobEntity> job = m_paused ? nullptr : TakeRunnable();
        if (!job) {
            // Releases m_mutex while sleeping. A wake-up without work is harmless, since the loop
            // checks the flags and the queue afresh.
            m_wake.wait_for(lock, kRecheckInterval);
            continue;
        }
        // Run may take long, so the lock is dropped to let other workers, AddJob and Snapshot
        // proceed.
        lock.unlock();
        RunJob(job);
        lock.lock();
    }
}

void JobManager::RunJob(const std::shared_ptr<IJobEntity>& job) {
    // Stays false when Run throws, so an exception ends the job as failed.
    bool succeeded = false;
    try {
        succeeded = job->Run();
    } catch (...) {
        Diagnose(JobName(job) + L" threw while running: " + Describe(std::current_exception()));
    }
    const JobState state = succeeded ? JobStateFinished : JobStateFailed;
    // A finished job never runs again, even when its Run left its record behind (or threw
    // before removing it): its end is recorded first, so a removal that fails now is done at
    // the next start instead of the run.
    if (const auto stored = std::dynamic_pointer_cast<LocalDbJobEntity>(job)) {
        try {
            stored->saveEnd(state);
            stored->remove();
        } catch (...) {
            Diagnose(JobName(job) + L" could not be removed from the store: " +
                     Describe(std::current_exception()));
        }
    }
    // Must come before ErrorInfo: the JobEntity version reports an error only once the status is
    // failed.
    job->SetStatus(state);
    ErrorCode error;
    try {
        error = job->ErrorInfo();
    } catch (...) {
        Diagnose(JobName(job) + L" could not report its error: " +
                 Describe(std::current_exception()));
    }
    if (!succeeded) {
        Diagnose(JobName(job) + L" failed: " + error.GetErrorMessage());
    }
    Finished(job, state, error);
}

void JobManager::Finished(const std::shared_ptr<IJobEntity>& job, JobState state,
                          const ErrorCode& error) {
    JobFinishedListener listener;
    {
        std::lock_guard<std::mutex> lock(m_listenerMutex);
        // Copied so that the listener is called with no lock held and may itself use AddJob,
        // Snapshot or SetListener.
        listener = m_listener;
    }
    // The job is still in the running list during this call, so WaitUntilIdle does not report idle
    // before the listener has returned.
    if (listener) {
        try {
            listener(job->JobId(), state, error);
        } catch (...) {
            Diagnose(L"the finished-job listener threw: " + Describe(std::current_exception()));
        }
    }
    {
        // Leaving the running list and joining the finished one happen under one lock, so a
        // snapshot shows the job exactly once.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running.erase(std::remove(m_running.begin(), m_running.end(), job), m_running.end());
        m_finished.push_back(JobSnapshot{job->JobId(), state, job->GetType()});
        while (m_finished.size() > kMaxFinishedInSnapshot) {
            m_finished.pop_front();
        }
    }
    // A finished job may free another (a twin that waited for it) and may end a wait for idle.
    m_wake.notify_all();
    m_idle.notify_all();
}

// Returns false on timeout. Waiting jobs count as work, so while paused with a filled queue this
// cannot succeed.
bool JobManager::WaitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_idle.wait_for(lock, timeout,
                           [this] { return m_waiting.empty() && m_running.empty(); });
}

// A worker that has already copied the previous listener may still call it after this returns.
void JobManager::SetListener(JobFinishedListener listener) {
    std::lock_guard<std::mutex> lock(m_listenerMutex);
    m_listener = std::move(listener);
}

// Lists waiting jobs first, then running ones, then the kept finished ones from oldest to newest.
std::vector<JobSnapshot> JobManager::Snapshot() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<JobSnapshot> snapshot;
    for (const WaitingJob& waiting : m_waiting) {
        snapshot.push_back(
            {waiting.job->JobId(), waiting.job->GetStatus(), waiting.job->GetType()});
    }
    for (const std::shared_ptr<IJobEntity>& running : m_running) {
        snapshot.push_back({running->JobId(), running->GetStatus(), running->GetType()});
    }
    snapshot.insert(snapshot.end(), m_finished.begin(), m_finished.end());
    return snapshot;
}

}  // namespace jobs
}  // namespace zel
