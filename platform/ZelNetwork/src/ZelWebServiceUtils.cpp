#include "ZelNetwork/ZelWebServiceUtils.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ios>
#include <limits>
#include <new>
#include <optional>
#include <random>
#include <system_error>

#include "Bedrock/Utils.h"
#include "LargeBuffer.h"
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

// One stretch of a buffer: where it starts in the buffer and in the file, how much of it was
// read and whether reading failed.
struct Segment {
    char* into = nullptr;
    size_t length = 0;
    size_t offset = 0;
    size_t got = 0;
    bool failed = false;
};

// Large files are read in stretches side by side: one thread copies out of the page cache at a
// fraction of what the memory allows.
constexpr size_t kSegmentedFrom = size_t(64) << 20;
constexpr size_t kSegments = 4;

std::vector<Segment> Segments(char* data, size_t size) {
    const size_t count = size >= kSegmentedFrom ? kSegments : 1;
    const size_t stride = size / count;
    std::vector<Segment> segments(count);
    for (size_t i = 0; i < count; ++i) {
        segments[i].offset = i * stride;
        segments[i].into = data + segments[i].offset;
        segments[i].length = i + 1 == count ? size - segments[i].offset : stride;
    }
    return segments;
}

// Runs `work` (which must not throw) on every segment side by side.
template <typename Work>
void SideBySide(std::vector<Segment>& segments, Work work) {
    ZelWebService::RunSideBySide(segments.size(),
                                 [&segments, &work](size_t i) { work(segments[i]); });
}

void ReadSegment(const fs::path& source, Segment& segment) noexcept {
    try {
        std::ifstream in(source, std::ios::binary);
        if (!in || !in.seekg(static_cast<std::streamoff>(segment.offset))) {
            segment.failed = true;
            return;
        }
        in.read(segment.into, static_cast<std::streamsize>(segment.length));
        segment.got = static_cast<size_t>(in.gcount());
        segment.failed = in.bad();
    } catch (...) {
        segment.failed = true;
    }
}

// Fills `buffer` from the file's start; the length of the unbroken stretch read from the start,
// or none when reading failed.
std::optional<size_t> ReadInSegments(const fs::path& source, std::string& buffer) {
    auto segments = Segments(buffer.data(), buffer.size());
    SideBySide(segments, [&source](Segment& segment) noexcept { ReadSegment(source, segment); });
    size_t read = 0;
    for (const auto& segment : segments) {
        if (segment.failed) {
            return std::nullopt;
        }
        read += segment.got;
        if (segment.got < segment.length) {
            break;
        }
    }
    return read;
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

std::string CopyContentGeneric(const std::string& content) {
    std::string copy;
    copy.reserve(content.size());
    ZelWebService::PrepareLargeBuffer(copy.data(), copy.capacity(), ZelWebService::Prefault::Yes);
    copy.append(content);
    return copy;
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
    try {
        std::string bytes;
        bytes.reserve(static_cast<size_t>(size));
        ZelWebService::PrepareLargeBuffer(bytes.data(), bytes.capacity(),
                                          ZelWebService::Prefault::Yes);
        bytes.resize(static_cast<size_t>(size));
        const auto read = ReadInSegments(source, bytes);
        if (!read) {
            return false;
        }
        // A file that shrank meanwhile ends early; what it held is what was read.
        bytes.resize(*read);
        content = std::move(bytes);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace zel::ZelWebServiceUtils
