#pragma once

// What the upload jobs share of their stored record, their result and their local copy.
//
// Record: {"jobId": the job id, "vuderudaFile": {the job's members, in a fixed order}}. The
// members are read in that order and the first one missing or of another type stops the read
// with its own message; members read before it stay stored.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "Bedrock/JsonWrapper.h"
#include "PromiseData.h"
#include "ZelJobManager/JobState.h"
#include "ZelJobManager/LocalDbJobEntity.h"
#include "webservice/ApiImplementationGuard.h"

namespace zel::jobrecord {

// Reads one member into the field it was made for; false when absent or mistyped.
using MemberReader = std::function<bool(const JsonWrapper& file, const char* key)>;

struct RecordMember {
    const char* key;
    const wchar_t* failure;
    MemberReader read;
};

MemberReader Narrow(std::string& field);
// Stored as UTF-8 text.
MemberReader Wide(std::wstring& field);
MemberReader Whole64(int64_t& field);
MemberReader Whole32(int& field);

// Parses `text` and reads "jobId" into `jobId`; then `readFile` on the record. False without a
// log line for text that is not a record or has no "jobId".
bool ReadRecord(const std::string& text, std::string& jobId,
                const std::function<bool(const JsonWrapper& record)>& readFile);
// Reads the members of the record's "vuderudaFile" in order, then `readMore` on it. A record
// without it logs "parse vuderuda failed." at `site`, the first member that fails its message.
bool ReadFileMembers(const JsonWrapper& record, const std::vector<RecordMember>& members,
                     const ApiSite& site,
                     const std::function<bool(const JsonWrapper& file)>& readMore = {});
// The record text: "jobId", then what `writeFile` adds.
std::string WriteRecord(const std::string& jobId,
                        const std::function<void(JsonWrapper& record)>& writeFile);
// Adds the empty "vuderudaFile" object and hands it out for its members.
JsonWrapper AddFileMember(JsonWrapper& record);

// A job's outcome: stored by its run, read any number of times from any thread.
class JobResult {
public:
    std::optional<PromiseData> Get() const;
    void Store(const PromiseData& result);

    // ErrorInfo of an upload job: no error once finished; a failed job's stored result as
    // HTTP_ERROR with HttpError("httpError", message, code, 0); otherwise, or when no run of
    // this process stored a result, `fallback`. Never waits.
    ErrorCode ErrorFor(JobState state, const ErrorCode& fallback) const;

private:
    mutable std::mutex m_mutex;
    std::optional<PromiseData> m_result;
};

// Whether `self` was created before `other`; false, with `message` logged at `site`, when
// `other` is not a `Job`.
template <typename Job>
bool CreatedBefore(const Job& self, const LocalDbJobEntity& other, const ApiSite& site,
                   const wchar_t* message) {
    const auto* job = dynamic_cast<const Job*>(&other);
    if (job == nullptr) {
        detail::LogAtSite(site, message);
        return false;
    }
    return self.GetCreateTime() < job->GetCreateTime();
}

// Whether `localFilePath` is a job copy: a regular file <local-db cache>/<group>/<uuid>/<name>,
// reached from the cache folder without following a symbolic link in any component.
bool IsJobCopy(const std::wstring& localFilePath);

// Deletes a job's copy and then its job folder when empty. A path that is not a job copy under
// the local-db cache folder (<cache>/<group>/<uuid>/<name>) is left alone, with an error line at
// `site`. Always true.
bool DeleteJobCopy(const std::wstring& localFilePath, const ApiSite& site);

}  // namespace zel::jobrecord
