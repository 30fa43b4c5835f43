#pragma once

// The job types of this library and the registry that the job manager rebuilds stored jobs
// through. The registry is shared by every library of the process through
// GeneralInstanceCreator; each job source registers its type while the library loads.

#include <functional>
#include <memory>
#include <string>

#include "ZelJobManager/JobTypeFactoryMap.h"
#include "ZelJobManager/LocalDbJobEntity.h"

namespace zel {

// File and template upload jobs.
const std::string& UploadFileJobTypeId();
// Module upload jobs.
const std::string& UploadModuleJobTypeId();

class JobTypeRegistry {
public:
    using Factory = std::function<std::shared_ptr<LocalDbJobEntity>()>;

    // The process's registry: the one another library already published, else this library's.
    static JobTypeFactoryMap& Instance();
    // False, leaving the registry unchanged, when the id is already registered: the first
    // registration wins.
    static bool Register(JobTypeFactoryMap& registry, const std::string& typeId, Factory factory);
};

// The factory the job manager rebuilds a stored `Job` with: a default `Job`, whose values then
// come from its record.
template <typename Job>
std::shared_ptr<LocalDbJobEntity> CreateJobEntity() {
    return std::make_shared<Job>();
}

// Registers CreateJobEntity<Job> under Job::TypeId(); a type registered before keeps its
// factory.
template <typename Job>
void RegisterJobType() {
    JobTypeRegistry::Register(JobTypeRegistry::Instance(), Job::TypeId(), &CreateJobEntity<Job>);
}

// A static object of a job source: runs the source's registration while the library loads.
struct JobTypeRegistration {
    explicit JobTypeRegistration(void (*registerJobType)());
};

}  // namespace zel
