#include "JobRestore.h"

#include <exception>
#include <typeinfo>

#include "Bedrock/Utils.h"
#include "ZelJobManager/GeneralInstanceCreator.h"
#include "ZelJobManager/JobTypeFactoryMap.h"
#include "ZelLogging/Control.h"

namespace zel {
namespace jobs {
namespace {

const JobTypeFactoryMap* Factories() {
    return static_cast<const JobTypeFactoryMap*>(
        GeneralInstanceCreator::Get()->getInstance(typeid(LocalDbJobEntity)));
}

// The rebuilt job, or null with `reason` set.
std::shared_ptr<LocalDbJobEntity> Rebuild(const JobTypeFactoryMap* factories,
                                          const StoredRecord& record, std::wstring& reason) {
    const auto factory = factories == nullptr ? JobTypeFactoryMap::const_iterator()
                                              : factories->find(record.typeGuid);
    if (factories == nullptr || factory == factories->end() || !factory->second) {
        reason = L"no factory is registered for its type";
        return nullptr;
    }
    try {
        std::shared_ptr<LocalDbJobEntity> job = factory->second();
        if (!job) {
            reason = L"its factory made no job";
            return nullptr;
        }
        if (!job->fromJson(record.record)) {
            reason = L"its record could not be read";
            return nullptr;
        }
        // Its removal after the run must hit this row and no other.
        if (job->JobId() != record.jobId) {
            reason = L"its record names another job id";
            return nullptr;
        }
        job->SetType(record.type);
        job->SetStatus(JobStateWaiting);
        return job;
    } catch (const std::exception& error) {
        reason = L"rebuilding it threw: " + utils::toWstring(error.what());
    } catch (...) {
        reason = L"rebuilding it threw";
    }
    return nullptr;
}

}  // namespace

RestoredJobs RestoreJobs(const std::vector<StoredRecord>& records) {
    RestoredJobs restored;
    const JobTypeFactoryMap* factories = Factories();
    for (const StoredRecord& record : records) {
        std::wstring reason;
        std::shared_ptr<LocalDbJobEntity> job = Rebuild(factories, record, reason);
        if (job) {
            restored.jobs.push_back(std::move(job));
            continue;
        }
        logging::Diagnostic(logging::StandIn::ZelJobManager,
                            L"stored job " + utils::toWstring(record.jobId) + L" of type " +
                                utils::toWstring(record.typeGuid) + L" kept but not queued: " +
                                reason);
        restored.notRestored.push_back({record.jobId, record.typeGuid, reason});
    }
    return restored;
}

}  // namespace jobs
}  // namespace zel
