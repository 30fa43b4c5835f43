/*
 * Moves a file to a relative path below a folder by walking down one open folder descriptor at a
 * time. Each step makes and opens the next folder relative to the current descriptor, and the
 * final rename is relative to the last one, so the walk does not resolve the whole path again.
 * When the rename reports a different file system, the bytes are copied beside the destination and
 * renamed there. Failures come back as a sentence holding the system's error text.
 */
#include "webservice/FolderConfinedMove.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "Bedrock/Guid.h"
#include "Bedrock/Utils.h"

namespace zel::ZelWebService {
namespace {

constexpr mode_t kFolderMode = 0755;
constexpr mode_t kFileMode = 0644;
constexpr std::size_t kCopyStep = 1 << 20;

// A descriptor closed with its owner.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    // Swaps instead of closing: the descriptor held before goes to `other` and is closed when that
    // object is destroyed.
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(m_fd, other.m_fd);
        return *this;
    }

    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

std::wstring Failure(const std::wstring& what, const std::string& name, int error) {
    return what + L" \"" + utils::toWstring(name) + L"\": " +
           utils::toWstring(std::strerror(error));
}

// Splits at "/" and drops empty pieces: "a//b/" gives "a" and "b". A "." or ".." is kept as an
// ordinary segment, so the caller must not pass one.
std::vector<std::string> Segments(const std::string& relative) {
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= relative.size()) {
        // With no further "/", find returns npos and min turns it into the end of the text; the
        // next start is then past the size and ends the loop.
        const std::size_t end = std::min(relative.find('/', start), relative.size());
        if (end > start) {
            segments.push_back(relative.substr(start, end - start));
        }
        start = end + 1;
    }
    return segments;
}

// Opens (making it when missing) the folder `name` below `parent`; a link there is refused.
std::optional<std::wstring> EnterFolder(Descriptor& folder, const std::string& name) {
    // EEXIST is accepted because the name may already be a folder; the open below decides whether
    // it really is one.
    if (::mkdirat(folder.Get(), name.c_str(), kFolderMode) != 0 && errno != EEXIST) {
        return Failure(L"cannot make the folder", name, errno);
    }
    Descriptor next(
        ::openat(folder.Get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next.Valid()) {
        return errno == ELOOP || errno == ENOTDIR
                   ? Failure(L"no folder but a link or a file stands at", name, errno)
                   : Failure(L"cannot open the folder", name, errno);
    }
    // After the swap `next` holds the parent's descriptor and closes it on return, so only one
    // folder of the walk stays open.
    folder = std::move(next);
    return std::nullopt;
}

bool CopyAll(int from, int to) {
    std::vector<char> buffer(kCopyStep);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        // A write may take fewer bytes than asked: if 1048576 were read and 400000 written, the
        // next call starts at offset 400000 with 648576 left.
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = ::write(to, buffer.data() + written, got - written);
            if (put < 0) {
                return false;
            }
            written += put;
        }
    }
}

// Across file systems: a copy under a fresh name inside the destination folder, then renamed.
std::optional<std::wstring> CopyInto(const std::string& from, const Descriptor& folder,
                                     const std::string& name) {
    const std::string partial = "." + utils::toString(utils::generateGuid()) + ".part";
    Descriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    // O_EXCL makes the open fail if the partial name already exists, so no existing file is
    // overwritten by the copy.
    Descriptor target(::openat(folder.Get(), partial.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode));
    if (!source.Valid() || !target.Valid()) {
        return Failure(L"cannot write", name, errno);
    }
    // The destination name changes only by this rename, after the whole copy succeeded, so an
    // incomplete copy does not appear under it. The source is removed last, and a failure before
    // that leaves it in place.
    if (!CopyAll(source.Get(), target.Get()) ||
        ::renameat(folder.Get(), partial.c_str(), folder.Get(), name.c_str()) != 0) {
        // Saved first, because the unlinkat that clears away the partial file may change errno.
        const int error = errno;
        ::unlinkat(folder.Get(), partial.c_str(), 0);
        return Failure(L"cannot write", name, error);
    }
    ::unlink(from.c_str());
    return std::nullopt;
}

}  // namespace

std::optional<std::wstring> MoveIntoFolder(const std::wstring& from, const std::wstring& folder,
                                           const std::wstring& relativePath) {
    const std::string root = utils::toString(folder);
    std::error_code error;
    std::filesystem::create_directories(root, error);
    // The error from making the folders is not read; if the folder is still unusable, this open
    // fails and gives the reason. A link at the root itself is followed, since O_NOFOLLOW applies
    // only to the folders below it.
    Descriptor current(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!current.Valid()) {
        return Failure(L"cannot open the folder", root, errno);
    }
    const auto segments = Segments(utils::toString(relativePath));
    if (segments.empty()) {
        return L"no file name in the local path";
    }
    // Stops before the last segment, which is the file's name: "a/b/c.bin" enters "a", then "b",
    // and leaves "c.bin" for the rename.
    for (std::size_t index = 0; index + 1 < segments.size(); ++index) {
        if (auto failure = EnterFolder(current, segments[index])) {
            return failure;
        }
    }
    const std::string& name = segments.back();
    const std::string source = utils::toString(from);
    if (::renameat(AT_FDCWD, source.c_str(), current.Get(), name.c_str()) == 0) {
        return std::nullopt;
    }
    // EXDEV means a rename cannot cross file systems; other errors are reported as they are.
    if (errno == EXDEV) {
        return CopyInto(source, current, name);
    }
    return Failure(L"cannot write", name, errno);
}

}  // namespace zel::ZelWebService
