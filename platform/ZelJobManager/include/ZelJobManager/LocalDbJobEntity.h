#pragma once

// A job kept in the local job store until it has run, so that it survives a restart: stored as
// its type id and its record text, rebuilt by the factory registered for that type id.

#include <string>

#include "ZelJobManager/JobEntity.h"
#include "ZelJobManager/ZelJobManagerExport.h"

namespace zel {

class ZELJOBMANAGER_API LocalDbJobEntity : public JobEntity {
public:
    LocalDbJobEntity();
    ~LocalDbJobEntity() override;

    // Deletes this job's record from the store; false when the store is not open or the delete
    // failed (a missing record is not a failure).
    virtual bool remove();
    // The id the job's factory is registered under.
    virtual const std::string& GetTypeGuid() const = 0;
    virtual bool fromJson(const std::string& record) = 0;
    virtual std::string toJson() = 0;
    // Writes (or replaces) this job's record in one transaction; false when the manager has not
    // opened a store or the write failed.
    virtual bool save();
    virtual bool operator<(const LocalDbJobEntity& other) const = 0;

    // Records in one transaction that the run has ended with `state` (finished or failed), so
    // that a record which then fails to leave the store is never run again; false when the
    // store is not open or the write failed. A record no longer stored stays absent.
    bool saveEnd(JobState state);
    // For a record found ended when the manager starts: it leaves the store (with whatever
    // the job keeps beside it) instead of running again. The base removes the record.
    virtual void discardEnded();
    // Asked for a rebuilt record before it is queued: false, with `reason`, keeps the record
    // stored and unrun. The base accepts every record.
    virtual bool isRestorable(std::wstring& reason) const;
};

}  // namespace zel
