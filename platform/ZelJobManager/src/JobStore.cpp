#include "JobStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Bedrock/Utils.h"
#include "SqliteStatement.h"
#include "ZelLogging/Control.h"

namespace zel {
namespace jobs {
namespace {

// The schema this code writes; a store marked with a later one is refused, not rewritten.
constexpr int64_t kSchemaVersion = 1;
// Other processes (a host restarting while the old one exits) may hold the file briefly.
constexpr int kBusyTimeoutMs = 5000;

constexpr const char* kCreateTable =
    "CREATE TABLE jobs (jobId TEXT PRIMARY KEY NOT NULL, typeGuid TEXT NOT NULL, "
    "type INTEGER NOT NULL, status INTEGER NOT NULL, createTime INTEGER NOT NULL, "
    "record TEXT NOT NULL)";
constexpr const char* kSetSchemaVersion = "PRAGMA user_version = 1";
constexpr const char* kSelectAll =
    "SELECT jobId, typeGuid, type, status, createTime, record FROM jobs "
    "ORDER BY createTime, rowid";
constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO jobs (jobId, typeGuid, type, status, createTime, record) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6)";
constexpr const char* kDelete = "DELETE FROM jobs WHERE jobId = ?1";
constexpr const char* kSetStatus = "UPDATE jobs SET status = ?2 WHERE jobId = ?1";
// Beside the store: the lock must not sit on the database file, whose POSIX locks SQLite drops
// whenever any descriptor of the file is closed in this process.
constexpr const char* kLockSuffix = ".lock";

// Opens `path` itself, never what a symbolic link there points at, as a regular file of ours.
int OpenOwnFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Records hold local paths: the file is the owner's alone. Made before SQLite opens it so it
// never exists with wider rights; SQLite gives its journal files the same mode. The mode is set
// through the descriptor, so nothing but the store itself is changed.
bool MakeOwnerOnly(const std::string& path) {
    const int fd = OpenOwnFile(path);
    if (fd < 0) {
        return false;
    }
    const bool owned = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return owned;
}

bool IsSymbolicLink(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

std::string FirstText(sqlite3* db, const char* sql, bool& ok) {
    SqliteStatement statement(db, sql);
    const int result = statement.Step();
    ok = statement.IsPrepared() && (result == SQLITE_ROW || result == SQLITE_DONE);
    return result == SQLITE_ROW ? statement.Text(0) : std::string();
}

int64_t FirstInteger(sqlite3* db, const char* sql, bool& ok) {
    SqliteStatement statement(db, sql);
    ok = statement.IsPrepared() && statement.Step() == SQLITE_ROW;
    return ok ? statement.Integer(0) : 0;
}

// Stored numbers outside the enumerations (an edited store) read as the neutral value.
JobType ToJobType(int64_t value) {
    return value >= JobTypeUnknown && value <= JobTypeModuleUpload ? static_cast<JobType>(value)
                                                                   : JobTypeUnknown;
}

JobState ToJobState(int64_t value) {
    return value >= JobStateWaiting && value <= JobStateFailed ? static_cast<JobState>(value)
                                                               : JobStateWaiting;
}

bool Run(sqlite3* db, const char* sql) {
    SqliteStatement statement(db, sql);
    return statement.IsPrepared() && statement.Execute();
}

}  // namespace

JobStore& JobStore::Instance() {
    static JobStore* instance = new JobStore();
    return *instance;
}

std::wstring JobStore::Failure(const std::string& path, const std::string& what) const {
    std::string text = "job store \"" + path + "\" " + what;
    if (m_db != nullptr) {
        text += ": ";
        text += sqlite3_errmsg(m_db);
    }
    return utils::toWstring(text);
}

// One store has one owner: a second process fails here and touches nothing of the store. The
// lock goes with the descriptor, so a killed owner never blocks the next start.
bool JobStore::Lock(const std::string& path, std::wstring& error) {
    const std::string lockPath = path + kLockSuffix;
    if (IsSymbolicLink(lockPath)) {
        error = Failure(path, "has a symbolic link for its lock file; refused");
        return false;
    }
    m_lockFd = OpenOwnFile(lockPath);
    if (m_lockFd < 0) {
        error = Failure(path, "cannot have its lock file \"" + lockPath + "\" made or opened");
        return false;
    }
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(m_lockFd);
        m_lockFd = -1;
        error = Failure(path, held ? "is in use by another process" : "cannot be locked");
        return false;
    }
    return true;
}

bool JobStore::Open(const std::string& path, std::wstring& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    CloseLocked();
    if (IsSymbolicLink(path)) {
        error = Failure(path, "is a symbolic link; refused");
        return false;
    }
    if (!Lock(path, error)) {
        return false;
    }
    if (!MakeOwnerOnly(path)) {
        CloseLocked();
        error = Failure(path, "cannot be created or opened for writing");
        return false;
    }
    if (sqlite3_open_v2(path.c_str(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK) {
        error = Failure(path, "cannot be opened");
        CloseLocked();
        return false;
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    m_path = path;
    if (!Verify(error)) {
        CloseLocked();
        return false;
    }
    return true;
}

// Reads before it writes: nothing is written to a file that fails a check.
bool JobStore::Verify(std::wstring& error) {
    bool ok = false;
    const int64_t version = FirstInteger(m_db, "PRAGMA user_version", ok);
    if (!ok) {
        error = Failure(m_path, "is not a readable database");
        return false;
    }
    if (version > kSchemaVersion) {
        error = Failure(m_path,
                        "was written by a newer version (schema " + std::to_string(version) + ")");
        return false;
    }
    const std::string check = FirstText(m_db, "PRAGMA quick_check", ok);
    if (!ok || check != "ok") {
        error = Failure(m_path,
                        "fails its integrity check" + (check.empty() ? "" : " (" + check + ")"));
        return false;
    }
    if (version == 0) {
        const int64_t tables =
            FirstInteger(m_db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'", ok);
        if (!ok || tables != 0) {
            error = Failure(m_path, "is a database of something else, not a job store");
            return false;
        }
        if (!InTransaction(
                [this] { return Run(m_db, kCreateTable) && Run(m_db, kSetSchemaVersion); })) {
            error = Failure(m_path, "cannot be given its table");
            return false;
        }
    }
    if (!SqliteStatement(m_db, kSelectAll).IsPrepared()) {
        error = Failure(m_path, "lacks the jobs table or its columns");
        return false;
    }
    // A committed write survives a crash of the process and of the machine.
    if (!Run(m_db, "PRAGMA journal_mode = WAL") || !Run(m_db, "PRAGMA synchronous = FULL")) {
        error = Failure(m_path, "cannot be switched to its journal mode");
        return false;
    }
    return true;
}

void JobStore::CloseLocked() {
    if (m_db != nullptr) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
    m_path.clear();
}

void JobStore::Close() {
    std::lock_guard<std::mutex> lock(m_mutex);
    CloseLocked();
}

bool JobStore::IsOpen() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_db != nullptr;
}

std::string JobStore::Path() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_path;
}

bool JobStore::InTransaction(const std::function<bool()>& body) {
    if (!Run(m_db, "BEGIN IMMEDIATE")) {
        return false;
    }
    if (body() && Run(m_db, "COMMIT")) {
        return true;
    }
    Run(m_db, "ROLLBACK");
    return false;
}

bool JobStore::Write(const char* sql, const std::function<void(SqliteStatement&)>& bind,
                     const std::wstring& what) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_db == nullptr) {
        return false;
    }
    const bool written = InTransaction([&] {
        SqliteStatement statement(m_db, sql);
        bind(statement);
        return statement.IsPrepared() && statement.Execute();
    });
    if (!written) {
        logging::Diagnostic(logging::StandIn::ZelJobManager,
                            what + L" failed: " + utils::toWstring(sqlite3_errmsg(m_db)));
    }
    return written;
}

bool JobStore::Save(const StoredRecord& record) {
    return Write(
        kUpsert,
        [&](SqliteStatement& statement) {
            statement.Bind(1, record.jobId);
            statement.Bind(2, record.typeGuid);
            statement.Bind(3, static_cast<int64_t>(record.type));
            statement.Bind(4, static_cast<int64_t>(record.status));
            statement.Bind(5, record.createTime);
            statement.Bind(6, record.record);
        },
        L"saving job " + utils::toWstring(record.jobId));
}

bool JobStore::Remove(const std::string& jobId) {
    return Write(
        kDelete, [&](SqliteStatement& statement) { statement.Bind(1, jobId); },
        L"removing job " + utils::toWstring(jobId));
}

bool JobStore::SetStatus(const std::string& jobId, JobState status) {
    return Write(
        kSetStatus,
        [&](SqliteStatement& statement) {
            statement.Bind(1, jobId);
            statement.Bind(2, static_cast<int64_t>(status));
        },
        L"recording the end of job " + utils::toWstring(jobId));
}

bool JobStore::LoadAll(std::vector<StoredRecord>& records, std::wstring& error) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    records.clear();
    if (m_db == nullptr) {
        error = L"job store is not open";
        return false;
    }
    SqliteStatement statement(m_db, kSelectAll);
    int result = statement.Step();
    for (; result == SQLITE_ROW; result = statement.Step()) {
        StoredRecord record;
        record.jobId = statement.Text(0);
        record.typeGuid = statement.Text(1);
        record.type = ToJobType(statement.Integer(2));
        record.status = ToJobState(statement.Integer(3));
        record.createTime = statement.Integer(4);
        record.record = statement.Text(5);
        records.push_back(std::move(record));
    }
    if (result != SQLITE_DONE) {
        error = Failure(m_path, "cannot be read");
        records.clear();
        return false;
    }
    return true;
}

}  // namespace jobs
}  // namespace zel
