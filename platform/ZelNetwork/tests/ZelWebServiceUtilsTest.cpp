/*
 * Exercises the helpers that write, read and copy raw bytes, using real files in a temporary
 * folder that each test gets afresh, and checks which application versions are accepted. Most
 * tests write through WriteDataToFileGeneric, read back through ReadFileContentGeneric and compare
 * the bytes. The refused reads start with a preset output string, to show that a failure leaves it
 * alone. Large sizes are there to reach the reading and copying paths that small files do not.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Bedrock/Utils.h"
#include "TempFolder.h"
#include "ZelNetwork/Control.h"
#include "ZelNetwork/ZelWebServiceUtils.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

class ZelWebServiceUtilsTest : public ::testing::Test {
protected:
    // The version set through ZelNetworkControl is static state that outlives a test. Without the
    // reset, a repeated run in the same process would find 2024.3 where the version test first
    // expects 1.0.0.0.
    void TearDown() override { ZelNetworkControl::ResetToDefaults(); }

    std::wstring PathIn(const std::string& relative) const {
        return utils::toWstring((folder.Path() / fs::u8path(relative)).u8string());
    }

    test::TempFolder folder;
};

TEST_F(ZelWebServiceUtilsTest, WritesCreatingFoldersAndReadsBack) {
    // A zero byte and bytes above 0x7F would expose code that stops at a terminator or converts
    // the data as text.
    const std::vector<unsigned char> bytes = {0x00, 0x1F, 0x8B, 0xFF, 'a'};
    // Neither folder exists yet, so the write has two levels to create, both with names outside
    // ASCII.
    std::wstring path = PathIn(u8"新建/子/data.bin");
    const std::wstring given = path;
    ASSERT_TRUE(ZelWebServiceUtils::WriteDataToFileGeneric(bytes, path));
    EXPECT_EQ(path, given);
    std::string content;
    ASSERT_TRUE(ZelWebServiceUtils::ReadFileContentGeneric(path, content));
    EXPECT_EQ(content, std::string(bytes.begin(), bytes.end()));
}

TEST_F(ZelWebServiceUtilsTest, OverwritesWholeAndLeavesNoTemporaryFile) {
    std::wstring path = PathIn("f.txt");
    // The long write comes first: if the second one did not replace the file whole, 'y' would be
    // followed by 999 leftover 'x' bytes.
    ASSERT_TRUE(
        ZelWebServiceUtils::WriteDataToFileGeneric(std::vector<unsigned char>(1000, 'x'), path));
    ASSERT_TRUE(ZelWebServiceUtils::WriteDataToFileGeneric({'y'}, path));
    std::string content;
    ASSERT_TRUE(ZelWebServiceUtils::ReadFileContentGeneric(path, content));
    EXPECT_EQ(content, "y");
    std::size_t entries = 0;
    // Counting the entries catches a leftover under whatever name it may have; only f.txt may
    // remain.
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

TEST_F(ZelWebServiceUtilsTest, EmptyDataMakesAnEmptyFile) {
    std::wstring path = PathIn("empty.bin");
    ASSERT_TRUE(ZelWebServiceUtils::WriteDataToFileGeneric({}, path));
    // The preset text shows that reading an empty file clears the string instead of leaving it or
    // appending to it.
    std::string content = "stale";
    ASSERT_TRUE(ZelWebServiceUtils::ReadFileContentGeneric(path, content));
    EXPECT_TRUE(content.empty());
}

// Small contents and large ones (those prepared as huge pages) alike are copied byte for byte.
TEST_F(ZelWebServiceUtilsTest, CopyContentGivesTheSameBytes) {
    for (const std::size_t size :
         {std::size_t(0), std::size_t(1), std::size_t(4096), (std::size_t(9) << 20) + 7}) {
        std::string content(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            // The low byte of i * 131 repeats every 256 bytes, so all 4096-byte pages would look
            // alike; mixing in i >> 12 makes neighbouring pages differ.
            content[i] = static_cast<char>((i * 131) ^ (i >> 12));
        }
        const std::string copy = ZelWebServiceUtils::CopyContentGeneric(content);
        EXPECT_TRUE(copy == content) << "size " << size;
    }
}

TEST_F(ZelWebServiceUtilsTest, UnwritableAndUnreadablePathsFail) {
    std::wstring empty;
    EXPECT_FALSE(ZelWebServiceUtils::WriteDataToFileGeneric({'a'}, empty));
    // A folder stands where the file should go.
    std::wstring folderPath = PathIn("sub");
    fs::create_directories(fs::u8path(utils::toString(folderPath)));
    EXPECT_FALSE(ZelWebServiceUtils::WriteDataToFileGeneric({'a'}, folderPath));

    std::string content = "untouched";
    EXPECT_FALSE(ZelWebServiceUtils::ReadFileContentGeneric(PathIn("missing.txt"), content));
    EXPECT_FALSE(ZelWebServiceUtils::ReadFileContentGeneric(folderPath, content));
    EXPECT_FALSE(ZelWebServiceUtils::ReadFileContentGeneric(L"", content));
    EXPECT_EQ(content, "untouched");
}

// Bytes that differ from place to place, so a stretch read into the wrong place shows.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The product alone repeats every 256 bytes; i >> 11 changes the pattern from one
        // 2048-byte block to the next. Byte 0 is 0, while byte 2048 is 1.
        bytes[i] = static_cast<char>((i * 131) ^ (i >> 11));
    }
    return bytes;
}

TEST_F(ZelWebServiceUtilsTest, ReadsALargeFileWholeThroughALink) {
    const std::string bytes = Pattern(9 * 1024 * 1024 + 7);
    std::wstring path = PathIn("large.bin");
    ASSERT_TRUE(ZelWebServiceUtils::WriteDataToFileGeneric(
        std::vector<unsigned char>(bytes.begin(), bytes.end()), path));
    const auto link = folder.Path() / "link.bin";
    fs::create_symlink(folder.Path() / "large.bin", link);

    // The link must be followed to its target: a size taken from the link itself would be the
    // length of the target's path, not 9437191 bytes.
    for (const auto& source : {path, utils::toWstring(link.u8string())}) {
        std::string content;
        ASSERT_TRUE(ZelWebServiceUtils::ReadFileContentGeneric(source, content));
        EXPECT_TRUE(content == bytes) << content.size();
    }
}

// Files this large are read in stretches side by side; a length that does not split evenly
// leaves the last stretch longer than the others.
TEST_F(ZelWebServiceUtilsTest, ReadsAFileReadInStretchesWholeAndInOrder) {
    // 67108867 bytes: split into four, for example, stretches of 16777216 bytes leave 3 bytes over
    // for the last.
    const std::string bytes = Pattern((std::size_t(64) << 20) + 3);
    const auto path = folder.Path() / "stretches.bin";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the read below opens the file.
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::string content;
    ASSERT_TRUE(
        ZelWebServiceUtils::ReadFileContentGeneric(utils::toWstring(path.u8string()), content));
    ASSERT_EQ(content.size(), bytes.size());
    // Compared as a bool so that a mismatch does not print two texts of 64 MiB; the size check
    // above has already reported a wrong length.
    EXPECT_TRUE(content == bytes);
}

// A pipe has no end to read up to: refused at once instead of waiting for a writer.
TEST_F(ZelWebServiceUtilsTest, APipeIsRefusedWithoutWaiting) {
    const auto pipe = folder.Path() / "pipe";
    // Nothing ever opens the writing end, so an ordinary blocking open for reading would hang the
    // test here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string content = "untouched";
    EXPECT_FALSE(
        ZelWebServiceUtils::ReadFileContentGeneric(utils::toWstring(pipe.u8string()), content));
    EXPECT_EQ(content, "untouched");
}

TEST_F(ZelWebServiceUtilsTest, AppVersionNeedsTwoParts) {
    EXPECT_EQ(ZelWebServiceUtils::GetAppVersion(), L"1.0.0.0");
    EXPECT_TRUE(ZelNetworkControl::SetAppVersion(L"2024.3"));
    EXPECT_EQ(ZelWebServiceUtils::GetAppVersion(), L"2024.3");
    // In turn: no text, a single part, an empty last part, an empty first part and an empty middle
    // part. The check after the loop shows that a refused version leaves the accepted one in
    // force.
    for (const wchar_t* bad : {L"", L"7", L"7.", L".7", L"7..1"}) {
        EXPECT_FALSE(ZelNetworkControl::SetAppVersion(bad)) << utils::toString(bad);
    }
    EXPECT_EQ(ZelWebServiceUtils::GetAppVersion(), L"2024.3");
}

}  // namespace
}  // namespace zel
