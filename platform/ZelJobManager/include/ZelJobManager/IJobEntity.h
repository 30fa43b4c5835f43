#pragma once

// A background job as the job manager sees it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ZelJobManager/JobState.h"
#include "ZelJobManager/JobType.h"
#include "ZelJobManager/ZelJobManagerExport.h"

namespace zel {

class ZELJOBMANAGER_API IJobEntity {
public:
    virtual ~IJobEntity();

    virtual JobState GetStatus() const = 0;
    virtual JobType GetType() const = 0;
    virtual const std::string& JobId() const = 0;
    // Why the job failed; asked by the manager once Run has returned.
    virtual ErrorCode ErrorInfo() const = 0;
    // Milliseconds since the epoch; the manager starts waiting jobs in this order.
    virtual int64_t GetCreateTime() const = 0;
    // Does the work on a manager thread; true when it succeeded.
    virtual bool Run() = 0;
    // Asked under the manager's lock before a waiting job starts: it must not call back into the
    // manager. The lists hold the running and the waiting jobs at that moment.
    virtual bool IsCanRun(const std::vector<std::shared_ptr<IJobEntity>>& running,
                          const std::vector<std::shared_ptr<IJobEntity>>& waiting) = 0;
    virtual void SetStatus(JobState status) = 0;
    virtual void SetType(JobType type) = 0;
    // The job this one named as the one to prefer; empty when none (or it no longer exists).
    virtual std::shared_ptr<IJobEntity> GetPriorityJob() = 0;
};

}  // namespace zel
