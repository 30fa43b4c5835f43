#pragma once

// The durable job store: one SQLite database with one row per job that has not finished. Every
// write is one transaction, so a crash leaves the old or the new row, never half of one.

#include <sqlite3.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ZelJobManager/Control.h"

namespace zel {
namespace jobs {

class SqliteStatement;

class JobStore {
public:
    // Never destroyed: job objects may save or remove themselves while the process exits.
    static JobStore& Instance();

    // Opens (or creates) the database at `path` (UTF-8) and takes its owner's lock, held until
    // Close or the process's end. Refuses, leaving the file as it is, a store another process
    // holds, a path that is a symbolic link or not a regular file, a file that is not a
    // database, a database that is not a job store or comes from a newer schema, and one that
    // fails its integrity check; `error` then says which and why.
    bool Open(const std::string& path, std::wstring& error);
    void Close();
    bool IsOpen() const;
    // UTF-8 path of the open store; empty when closed.
    std::string Path() const;

    // Inserts or replaces the row of `record.jobId`.
    bool Save(const StoredRecord& record);
    // Deletes the row of `jobId`; deleting a missing row succeeds.
    bool Remove(const std::string& jobId);
    // Sets the state of the row of `jobId` (a missing row stays missing).
    bool SetStatus(const std::string& jobId, JobState status);
    // Every row in creation order.
    bool LoadAll(std::vector<StoredRecord>& records, std::wstring& error) const;

private:
    JobStore() = default;

    bool Lock(const std::string& path, std::wstring& error);
    bool Verify(std::wstring& error);
    bool InTransaction(const std::function<bool()>& body);
    // One statement in one transaction; a failure is logged as `what` failed.
    bool Write(const char* sql, const std::function<void(SqliteStatement&)>& bind,
               const std::wstring& what);
    std::wstring Failure(const std::string& path, const std::string& what) const;
    void CloseLocked();

    mutable std::mutex m_mutex;
    sqlite3* m_db = nullptr;
    std::string m_path;
    // The open lock file whose exclusive lock makes this process the store's one owner.
    int m_lockFd = -1;
};

}  // namespace jobs
}  // namespace zel
