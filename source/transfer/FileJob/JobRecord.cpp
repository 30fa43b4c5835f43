/*
 * Reads and writes the JSON record of an upload job, keeps its result, and guards its local copy.
 * A job describes its members as a list of keys, messages and readers bound to its own fields, and
 * ReadFileMembers works through that list; WriteRecord and AddFileMember build the same shape in
 * the other direction. The copy's path comes back from a stored record, so DeleteJobCopy passes it
 * through IsJobCopy before touching the disk.
 */
#include "transfer/FileJob/JobRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Bedrock/FilePath.h"
#include "Bedrock/FileUtils.h"
#include "Bedrock/Guid.h"
#include "Bedrock/Utils.h"
#include "ErrorValue.h"
#include "datamodel/JsonDocument.h"
#include "transfer/TransferWait.h"

namespace zel::jobrecord {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileMember = "vuderudaFile";

// The reader keeps a reference, so `field` must outlive it. Integer picks the JSON type to read,
// and the field is assigned only after a successful read.
template <typename Integer, typename Field>
MemberReader WholeInto(Field& field) {
    return [&field](const JsonWrapper& file, const char* key) {
        Integer value = 0;
        if (!file.Get(key, value)) {
            return false;
        }
        field = value;
        return true;
    };
}

fs::path Utf8Path(const std::wstring& path) {
    return fs::path(utils::toString(path));
}

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        // A failed open leaves -1 here, which must not be closed.
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    // Two owners of one descriptor would close it twice, and the second close could hit an
    // unrelated file that got the same number.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    // Opens `name` inside this folder without following a link there.
    Descriptor OpenBelow(const std::string& name, int flags) const {
        // O_NOFOLLOW covers only the last component of a path, which is why callers pass one
        // component at a time.
        return Descriptor(::openat(m_fd, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC));
    }
    void Swap(Descriptor& other) { std::swap(m_fd, other.m_fd); }
    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }

private:
    int m_fd;
};

// The components of a job copy below the local-db cache folder: group, job uuid and name.
std::optional<std::vector<std::string>> JobCopyComponents(const std::wstring& localFilePath) {
    const fs::path file = Utf8Path(localFilePath);
    if (!file.is_absolute()) {
        return std::nullopt;
    }
    // Must come before lexically_normal, which would fold the dots away and hide them.
    for (const fs::path& part : file) {
        if (part == ".." || part == ".") {
            return std::nullopt;
        }
    }
    const fs::path root = Utf8Path(utils::getLocalDbCachePath()).lexically_normal();
    const fs::path below = file.lexically_normal().lexically_relative(root);
    std::vector<std::string> parts;
    for (const fs::path& part : below) {
        parts.push_back(part.string());
    }
    // With the cache at /c, /c/p1/<uuid>/a.txt gives three parts and passes. /c/a.txt gives one,
    // /d/x starts with .., and /c/p1/<uuid>/ ends in an empty name; all three are refused.
    if (parts.size() != 3 || parts[0] == ".." || parts[2].empty() || !uuid::IsValidGUID(parts[1])) {
        return std::nullopt;
    }
    return parts;
}

}  // namespace

// A job copy is a regular file <local-db cache>/<group>/<uuid>/<name>, reached from the cache
// folder without following a symbolic link in any component: a record that names anything
// else, or a copy or folder replaced by a link, is no job's copy. Nothing else is uploaded or
// deleted for a job, whatever path its (possibly edited) record names.
bool IsJobCopy(const std::wstring& localFilePath) {
    // The text of the path is judged first; the disk is opened only for a path of the right shape.
    const auto parts = JobCopyComponents(localFilePath);
    if (!parts) {
        return false;
    }
    const std::string root = utils::toString(utils::getLocalDbCachePath());
    Descriptor folder(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Two steps, group and then uuid folder, each opened relative to the one before. A failed step
    // leaves `folder` closed and ends the loop.
    for (size_t index = 0; folder.IsOpen() && index < 2; ++index) {
        Descriptor next = folder.OpenBelow((*parts)[index], O_RDONLY | O_DIRECTORY);
        // `next` now holds the parent and closes it at the end of this round.
        folder.Swap(next);
    }
    if (!folder.IsOpen()) {
        return false;
    }
    // O_NONBLOCK keeps the open from hanging when the name turns out to be a pipe without a
    // writer.
    const Descriptor copy = folder.OpenBelow((*parts)[2], O_RDONLY | O_NONBLOCK);
    struct stat status {};
    // Asks the open descriptor, not the path, so the answer is about the very file that was
    // opened.
    return copy.IsOpen() && ::fstat(copy.Get(), &status) == 0 && S_ISREG(status.st_mode);
}

MemberReader Narrow(std::string& field) {
    return [&field](const JsonWrapper& file, const char* key) { return file.Get(key, field); };
}

MemberReader Wide(std::wstring& field) {
    return [&field](const JsonWrapper& file, const char* key) {
        // Read into a local first, so a failed read leaves the field as it was.
        std::string text;
        if (!file.Get(key, text)) {
            return false;
        }
        field = utils::toWstring(text);
        return true;
    };
}

MemberReader Whole64(int64_t& field) {
    return WholeInto<int64_t>(field);
}

MemberReader Whole32(int& field) {
    return WholeInto<int>(field);
}

bool ReadRecord(const std::string& text, std::string& jobId,
                const std::function<bool(const JsonWrapper& record)>& readFile) {
    JsonDocument document;
    auto& json = document.Json();
    // `jobId` is already stored when `readFile` fails, so a false result does not mean it is
    // untouched.
    if (!json.Parse(text) || !json.Get("jobId", jobId)) {
        return false;
    }
    return readFile(json);
}

bool ReadFileMembers(const JsonWrapper& record, const std::vector<RecordMember>& members,
                     const ApiSite& site,
                     const std::function<bool(const JsonWrapper& file)>& readMore) {
    // Shares the record's allocator, as rapidjson values must live in the memory of their
    // document.
    JsonWrapper file(record.GetAllocator(), rapidjson::kObjectType);
    if (!record.Get(kFileMember, file)) {
        detail::LogAtSite(site, L"parse vuderuda failed.");
        return false;
    }
    for (const RecordMember& member : members) {
        if (!member.read(file, member.key)) {
            detail::LogAtSite(site, member.failure);
            return false;
        }
    }
    // An empty `readMore` counts as success; testing it first also avoids calling an empty
    // std::function, which would throw.
    return !readMore || readMore(file);
}

std::string WriteRecord(const std::string& jobId,
                        const std::function<void(JsonWrapper& record)>& writeFile) {
    JsonDocument document;
    auto& json = document.Json();
    json.Add("jobId", jobId);
    writeFile(json);
    return json.ToString();
}

JsonWrapper AddFileMember(JsonWrapper& record) {
    record.AddEmptySubObject(kFileMember);
    return record[kFileMember];
}

std::optional<PromiseData> JobResult::Get() const {
    // The result is copied out under the lock, so the caller's copy is unaffected by a later
    // Store.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_result;
}

void JobResult::Store(const PromiseData& result) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_result = result;
}

ErrorCode JobResult::ErrorFor(JobState state, const ErrorCode& fallback) const {
    // Comes first so that a finished job reports no error, whatever result is stored.
    if (state == JobStateFinished) {
        return ErrorCode();
    }
    const std::optional<PromiseData> result = Get();
    // A job in another state gets the fallback even if a result is stored.
    if (state != JobStateFailed || !result) {
        return fallback;
    }
    ErrorCode error;
    transfer::AssignTransferFailure(error, *result);
    return error;
}

bool DeleteJobCopy(const std::wstring& localFilePath, const ApiSite& site) {
    if (!IsJobCopy(localFilePath)) {
        detail::LogAtSite(
            site, L"not a job copy in the local-db cache folder, left in place: " + localFilePath);
        // True although nothing was deleted: a foreign path is no reason for the caller to stop.
        return true;
    }
    const std::wstring folder = FilePath::GetDirectoryName(localFilePath);
    utils::removeFile(localFilePath);
    // Anything else still in the job folder keeps the folder in place.
    if (utils::getSubFiles(folder).empty()) {
        utils::removeEmptyDirectory(folder);
    }
    return true;
}

}  // namespace zel::jobrecord
