/*
 * Splits, joins and normalises paths as plain text, without looking at the file system. The member
 * forms pass the stored path to the static forms, which find the last separator and, for
 * extensions, the last dot of the file name. Only NormailizeFilePath treats a backslash as a
 * separator.
 */
#include "Bedrock/FilePath.h"

namespace zel {
namespace {

constexpr wchar_t kSeparator = L'/';

// Position just past the last separator (0 when there is none).
size_t fileNameStart(const std::wstring& path) {
    const size_t slash = path.rfind(kSeparator);
    return slash == std::wstring::npos ? 0 : slash + 1;
}

// Position of the extension's dot inside the file name, or npos.
size_t extensionDot(const std::wstring& name) {
    const size_t dot = name.rfind(L'.');
    // A dot that opens or ends the name starts no extension: ".profile" and "name." have none,
    // while "a.tar.gz" gives position 5 and so ".gz".
    if (dot == std::wstring::npos || dot == 0 || dot + 1 == name.size()) {
        return std::wstring::npos;
    }
    return dot;
}

}  // namespace

FilePath::FilePath(const std::wstring& path) : m_path(path) {}

const std::wstring& FilePath::GetPath() const {
    return m_path;
}

std::wstring FilePath::Combine(const std::wstring& first, const std::wstring& second) {
    if (first.empty()) {
        return second;
    }
    if (second.empty()) {
        return first;
    }
    // Separators on both sides of the joint are trimmed, so "a//" and "/b" give "a/b". A first
    // part made only of separators shrinks to nothing, and "/" with "b" still gives "/b".
    size_t firstEnd = first.find_last_not_of(kSeparator);
    const std::wstring head =
        firstEnd == std::wstring::npos ? std::wstring() : first.substr(0, firstEnd + 1);
    const size_t secondStart = second.find_first_not_of(kSeparator);
    const std::wstring tail =
        secondStart == std::wstring::npos ? std::wstring() : second.substr(secondStart);
    return head + kSeparator + tail;
}

std::wstring FilePath::GetFileName() const {
    return GetFileName(m_path);
}

std::wstring FilePath::GetFileName(const std::wstring& path) {
    return path.substr(fileNameStart(path));
}

std::wstring FilePath::GetExtension() const {
    return GetExtension(m_path);
}

std::wstring FilePath::GetExtension(const std::wstring& path) {
    const std::wstring name = GetFileName(path);
    const size_t dot = extensionDot(name);
    return dot == std::wstring::npos ? std::wstring() : name.substr(dot);
}

std::wstring FilePath::GetDirectoryName() const {
    return GetDirectoryName(m_path);
}

std::wstring FilePath::GetDirectoryName(const std::wstring& path) {
    const size_t slash = path.rfind(kSeparator);
    if (slash == std::wstring::npos) {
        return std::wstring();
    }
    // A separator at position 0 is the root itself, so "/a" gives "/" and not an empty text.
    return slash == 0 ? std::wstring(1, kSeparator) : path.substr(0, slash);
}

std::wstring FilePath::GetFileNameWithoutExtension() const {
    return GetFileNameWithoutExtension(m_path);
}

std::wstring FilePath::GetFileNameWithoutExtension(const std::wstring& path) {
    const std::wstring name = GetFileName(path);
    const size_t dot = extensionDot(name);
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

namespace utils {

std::wstring getFileName(const std::wstring& path) {
    return FilePath::GetFileName(path);
}

std::wstring SeparatorChar() {
    return std::wstring(1, kSeparator);
}

void NormailizeFilePath(std::string& path) {
    std::string normal;
    normal.reserve(path.size());
    for (char c : path) {
        const char separatorOrChar = c == '\\' ? '/' : c;
        // Looks at the last character kept, so a run of mixed slashes shrinks to one; a leading
        // pair is also reduced to one.
        if (separatorOrChar == '/' && !normal.empty() && normal.back() == '/') {
            continue;
        }
        normal.push_back(separatorOrChar);
    }
    // The size test keeps a lone "/" as the root, while "a/b/" becomes "a/b".
    if (normal.size() > 1 && normal.back() == '/') {
        normal.pop_back();
    }
    path.swap(normal);
}

}  // namespace utils
}  // namespace zel
