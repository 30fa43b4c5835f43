// The local folders behind utils::getTempPath and its siblings, and their controls.

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "Bedrock/FileUtils.h"
#include "Bedrock/Testing.h"
#include "Bedrock/Utils.h"

namespace fs = std::filesystem;

namespace zel {
namespace {

using bedrock::LocalFolder;

constexpr size_t kFolderCount = 5;
constexpr const char* kVendorFolder = "Tavlin";

struct FolderNames {
    LocalFolder folder;
    const char* underRoot;    // name below a host-set root
    const char* underCaches;  // name below the default cache folder; null: not a cache
};

constexpr std::array<FolderNames, kFolderCount> kFolderNames{{
    {LocalFolder::Temp, "Temp", nullptr},
    {LocalFolder::FileCache, "FileCache", "FileCache"},
    {LocalFolder::LocalDbCache, "LocalDb", "LocalDb"},
    {LocalFolder::Templates, "Templates", "Templates"},
    {LocalFolder::AppData, "AppData", nullptr},
}};

constexpr bool tableFollowsEnum() {
    for (size_t index = 0; index < kFolderCount; ++index) {
        if (static_cast<size_t>(kFolderNames[index].folder) != index) {
            return false;
        }
    }
    return true;
}
static_assert(tableFollowsEnum(), "kFolderNames is indexed by LocalFolder");

const FolderNames& namesOf(LocalFolder folder) {
    return kFolderNames[static_cast<size_t>(folder)];
}

struct FolderSettings {
    std::mutex mutex;
    std::optional<fs::path> root;
    std::array<std::optional<fs::path>, kFolderCount> overrides;
    bool createVendorFolder = true;
};

// Never destroyed: the library's statics may ask for folders while the process exits.
FolderSettings& settings() {
    static FolderSettings* instance = new FolderSettings();
    return *instance;
}

fs::path fromWide(const std::wstring& path) {
    return fs::path(utils::toString(path));
}

std::wstring toWide(const fs::path& path) {
    std::string text = path.string();
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return utils::toWstring(text);
}

// An absolute XDG base folder from the environment, else the fallback under the home folder.
std::optional<fs::path> xdgFolder(const char* variable, const char* homeRelative) {
    const char* value = ::getenv(variable);
    if (value != nullptr && value[0] == '/') {
        return fs::path(value);
    }
    const char* home = ::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return fs::path(home) / homeRelative;
    }
    return std::nullopt;
}

bool isPrivateFolderOfOurs(const fs::path& folder) {
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid();
}

// The system temp folder is shared with other users: our files go into a folder only we can
// enter, named after the user id; if someone else holds that name, a fresh unique folder.
fs::path privateTempFolder() {
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    if (error) {
        base = "/tmp";
    }
    const fs::path folder = base / (std::string(kVendorFolder) + "-" + std::to_string(::getuid()));
    ::mkdir(folder.c_str(), 0700);
    if (isPrivateFolderOfOurs(folder) && ::chmod(folder.c_str(), 0700) == 0) {
        return folder;
    }
    std::string unique = (base / (std::string(kVendorFolder) + "-XXXXXX")).string();
    if (::mkdtemp(unique.data()) != nullptr) {
        return fs::path(unique);
    }
    return folder;
}

fs::path defaultTempFolder() {
    // Chosen once per process, so every temporary file of a run lands in the same place.
    static const fs::path folder = privateTempFolder();
    return folder;
}

fs::path defaultFolder(LocalFolder folder) {
    const FolderNames& names = namesOf(folder);
    if (folder == LocalFolder::Temp) {
        return defaultTempFolder();
    }
    if (folder == LocalFolder::AppData) {
        return xdgFolder("XDG_DATA_HOME", ".local/share").value_or(defaultTempFolder() / "AppData");
    }
    const fs::path caches = xdgFolder("XDG_CACHE_HOME", ".cache").value_or(defaultTempFolder());
    return caches / kVendorFolder / names.underCaches;
}

struct ResolvedFolder {
    fs::path path;
    bool createVendorFolder = false;
};

ResolvedFolder resolve(LocalFolder folder) {
    FolderSettings& state = settings();
    std::lock_guard<std::mutex> lock(state.mutex);
    ResolvedFolder resolved;
    resolved.createVendorFolder = folder == LocalFolder::AppData && state.createVendorFolder;
    const auto& override = state.overrides[static_cast<size_t>(folder)];
    if (override) {
        resolved.path = *override;
    } else if (state.root) {
        resolved.path = *state.root / namesOf(folder).underRoot;
    } else {
        resolved.path = defaultFolder(folder);
    }
    return resolved;
}

std::wstring folderPath(LocalFolder folder) {
    const ResolvedFolder resolved = resolve(folder);
    std::error_code error;
    if (folder == LocalFolder::Temp) {
        // Temporary files are private wherever the host puts them: a temp folder made here is
        // owner-only; one the host made already is kept as found.
        fs::create_directories(resolved.path.parent_path(), error);
        ::mkdir(resolved.path.c_str(), 0700);
    }
    fs::create_directories(resolved.path, error);
    if (resolved.createVendorFolder) {
        fs::create_directories(resolved.path / kVendorFolder, error);
    }
    return toWide(resolved.path);
}

}  // namespace

namespace utils {

std::wstring getTempPath() {
    return folderPath(LocalFolder::Temp);
}

std::wstring getLocalFileCachePath() {
    return folderPath(LocalFolder::FileCache);
}

std::wstring getLocalDbCachePath() {
    return folderPath(LocalFolder::LocalDbCache);
}

std::wstring getTemplatesPath() {
    return folderPath(LocalFolder::Templates);
}

std::wstring getLocalAppDataPath() {
    return folderPath(LocalFolder::AppData);
}

}  // namespace utils

namespace bedrock {

void SetLocalRoot(const std::wstring& root) {
    FolderSettings& state = settings();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.root = root.empty() ? std::nullopt : std::optional<fs::path>(fromWide(root));
}

void SetLocalFolder(LocalFolder folder, const std::wstring& path) {
    FolderSettings& state = settings();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.overrides[static_cast<size_t>(folder)] =
        path.empty() ? std::nullopt : std::optional<fs::path>(fromWide(path));
}

void ResetLocalFolders() {
    FolderSettings& state = settings();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.root.reset();
    state.overrides.fill(std::nullopt);
}

void SetCreateAppDataVendorFolder(bool create) {
    FolderSettings& state = settings();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.createVendorFolder = create;
}

}  // namespace bedrock
}  // namespace zel
