/*
 * Turns stored records back into jobs and counts cached job files that no record mentions.
 * RestoreJobs looks up the factory for each record's type id, lets the new job read its record
 * text, and then sorts the result: runnable jobs are returned for queueing, ended ones are
 * discarded, and the rest are reported with a reason. It relies on the factory map being published
 * before it runs and on the store being open, because discarding deletes records.
 */
#include "JobRestore.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <typeinfo>

#include "Bedrock/Guid.h"
#include "Bedrock/Utils.h"
#include "ZelJobManager/GeneralInstanceCreator.h"
#include "ZelJobManager/JobTypeFactoryMap.h"
#include "ZelLogging/Control.h"

namespace zel {
namespace jobs {
namespace {

// Null when no library has published a map. The table holds untyped pointers, so what is
// registered under this type must really be a JobTypeFactoryMap.
const JobTypeFactoryMap* Factories() {
    return static_cast<const JobTypeFactoryMap*>(
        GeneralInstanceCreator::Get()->getInstance(typeid(LocalDbJobEntity)));
}

bool HasEnded(const StoredRecord& record) {
    return record.status == JobStateFinished || record.status == JobStateFailed;
}

// The rebuilt job, or null with `reason` set.
std::shared_ptr<LocalDbJobEntity> Rebuild(const JobTypeFactoryMap* factories,
                                          const StoredRecord& record, std::wstring& reason) {
    // Without a map the iterator is only a placeholder; the null test below comes first, so it is
    // never compared.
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
        // The type column overrides whatever fromJson set.
        job->SetType(record.type);
        job->SetStatus(JobStateWaiting);
        // An ended job is not asked, since it will only be discarded; a refusal would keep its
        // record in the store.
        if (!HasEnded(record) && !job->isRestorable(reason)) {
            return nullptr;
        }
        return job;
    } catch (const std::exception& error) {
        // Caught per record, so one that cannot be rebuilt does not stop the others from being
        // restored.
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
        if (job && HasEnded(record)) {
            // A removal that fails again is retried at the next start, never the run.
            job->discardEnded();
            ++restored.ended;
            continue;
        }
        if (job) {
            restored.jobs.push_back(std::move(job));
            continue;
        }
        logging::Diagnostic(logging::StandIn::ZelJobManager,
                            L"stored job " + utils::toWstring(record.jobId) + L" of type " +
                                utils::toWstring(record.typeGuid) + L" kept but not queued: " +
                                reason);
        // The record itself is untouched, so the next start tries it again, perhaps with its
        // factory registered by then.
        restored.notRestored.push_back({record.jobId, record.typeGuid, reason});
    }
    return restored;
}

size_t CountOrphanedCopies(const std::wstring& cacheFolder,
                           const std::vector<StoredRecord>& records) {
    namespace fs = std::filesystem;
    // Looks at the entry itself rather than a link's target, so a linked folder is not entered.
    const auto isFolder = [](const fs::directory_entry& entry) {
        std::error_code error;
        return entry.symlink_status(error).type() == fs::file_type::directory;
    };
    const auto named = [&](const std::string& uuid) {
        for (const StoredRecord& record : records) {
            // A plain text search: the uuid counts as named wherever it appears in a record,
            // whatever the field.
            if (record.record.find(uuid) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    size_t orphaned = 0;
    std::error_code error;
    // A folder that cannot be opened yields no entries and adds nothing. Advancing the iterator
    // can still throw, which the caller has to catch.
    for (const auto& group : fs::directory_iterator(utils::toString(cacheFolder), error)) {
        if (!isFolder(group)) {
            continue;
        }
        for (const auto& job : fs::directory_iterator(group.path(), error)) {
            const std::string uuid = job.path().filename().string();
            if (!isFolder(job) || !uuid::IsValidGUID(uuid) || named(uuid)) {
                continue;
            }
            for (const auto& copy : fs::directory_iterator(job.path(), error)) {
                // Only regular files directly in the job folder count: two files, a link and a
                // subfolder add 2.
                orphaned += copy.symlink_status(error).type() == fs::file_type::regular ? 1 : 0;
            }
        }
    }
    return orphaned;
}

}  // namespace jobs
}  // namespace zel
