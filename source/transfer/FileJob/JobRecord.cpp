#include "transfer/FileJob/JobRecord.h"

#include <filesystem>
#include <memory>
#include <system_error>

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

// A job copy is <local-db cache>/<group>/<uuid>/<name>: nothing else is deleted for a job,
// whatever path its (possibly edited) record names.
bool IsJobCopy(const std::wstring& localFilePath) {
    const fs::path file = Utf8Path(localFilePath);
    if (!file.is_absolute() || file.filename().empty()) {
        return false;
    }
    for (const fs::path& part : file) {
        if (part == ".." || part == ".") {
            return false;
        }
    }
    std::error_code error;
    const fs::path jobFolder = fs::weakly_canonical(file.parent_path(), error);
    const fs::path root = fs::weakly_canonical(Utf8Path(utils::getLocalDbCachePath()), error);
    return !error && uuid::IsValidGUID(jobFolder.filename().string()) &&
           jobFolder.parent_path().parent_path() == root;
}

}  // namespace

MemberReader Narrow(std::string& field) {
    return [&field](const JsonWrapper& file, const char* key) { return file.Get(key, field); };
}

MemberReader Wide(std::wstring& field) {
    return [&field](const JsonWrapper& file, const char* key) {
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
    if (!json.Parse(text) || !json.Get("jobId", jobId)) {
        return false;
    }
    return readFile(json);
}

bool TakeFileMember(const JsonWrapper& record, JsonWrapper& file, const ApiSite& site) {
    if (record.Get(kFileMember, file)) {
        return true;
    }
    detail::LogAtSite(site, L"parse vuderuda failed.");
    return false;
}

bool ReadMembers(const JsonWrapper& file, const std::vector<RecordMember>& members,
                 const ApiSite& site) {
    for (const RecordMember& member : members) {
        if (!member.read(file, member.key)) {
            detail::LogAtSite(site, member.failure);
            return false;
        }
    }
    return true;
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
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_result;
}

void JobResult::Store(const PromiseData& result) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_result = result;
}

ErrorCode JobResult::ErrorFor(JobState state, const ErrorCode& fallback) const {
    if (state == JobStateFinished) {
        return ErrorCode();
    }
    const std::optional<PromiseData> result = Get();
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
        return true;
    }
    const std::wstring folder = FilePath::GetDirectoryName(localFilePath);
    utils::removeFile(localFilePath);
    if (utils::getSubFiles(folder).empty()) {
        utils::removeEmptyDirectory(folder);
    }
    return true;
}

}  // namespace zel::jobrecord
