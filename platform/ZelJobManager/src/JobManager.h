#pragma once

// The job manager behind IJobManager::Get and the controls: a queue of waiting jobs in creation
// order, worker threads that start the first job whose IsCanRun agrees, and the store.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ZelJobManager/Control.h"
#include "ZelJobManager/IJobManager.h"

namespace zel {
namespace jobs {

class JobManager final : public IJobManager {
public:
    // One object for the process, never destroyed, so the pointer from Get never dangles.
    static JobManager& Instance();

    bool IsStarted() const;

    bool AddJob(std::shared_ptr<IJobEntity> job) override;

    StartResult Start(const StartOptions& options);
    // Joins the workers, so the jobs running return first; then closes the store.
    void Stop();
    void Pause();
    void Resume();
    bool WaitUntilIdle(std::chrono::milliseconds timeout);
    void SetListener(JobFinishedListener listener);
    std::vector<JobSnapshot> Snapshot() const;

private:
    struct WaitingJob {
        std::shared_ptr<IJobEntity> job;
        // Keeps the order of jobs with equal creation times.
        uint64_t sequence = 0;
    };

    JobManager() = default;

    void Enqueue(std::shared_ptr<IJobEntity> job);
    bool IsKnown(const std::string& jobId) const;
    void WorkerLoop();
    std::shared_ptr<IJobEntity> TakeRunnable();
    bool AsksToRun(const std::shared_ptr<IJobEntity>& job,
                   const std::vector<std::shared_ptr<IJobEntity>>& waiting);
    void RunJob(const std::shared_ptr<IJobEntity>& job);
    void Finished(const std::shared_ptr<IJobEntity>& job, JobState state, const ErrorCode& error);

    // Start and Stop one at a time.
    std::mutex m_lifecycleMutex;
    std::atomic<bool> m_started{false};

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    bool m_stopping = false;
    bool m_paused = false;
    uint64_t m_nextSequence = 0;
    std::vector<WaitingJob> m_waiting;
    std::vector<std::shared_ptr<IJobEntity>> m_running;
    std::deque<JobSnapshot> m_finished;
    std::vector<std::thread> m_workers;

    std::mutex m_listenerMutex;
    JobFinishedListener m_listener;
};

}  // namespace jobs
}  // namespace zel
