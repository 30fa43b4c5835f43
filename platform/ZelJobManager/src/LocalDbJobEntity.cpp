/*
 * Keeps a job's row in the shared JobStore in step with the job, using the job id as the key.
 * Saving writes the whole record, the end of a run changes just the state, and removal deletes the
 * row. The store's answer is returned unchanged, so false means the write did not happen.
 */
#include "ZelJobManager/LocalDbJobEntity.h"

#include <exception>

#include "Bedrock/Utils.h"
#include "JobStore.h"
#include "ZelLogging/Control.h"

namespace zel {

LocalDbJobEntity::LocalDbJobEntity() = default;

LocalDbJobEntity::~LocalDbJobEntity() = default;

bool LocalDbJobEntity::remove() {
    return jobs::JobStore::Instance().Remove(JobId());
}

bool LocalDbJobEntity::saveEnd(JobState state) {
    return jobs::JobStore::Instance().SetStatus(JobId(), state);
}

void LocalDbJobEntity::discardEnded() {
    remove();
}

// The default accepts the job and leaves the reason string untouched.
bool LocalDbJobEntity::isRestorable(std::wstring&) const {
    return true;
}

bool LocalDbJobEntity::save() {
    jobs::StoredRecord record;
    record.jobId = JobId();
    record.type = GetType();
    record.status = GetStatus();
    record.createTime = GetCreateTime();
    // If either call throws, Save is not reached and a row stored earlier keeps its old contents.
    try {
        record.typeGuid = GetTypeGuid();
        record.record = toJson();
    } catch (const std::exception& error) {
        logging::Diagnostic(logging::StandIn::ZelJobManager, L"job " + utils::toWstring(JobId()) +
                                                                 L" could not write its record: " +
                                                                 utils::toWstring(error.what()));
        return false;
    }
    return jobs::JobStore::Instance().Save(record);
}

}  // namespace zel
