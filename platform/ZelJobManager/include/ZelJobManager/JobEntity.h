#pragma once

// The common body of jobs: identity, creation time, type, state and the preferred job.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ZelJobManager/IJobEntity.h"
#include "ZelJobManager/ZelJobManagerExport.h"

namespace zel {

class ZELJOBMANAGER_API JobEntity : public IJobEntity {
public:
    // A new job: a fresh UUID and a creation time later than every job made before it in this
    // process.
    JobEntity();
    ~JobEntity() override;
    JobEntity(const JobEntity&) = delete;
    JobEntity& operator=(const JobEntity&) = delete;

    JobState GetStatus() const override;
    JobType GetType() const override;
    const std::string& JobId() const override;
    // No error, except for a failed job: then a generic "job failed" error.
    ErrorCode ErrorInfo() const override;
    int64_t GetCreateTime() const override;
    // Any job may run.
    bool IsCanRun(const std::vector<std::shared_ptr<IJobEntity>>& running,
                  const std::vector<std::shared_ptr<IJobEntity>>& waiting) override;
    void SetStatus(JobState status) override;
    void SetType(JobType type) override;
    std::shared_ptr<IJobEntity> GetPriorityJob() override;

protected:
    // Held weakly: two jobs naming each other must not keep each other alive.
    void SetPriorityJob(const std::shared_ptr<IJobEntity>& job);

    // Set at construction; a rebuilt job reads both back from its record before it is queued.
    std::string m_jobId;
    int64_t m_jobCreateTime = 0;

private:
    std::atomic<JobState> m_status{JobStateWaiting};
    std::atomic<JobType> m_type{JobTypeUnknown};
    mutable std::mutex m_priorityMutex;
    std::weak_ptr<IJobEntity> m_priorityJob;
};

}  // namespace zel
