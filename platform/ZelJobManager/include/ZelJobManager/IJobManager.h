#pragma once

// The background job manager: queues jobs, runs them on its own threads, and rebuilds stored
// jobs when it starts.

#include <memory>

#include "ZelJobManager/IJobEntity.h"
#include "ZelJobManager/ZelJobManagerExport.h"

namespace zel {

class ZELJOBMANAGER_API IJobManager {
public:
    // Null while the manager is not started. A pointer once handed out stays valid.
    static IJobManager* Get();

    virtual ~IJobManager();

    // Queues a job (saved beforehand when it is to survive a restart). False when the manager is
    // stopped, the job is null, or a job with its id is already waiting or running.
    virtual bool AddJob(std::shared_ptr<IJobEntity> job) = 0;
};

}  // namespace zel
