/*
 * Checks how FilePath joins paths and splits them into parts, and how the utils helpers bring
 * separators into one form. Apart from the check of the separator itself, the tests walk tables of
 * inputs and expected results, so a new edge case is one more row.
 */
#include "Bedrock/FilePath.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "Bedrock/Utils.h"

namespace zel {
namespace {

TEST(FilePathTest, CombineJoinsWithExactlyOneSeparator) {
    // Separators on both sides of the joint shrink to one, as in "/cache//" with "//d1/x.txt". An
    // empty side adds no separator, so the other side comes back unchanged.
    const std::vector<std::tuple<std::wstring, std::wstring, std::wstring>> cases = {
        {L"/cache", L"d1", L"/cache/d1"},
        {L"/cache/", L"d1", L"/cache/d1"},
        {L"/cache", L"/d1", L"/cache/d1"},
        {L"/cache//", L"//d1/x.txt", L"/cache/d1/x.txt"},
        {L"", L"d1", L"d1"},
        {L"/cache", L"", L"/cache"},
        {L"/", L"d1", L"/d1"},
        {L"/\u7F13\u5B58", L"\u6587\u4EF6.rvt", L"/\u7F13\u5B58/\u6587\u4EF6.rvt"},
    };
    for (const auto& [first, second, joined] : cases) {
        EXPECT_EQ(joined, FilePath::Combine(first, second)) << utils::toString(first);
    }
}

struct PartsCase {
    std::wstring path;
    std::wstring fileName;
    std::wstring extension;
    std::wstring directory;
    std::wstring stem;
};

TEST(FilePathTest, SplitsPathIntoParts) {
    // The extension starts at the last dot of the file name and needs text on both sides of it:
    // "archive.tar.gz" gives ".gz", while ".profile" and "name." give none and are their own stem.
    // A dot in a folder name, as in "/v1.2/file", does not count.
    const std::vector<PartsCase> cases = {
        {L"/a/b/model.rvt", L"model.rvt", L".rvt", L"/a/b", L"model"},
        {L"/a/archive.tar.gz", L"archive.tar.gz", L".gz", L"/a", L"archive.tar"},
        {L"model", L"model", L"", L"", L"model"},
        {L"/a/.profile", L".profile", L"", L"/a", L".profile"},
        {L"/a/name.", L"name.", L"", L"/a", L"name."},
        {L"/root.txt", L"root.txt", L".txt", L"/", L"root"},
        {L"/a/b/", L"", L"", L"/a/b", L""},
        {L"/v1.2/file", L"file", L"", L"/v1.2", L"file"},
        {L"/\u6587/\u56FE\u7EB8.dwg", L"\u56FE\u7EB8.dwg", L".dwg", L"/\u6587", L"\u56FE\u7EB8"},
    };
    for (const PartsCase& c : cases) {
        SCOPED_TRACE(utils::toString(c.path));
        const FilePath path(c.path);
        // The object, the static functions and the utils helper must agree on every row.
        EXPECT_EQ(c.path, path.GetPath());
        EXPECT_EQ(c.fileName, path.GetFileName());
        EXPECT_EQ(c.fileName, FilePath::GetFileName(c.path));
        EXPECT_EQ(c.fileName, utils::getFileName(c.path));
        EXPECT_EQ(c.extension, path.GetExtension());
        EXPECT_EQ(c.extension, FilePath::GetExtension(c.path));
        EXPECT_EQ(c.directory, path.GetDirectoryName());
        EXPECT_EQ(c.directory, FilePath::GetDirectoryName(c.path));
        EXPECT_EQ(c.stem, path.GetFileNameWithoutExtension());
        EXPECT_EQ(c.stem, FilePath::GetFileNameWithoutExtension(c.path));
    }
}

TEST(FilePathTest, NormalisesSeparators) {
    // A trailing slash is dropped, except that a lone "/" stays, since without it the root would
    // turn into an empty path.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a\\b\\c.txt", "a/b/c.txt"},
        {"a//b///c", "a/b/c"},
        {"/cache/d1/", "/cache/d1"},
        {"C:\\data\\\\x\\", "C:/data/x"},
        {"/", "/"},
        {"", ""},
        {"\xE6\x96\x87\\\xE4\xBB\xB6", "\xE6\x96\x87/\xE4\xBB\xB6"},
    };
    for (const auto& [input, expected] : cases) {
        // The helper changes its argument in place, so it gets a copy of the table's text.
        std::string path = input;
        utils::NormailizeFilePath(path);
        EXPECT_EQ(expected, path) << input;
    }
}

TEST(FilePathTest, SeparatorIsSlash) {
    EXPECT_EQ(L"/", utils::SeparatorChar());
}

}  // namespace
}  // namespace zel
