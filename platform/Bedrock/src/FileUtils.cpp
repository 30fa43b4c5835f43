/*
 * Wraps std::filesystem and a little POSIX behind calls that take wide paths and report failure by
 * their result. Paths are turned into UTF-8 first, and the error_code overloads keep file system
 * failures from being thrown. Moving is the most involved operation: it renames when it can and
 * otherwise copies through a staging file before deleting the source. Removal looks at links
 * themselves and not at what they point to.
 */
#include "Bedrock/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "Bedrock/FilePath.h"
#include "Bedrock/Guid.h"
#include "Bedrock/Utils.h"

namespace fs = std::filesystem;

namespace zel {
namespace utils {
namespace {

constexpr mode_t kOwnerOnlyFile = 0600;
constexpr fs::perms kOwnerOnlyFolder = fs::perms::owner_all;

// Paths reach the file system as UTF-8 bytes, never through the locale.
fs::path toPath(const std::wstring& path) {
    return fs::path(toString(path));
}

// Does not follow links, so a link whose target is missing still counts as present and can be
// moved.
bool isThere(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

bool makeParentFolders(const fs::path& path) {
    const fs::path parent = path.parent_path();
    if (parent.empty()) {
        return true;
    }
    std::error_code error;
    fs::create_directories(parent, error);
    // Judged by the end state, so parents that already exist count as success. A bare file name
    // has no parent and needs none.
    return fs::is_directory(parent, error);
}

// Copies next to the destination and renames into place, so the destination never holds a
// half-written file.
bool copyThenRename(const fs::path& from, const fs::path& to) {
    // Staging in the destination's own folder keeps the rename within one file system, and the
    // fresh UUID keeps simultaneous moves to one destination from sharing a staging file.
    const fs::path staging =
        to.parent_path() / ("." + to.filename().string() + "." + uuid::newUUIDV4() + ".part");
    std::error_code error;
    if (!fs::copy_file(from, staging, fs::copy_options::overwrite_existing, error)) {
        fs::remove(staging, error);
        return false;
    }
    fs::rename(staging, to, error);
    if (error) {
        // A second error_code, since the outcome is already decided and a failed clean-up must not
        // change it.
        std::error_code ignored;
        fs::remove(staging, ignored);
        return false;
    }
    return true;
}

}  // namespace

bool fileExists(const std::wstring& path) {
    std::error_code error;
    // Follows links and accepts any kind of entry, folders included; hasFile and hasDirectory
    // narrow the kind.
    return !path.empty() && fs::exists(toPath(path), error);
}

bool hasFile(const std::wstring& path) {
    std::error_code error;
    return !path.empty() && fs::is_regular_file(toPath(path), error);
}

bool hasDirectory(const std::wstring& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(toPath(path), error);
}

bool createDirectory(const std::wstring& path) {
    if (path.empty()) {
        return false;
    }
    const fs::path folder = toPath(path);
    std::error_code error;
    fs::create_directory(folder, error);
    // An existing folder counts as success because only the end state is tested. The parent must
    // already exist here, unlike in createDirectoryRecursively.
    return fs::is_directory(folder, error);
}

bool createDirectoryRecursively(const std::wstring& path) {
    if (path.empty()) {
        return false;
    }
    const fs::path folder = toPath(path);
    std::error_code error;
    fs::create_directories(folder, error);
    return fs::is_directory(folder, error);
}

bool copyFile(const std::wstring& from, const std::wstring& to) {
    const fs::path source = toPath(from);
    std::error_code error;
    if (!fs::is_regular_file(source, error)) {
        return false;
    }
    // Overwrites the destination in place, without the staging step of moveFile, and does not
    // create missing parent folders.
    return fs::copy_file(source, toPath(to), fs::copy_options::overwrite_existing, error);
}

bool moveFile(const std::wstring& from, const std::wstring& to) {
    const fs::path source = toPath(from);
    const fs::path destination = toPath(to);
    // The parent folders are made last, only once both paths are non-empty and the source is known
    // to exist, so a refused move creates no folders.
    if (from.empty() || to.empty() || !isThere(source) || !makeParentFolders(destination)) {
        return false;
    }
    std::error_code error;
    fs::rename(source, destination, error);
    if (!error) {
        return true;
    }
    // A rename cannot cross file systems, so only that error leads to the copy. Folders are not
    // copied: moving one to another file system returns false.
    if (error != std::errc::cross_device_link || !fs::is_regular_file(source, error)) {
        return false;
    }
    if (!copyThenRename(source, destination)) {
        return false;
    }
    // The source is deleted only after the full copy stands under its final name. If the deletion
    // fails, the result is false and both files remain.
    return fs::remove(source, error);
}

bool removeFile(const std::wstring& path) {
    const fs::path file = toPath(path);
    std::error_code error;
    // symlink_status describes the link itself, so a link is removed without touching its target,
    // even when it points to a folder.
    const fs::file_status status = fs::symlink_status(file, error);
    if (path.empty() || !(fs::is_regular_file(status) || fs::is_symlink(status))) {
        return false;
    }
    return fs::remove(file, error);
}

bool removeEmptyDirectory(const std::wstring& path) {
    const fs::path folder = toPath(path);
    std::error_code error;
    // A link to a folder is refused, and so is a folder whose contents cannot be read, because
    // is_empty then returns false.
    if (path.empty() || !fs::is_directory(fs::symlink_status(folder, error)) ||
        !fs::is_empty(folder, error)) {
        return false;
    }
    return fs::remove(folder, error);
}

// Lists the regular files directly in the folder, as paths that start with the folder as given.
// Subfolders are not entered, and a folder that cannot be opened gives an empty list.
std::vector<std::wstring> getSubFiles(const std::wstring& folder) {
    std::vector<std::wstring> files;
    std::error_code error;
    fs::directory_iterator it(toPath(folder), error);
    if (error) {
        return files;
    }
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error) {
            break;
        }
        std::error_code statusError;
        if (it->is_regular_file(statusError)) {
            files.push_back(toWstring(it->path().string()));
        }
    }
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

bool GenerateNewFile(std::wstring& path) {
    // A path that is already set is kept and reported as success without touching the disk.
    if (!path.empty()) {
        return true;
    }
    const std::wstring candidate = FilePath::Combine(getTempPath(), generateGuid());
    // Exclusive create: never opens a file (or link) that someone else put there.
    const int fd = ::open(toString(candidate).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          kOwnerOnlyFile);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    // Set only after the file exists, so on failure the caller's path stays empty.
    path = candidate;
    return true;
}

bool setHiddenAttribute(const std::wstring& path) {
    const fs::path folder = toPath(path);
    std::error_code error;
    if (path.empty() || !fs::is_directory(folder, error)) {
        return false;
    }
    // Replaces the whole permission set, leaving read, write and search to the owner and nothing
    // to the group or others.
    fs::permissions(folder, kOwnerOnlyFolder, fs::perm_options::replace, error);
    return !error;
}

}  // namespace utils
}  // namespace zel
