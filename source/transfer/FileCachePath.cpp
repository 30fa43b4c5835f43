/*
 * Decides whether a text may serve as a path below the file cache, and builds a dataset's folder
 * there. Dataset ids and relative paths share one segment check, applied before joining;
 * LiesInside then judges the joined path.
 */
#include "transfer/FileCachePath.h"

#include <algorithm>
#include <filesystem>

#include "Bedrock/FilePath.h"
#include "Bedrock/FileUtils.h"
#include "Bedrock/Utils.h"

namespace zel::transfer {
namespace {

constexpr wchar_t kSeparator = L'/';
// Characters that separate or qualify paths on some platform (a Windows separator, a drive).
const std::wstring kRefusedCharacters = L"\\:";
const std::wstring kDotSegments[] = {L".", L".."};

bool IsRefusedCharacter(wchar_t c) {
    // The slash matters for dataset ids only, as relative paths are already split at it.
    return c < 0x20 || c == 0x7F || c == kSeparator ||
           kRefusedCharacters.find(c) != std::wstring::npos;
}

bool IsSafeSegment(const std::wstring& segment) {
    return !segment.empty() &&
           std::find(std::begin(kDotSegments), std::end(kDotSegments), segment) ==
               std::end(kDotSegments) &&
           std::none_of(segment.begin(), segment.end(), IsRefusedCharacter);
}

std::filesystem::path Lexical(const std::wstring& path) {
    return std::filesystem::path(utils::toString(path)).lexically_normal();
}

}  // namespace

bool IsSafeDatasetId(const std::string& datasetId) {
    return IsSafeSegment(utils::toWstring(datasetId));
}

bool IsSafeRelativePath(const std::wstring& path) {
    size_t start = 0;
    while (true) {
        const size_t end = path.find(kSeparator, start);
        // For the last segment end is npos, and the large count makes substr take the rest. "a//b"
        // fails at its empty second segment.
        if (!IsSafeSegment(path.substr(start, end - start))) {
            return false;
        }
        if (end == std::wstring::npos) {
            return true;
        }
        start = end + 1;
    }
}

std::wstring DatasetCacheFolder(const std::string& datasetId) {
    return FilePath::Combine(utils::getLocalFileCachePath(), utils::toWstring(datasetId));
}

bool LiesInside(const std::wstring& path, const std::wstring& folder) {
    const auto inner = Lexical(path);
    const auto outer = Lexical(folder);
    const auto relative = inner.lexically_relative(outer);
    // Empty means no relative path exists, as between an absolute and a relative one. "/c/ds2/x"
    // against "/c/ds" gives "../ds2/x" and is refused, where a text prefix would match.
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

}  // namespace zel::transfer
