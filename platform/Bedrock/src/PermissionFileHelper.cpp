/*
 * Keeps one token per session and dataset as a small JSON file below the local app data folder.
 * Writing prepares the folder, builds the text and swaps the file in; reading and releasing find
 * the same file by recomputing its name from the two ids. The three operations on records hold the
 * object's mutex, while the controls at the end act through atomic flags that simulate an
 * unavailable store or a single failure.
 */
#include "Bedrock/PermissionFileHelper.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "Bedrock/FilePath.h"
#include "Bedrock/FileUtils.h"
#include "Bedrock/Guid.h"
#include "Bedrock/JsonWrapper.h"
#include "Bedrock/Testing.h"
#include "Bedrock/Utils.h"

namespace fs = std::filesystem;

namespace zel {
namespace utils {
namespace {

constexpr const wchar_t* kFolderSuffix = L"/Tavlin/PermissionToken";
constexpr const char* kRecordExtension = ".token";
constexpr mode_t kOwnerOnlyFile = 0600;
constexpr mode_t kOwnerOnlyFolder = 0700;

// Availability holds until it is set again, whereas the two failure flags are used up by the next
// matching call. They are atomic because the setters do not take the helper's mutex.
std::atomic<bool> g_available{true};
std::atomic<bool> g_failNextWrite{false};
std::atomic<bool> g_failNextRelease{false};

std::string sha256Hex(const std::string& data) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
        return std::string();
    }
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int index = 0; index < length; ++index) {
        hex.push_back(kDigits[digest[index] >> 4]);
        hex.push_back(kDigits[digest[index] & 0x0F]);
    }
    return hex;
}

fs::path folder() {
    return fs::path(toString(PermissionFileHelper::FolderPath()));
}

// The record's name depends on both keys but reveals neither, and holds no path characters.
fs::path recordPath(const std::string& sessionId, const std::string& datasetId) {
    // The newline keeps the two ids apart: without it, "ab" with "c" and "a" with "bc" would share
    // one record.
    return folder() / (sha256Hex(sessionId + '\n' + datasetId) + kRecordExtension);
}

std::string recordText(const std::string& datasetId, const std::string& token) {
    rapidjson::MemoryPoolAllocator<> pool;
    rapidjson::Document document(&pool);
    JsonWrapper record(document);
    record.Add("datasetId", datasetId);
    record.Add("token", token);
    return record.ToString();
}

// A single write may take fewer bytes than asked, so the loop resumes after those already written.
// The sync comes before the caller's rename, so the record's name is not moved onto content that
// has yet to reach the disk.
bool writeAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(fd, text.data() + written, text.size() - written);
        if (count <= 0) {
            return false;
        }
        written += static_cast<size_t>(count);
    }
    return ::fsync(fd) == 0;
}

// An existing folder keeps its mode; only a new last level is made owner-only here. The result of
// mkdir is ignored because another process may have created the folder first, and the final check
// decides.
bool ensureFolder() {
    const fs::path path = folder();
    std::error_code error;
    if (fs::is_directory(path, error)) {
        return true;
    }
    fs::create_directories(path.parent_path(), error);
    ::mkdir(path.c_str(), kOwnerOnlyFolder);
    return fs::is_directory(path, error);
}

// Written beside the record and renamed over it, so a reader sees the old or the new record,
// never half of one.
bool replaceRecord(const fs::path& record, const std::string& text) {
    // Staging in the record's own folder keeps the rename within one directory. The fresh name
    // together with O_EXCL stops two writers from sharing a staging file.
    const fs::path staging = record.parent_path() / ("." + uuid::newUUIDV4() + ".tmp");
    const int fd = ::open(staging.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kOwnerOnlyFile);
    if (fd < 0) {
        return false;
    }
    const bool written = writeAll(fd, text);
    // The descriptor is closed even after a failed write, and a failed close also counts as
    // failure.
    const bool closed = ::close(fd) == 0;
    std::error_code error;
    if (written && closed) {
        fs::rename(staging, record, error);
        if (!error) {
            return true;
        }
    }
    fs::remove(staging, error);
    return false;
}

}  // namespace

PermissionFileHelper* PermissionFileHelper::GetInstance() {
    // Never destroyed: the library may release permissions while the process exits.
    static PermissionFileHelper* instance = new PermissionFileHelper();
    // Callers must expect null while the store is switched off. A pointer obtained earlier keeps
    // working, since the other methods do not look at this flag.
    return g_available.load() ? instance : nullptr;
}

PermissionFileHelper::PermissionFileHelper() = default;

PermissionFileHelper::~PermissionFileHelper() = default;

std::wstring PermissionFileHelper::FolderPath() {
    // The path is worked out anew on each call, so changing the local folder settings redirects
    // later reads, writes and releases without moving existing records.
    return getLocalAppDataPath() + kFolderSuffix;
}

std::string PermissionFileHelper::GetDatasetTokenFromFile(const std::string& sessionId,
                                                          const std::string& datasetId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::ifstream in(recordPath(sessionId, datasetId), std::ios::binary);
    if (!in.is_open()) {
        return std::string();
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rapidjson::MemoryPoolAllocator<> pool;
    rapidjson::Document document(&pool);
    JsonWrapper record(document);
    std::string recordedDataset;
    std::string token;
    // Malformed text, a missing field or another dataset's id reads the same as no record: an
    // empty token.
    if (!record.Parse(text) || !record.Get("datasetId", recordedDataset) ||
        recordedDataset != datasetId || !record.Get("token", token)) {
        return std::string();
    }
    return token;
}

bool PermissionFileHelper::WriteTokenToFile(const std::string& sessionId,
                                            const std::string& datasetId,
                                            const std::string& token) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The flag is tested first, so a simulated failure is used up without touching the disk.
    if (g_failNextWrite.exchange(false) || !ensureFolder()) {
        return false;
    }
    return replaceRecord(recordPath(sessionId, datasetId), recordText(datasetId, token));
}

bool PermissionFileHelper::ReleasePermission(const std::string& sessionId,
                                             const std::string& datasetId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (g_failNextRelease.exchange(false)) {
        return false;
    }
    std::error_code error;
    // The result is true only if a file was deleted, so releasing the same permission twice gives
    // true and then false.
    return fs::remove(recordPath(sessionId, datasetId), error);
}

}  // namespace utils

namespace bedrock {

void SetPermissionStoreAvailable(bool available) {
    utils::g_available.store(available);
}

void FailNextTokenWrite() {
    utils::g_failNextWrite.store(true);
}

void FailNextTokenRelease() {
    utils::g_failNextRelease.store(true);
}

}  // namespace bedrock
}  // namespace zel
