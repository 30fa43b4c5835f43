#include "ZelNetwork/ZelWebServiceUtils.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <ios>
#include <limits>
#include <new>
#include <random>
#include <system_error>

#include "Bedrock/Utils.h"
#include "NetworkSettings.h"

namespace zel::ZelWebServiceUtils {
namespace {

namespace fs = std::filesystem;

fs::path ToPath(const std::wstring& path) {
    return fs::u8path(utils::UnicodeToUtf8(path));
}

// A name beside the target that no other writer picks, so two writes never share a file.
fs::path TemporarySibling(const fs::path& target) {
    static std::atomic<unsigned long long> counter{std::random_device{}()};
    fs::path temporary = target;
    temporary += ".part-" + std::to_string(counter.fetch_add(1));
    return temporary;
}

bool WriteWhole(const fs::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

std::wstring GetAppVersion() {
    return network::NetworkSettings::Get().Snapshot().appVersion;
}

bool WriteDataToFileGeneric(const std::vector<unsigned char>& bytes, std::wstring& path) {
    if (path.empty()) {
        return false;
    }
    const fs::path target = ToPath(path);
    std::error_code ec;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            return false;
        }
    }
    const fs::path temporary = TemporarySibling(target);
    if (!WriteWhole(temporary, bytes)) {
        fs::remove(temporary, ec);
        return false;
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

bool ReadFileContentGeneric(const std::wstring& path, std::string& content) {
    if (path.empty()) {
        return false;
    }
    const fs::path source = ToPath(path);
    std::error_code ec;
    // Only a regular file has a size to read up to; a pipe or device could be read without end.
    if (!fs::is_regular_file(source, ec)) {
        return false;
    }
    const auto size = fs::file_size(source, ec);
    if (ec || size > std::numeric_limits<std::streamsize>::max()) {
        return false;
    }
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        return false;
    }
    try {
        // Sized once and read in one call: large files are read at the disk's pace.
        std::string bytes(static_cast<size_t>(size), '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(size));
        if (in.bad()) {
            return false;
        }
        // A file that shrank meanwhile ends early; what it held is what was read.
        bytes.resize(static_cast<size_t>(in.gcount()));
        content = std::move(bytes);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace zel::ZelWebServiceUtils
