/*
 * Holds one process-wide service pointer behind a mutex; callers receive their own shared_ptr,
 * which keeps the service alive even if another is installed meanwhile.
 */
#include "transfer/FileJob/FileJobUploads.h"

#include <mutex>

namespace zel {
namespace {

struct InstalledUploads {
    std::mutex mutex;
    std::shared_ptr<FileJobUploads> uploads;
};

InstalledUploads& installed() {
    // Built on first use, so calls made during static initialisation find it ready.
    static InstalledUploads instance;
    return instance;
}

}  // namespace

FileJobUploads::~FileJobUploads() = default;

std::shared_ptr<FileJobUploads> FileJobUploads::Get() {
    InstalledUploads& state = installed();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.uploads;
}

void FileJobUploads::Install(std::shared_ptr<FileJobUploads> uploads) {
    InstalledUploads& state = installed();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.uploads = std::move(uploads);
}

}  // namespace zel
