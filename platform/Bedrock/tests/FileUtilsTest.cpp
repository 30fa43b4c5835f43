/*
 * Checks the file helpers of utils against a real folder tree: existence tests, creating, moving,
 * copying, removing and listing, and the local folders the library works in. The fixture gives
 * each test a fresh folder and makes it the library's local root, so paths from the getters land
 * inside it. Tests prepare and inspect files with std::filesystem and streams and leave only the
 * step under test to utils, so a fault in a helper cannot hide itself.
 */
#include "Bedrock/FileUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Bedrock/FilePath.h"
#include "Bedrock/Guid.h"
#include "Bedrock/Testing.h"
#include "Bedrock/Utils.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// The helpers take wide strings while std::filesystem yields narrow ones here, so paths pass
// through this conversion on their way in and when compared.
std::wstring wide(const fs::path& path) {
    return utils::toWstring(path.string());
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

mode_t modeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(0, ::stat(path.c_str(), &info));
    // Keeps only the nine permission bits, so the file type bits do not disturb comparisons with
    // values such as 0700.
    return info.st_mode & 0777;
}

// Owns the test's folder from SetUp to TearDown. The folder settings made through the bedrock
// functions outlive the fixture object, so TearDown has to put them back or the next test would
// start with them.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A new UUID in the name keeps test processes that run at the same time out of each
        // other's folders.
        m_root = fs::temp_directory_path() / ("bedrock-files-" + uuid::newUUIDV4());
        fs::create_directories(m_root);
        bedrock::SetLocalRoot(wide(m_root));
    }
    void TearDown() override {
        bedrock::ResetLocalFolders();
        bedrock::SetCreateAppDataVendorFolder(true);
        // With an error_code the removal does not throw, so a failed cleanup does not turn into a
        // test failure.
        std::error_code error;
        fs::remove_all(m_root, error);
    }

    fs::path m_root;
};

TEST_F(FileUtilsTest, ExistenceTestsTellFilesFromFolders) {
    writeFile(m_root / "f.txt", "x");
    fs::create_directory(m_root / "dir");
    // The columns after the path are: exists at all, is a file, is a folder.
    const std::vector<std::tuple<fs::path, bool, bool, bool>> cases = {
        {m_root / "f.txt", true, true, false},
        {m_root / "dir", true, false, true},
        {m_root / "missing", false, false, false},
    };
    for (const auto& [path, exists, isFile, isFolder] : cases) {
        SCOPED_TRACE(path.string());
        EXPECT_EQ(exists, utils::fileExists(wide(path)));
        EXPECT_EQ(isFile, utils::hasFile(wide(path)));
        EXPECT_EQ(isFolder, utils::hasDirectory(wide(path)));
    }
    EXPECT_FALSE(utils::fileExists(L""));
}

TEST_F(FileUtilsTest, CreateDirectoryMakesOneLevelOnly) {
    // The parent "a" is missing, so the call fails and must not leave "a" behind. An existing
    // folder counts as success, but a file of that name does not.
    EXPECT_FALSE(utils::createDirectory(wide(m_root / "a" / "b")));
    EXPECT_FALSE(fs::exists(m_root / "a"));
    EXPECT_TRUE(utils::createDirectory(wide(m_root / "a")));
    EXPECT_TRUE(utils::createDirectory(wide(m_root / "a")));
    writeFile(m_root / "file", "x");
    EXPECT_FALSE(utils::createDirectory(wide(m_root / "file")));
}

TEST_F(FileUtilsTest, RacingCreatorsOfOneFolderAllSucceed) {
    const std::wstring folder = wide(m_root / "project");
    // One int for each thread, not a bool: std::vector<bool> packs its elements into shared bytes,
    // so threads writing neighbouring results would race.
    std::vector<int> results(8, 0);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < results.size(); ++i) {
        // One thread makes the folder and the others may find it already there, which must still
        // be reported as success.
        threads.emplace_back([&, i] { results[i] = utils::createDirectory(folder) ? 1 : 0; });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(std::vector<int>(8, 1), results);
}

TEST_F(FileUtilsTest, CreateDirectoryRecursivelyMakesEveryLevel) {
    // The first level has a name outside ASCII, so the conversion between wide text and UTF-8 is
    // covered too.
    const fs::path deep = m_root / "\xE6\x95\xB0\xE6\x8D\xAE" / "b" / "c";
    EXPECT_TRUE(utils::createDirectoryRecursively(wide(deep)));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(utils::createDirectoryRecursively(wide(deep)));
}

TEST_F(FileUtilsTest, MoveCreatesParentsAndReplacesDestination) {
    writeFile(m_root / "src.bin", "new");
    // Neither "d1" nor "d1/b" exists yet; the move has to make both.
    const fs::path destination = m_root / "d1" / "b" / "c.txt";
    EXPECT_TRUE(utils::moveFile(wide(m_root / "src.bin"), wide(destination)));
    EXPECT_EQ("new", readAll(destination));
    EXPECT_FALSE(fs::exists(m_root / "src.bin"));

    writeFile(m_root / "second.bin", "newer");
    EXPECT_TRUE(utils::moveFile(wide(m_root / "second.bin"), wide(destination)));
    EXPECT_EQ("newer", readAll(destination));
}

TEST_F(FileUtilsTest, MoveOfMissingSourceFailsAndTouchesNothing) {
    writeFile(m_root / "keep.txt", "keep");
    // The existing destination must survive: a move that cleared the target before looking at the
    // source would lose "keep".
    EXPECT_FALSE(utils::moveFile(wide(m_root / "missing"), wide(m_root / "keep.txt")));
    EXPECT_EQ("keep", readAll(m_root / "keep.txt"));
    EXPECT_FALSE(utils::moveFile(L"", wide(m_root / "x")));
}

TEST_F(FileUtilsTest, MoveAcrossFileSystemsCopiesAndRemoves) {
    // A rename cannot cross file systems, so the move has to copy and then delete the source. That
    // needs a second file system, and /dev/shm usually is one on Linux; where it cannot be used
    // the test is skipped.
    const fs::path other = fs::path("/dev/shm") / ("bedrock-move-" + uuid::newUUIDV4());
    std::error_code error;
    if (!fs::create_directory(other, error)) {
        GTEST_SKIP() << "no second file system at /dev/shm";
    }
    struct stat here {};
    struct stat there {};
    ::stat(m_root.c_str(), &here);
    ::stat(other.c_str(), &there);
    // Equal device numbers mean a plain rename would do, and the copying path would not be tested.
    if (here.st_dev == there.st_dev) {
        fs::remove_all(other, error);
        GTEST_SKIP() << "/dev/shm is on the same file system";
    }
    // 3 * 1048576 + 17 = 3145745 bytes: the odd 17 at the end show up a copy loop that handles
    // only full blocks.
    const std::string content(3 * 1024 * 1024 + 17, 'z');
    writeFile(other / "download.tmp", content);
    const fs::path destination = m_root / "cache" / "model.rvt";
    writeFile(m_root / "placeholder", "");
    EXPECT_TRUE(utils::moveFile(wide(other / "download.tmp"), wide(destination)));
    EXPECT_EQ(content, readAll(destination));
    EXPECT_FALSE(fs::exists(other / "download.tmp"));
    // No staging file is left beside the destination.
    EXPECT_EQ(std::vector<std::wstring>{wide(destination)},
              utils::getSubFiles(wide(m_root / "cache")));
    fs::remove_all(other, error);
}

TEST_F(FileUtilsTest, CopyReplacesDestinationAndKeepsSource) {
    writeFile(m_root / "a.txt", "first");
    writeFile(m_root / "b.txt", "old");
    EXPECT_TRUE(utils::copyFile(wide(m_root / "a.txt"), wide(m_root / "b.txt")));
    EXPECT_EQ("first", readAll(m_root / "b.txt"));
    EXPECT_EQ("first", readAll(m_root / "a.txt"));
    EXPECT_FALSE(utils::copyFile(wide(m_root / "missing"), wide(m_root / "c.txt")));
    // A failed copy must not leave an empty destination behind.
    EXPECT_FALSE(fs::exists(m_root / "c.txt"));
}

TEST_F(FileUtilsTest, RemovalsAndListing) {
    const fs::path job = m_root / "job";
    fs::create_directory(job);
    writeFile(job / "b.rvt", "b");
    writeFile(job / "a.rvt", "a");
    fs::create_directory(job / "sub");
    // The list comes in name order although "b.rvt" was written first, and it leaves out the
    // subfolder.
    EXPECT_EQ((std::vector<std::wstring>{wide(job / "a.rvt"), wide(job / "b.rvt")}),
              utils::getSubFiles(wide(job)));
    EXPECT_FALSE(utils::removeEmptyDirectory(wide(job)));
    // Even an empty folder is refused by removeFile, although std::filesystem::remove would delete
    // it.
    EXPECT_FALSE(utils::removeFile(wide(job / "sub")));
    EXPECT_TRUE(utils::removeFile(wide(job / "a.rvt")));
    EXPECT_TRUE(utils::removeFile(wide(job / "b.rvt")));
    EXPECT_FALSE(utils::removeFile(wide(job / "b.rvt")));
    EXPECT_TRUE(utils::removeEmptyDirectory(wide(job / "sub")));
    EXPECT_TRUE(utils::getSubFiles(wide(job)).empty());
    EXPECT_TRUE(utils::removeEmptyDirectory(wide(job)));
    EXPECT_FALSE(fs::exists(job));
    // Listing a folder that no longer exists gives an empty list, the same as an empty folder.
    EXPECT_TRUE(utils::getSubFiles(wide(job)).empty());
}

TEST_F(FileUtilsTest, GenerateNewFileMakesPrivateEmptyFileInTemp) {
    std::wstring path;
    // An empty path asks for a new file in the temp folder, and the chosen name comes back through
    // the argument.
    ASSERT_TRUE(utils::GenerateNewFile(path));
    const fs::path file = utils::toString(path);
    EXPECT_EQ(utils::getTempPath(), FilePath::GetDirectoryName(path));
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(0u, fs::file_size(file));
    EXPECT_EQ(0600u, modeOf(file));

    std::wstring other;
    ASSERT_TRUE(utils::GenerateNewFile(other));
    EXPECT_NE(path, other);

    // A path that is already filled in is kept, not replaced by a generated one.
    std::wstring given = wide(m_root / "given.bin");
    EXPECT_TRUE(utils::GenerateNewFile(given));
    EXPECT_EQ(wide(m_root / "given.bin"), given);
}

TEST_F(FileUtilsTest, HiddenFolderIsOwnerOnly) {
    const fs::path folder = m_root / "PermissionToken";
    fs::create_directory(folder);
    EXPECT_TRUE(utils::setHiddenAttribute(wide(folder)));
    // Hiding a folder takes all access from group and others, whatever mode the umask gave it at
    // creation.
    EXPECT_EQ(0700u, modeOf(folder));
    EXPECT_FALSE(utils::setHiddenAttribute(wide(m_root / "missing")));
}

TEST_F(FileUtilsTest, LocalFoldersLiveUnderTheRootAndExist) {
    const std::vector<std::pair<std::wstring, std::string>> cases = {
        {utils::getTempPath(), "Temp"},
        {utils::getLocalFileCachePath(), "FileCache"},
        {utils::getLocalDbCachePath(), "LocalDb"},
        {utils::getTemplatesPath(), "Templates"},
        {utils::getLocalAppDataPath(), "AppData"},
    };
    for (const auto& [path, name] : cases) {
        EXPECT_EQ(wide(m_root / name), path);
        // The test creates none of these folders, so asking for a path must also make the folder.
        EXPECT_TRUE(fs::is_directory(utils::toString(path)));
    }
    EXPECT_TRUE(fs::is_directory(m_root / "AppData" / "Tavlin"));
}

TEST_F(FileUtilsTest, VendorFolderCanBeLeftOut) {
    // The switch has to be off before the first request for the path, because that request is what
    // would make the child folder.
    bedrock::SetCreateAppDataVendorFolder(false);
    const std::wstring appData = utils::getLocalAppDataPath();
    EXPECT_TRUE(fs::is_directory(utils::toString(appData)));
    EXPECT_FALSE(fs::exists(m_root / "AppData" / "Tavlin"));
    // The library's own one-level creation then fails for the token folder.
    EXPECT_FALSE(utils::createDirectory(appData + L"/Tavlin/PermissionToken"));
}

TEST_F(FileUtilsTest, SingleFolderOverrideWinsOverRoot) {
    const fs::path templates = m_root / "elsewhere" / "tpl";
    // The path is set with a trailing slash, which the getter must not hand back. Its parent
    // "elsewhere" is missing and has to be made too.
    bedrock::SetLocalFolder(bedrock::LocalFolder::Templates, wide(templates) + L"/");
    EXPECT_EQ(wide(templates), utils::getTemplatesPath());
    EXPECT_TRUE(fs::is_directory(templates));
    EXPECT_EQ(wide(m_root / "FileCache"), utils::getLocalFileCachePath());
    // An empty path removes the override, and the folder under the root applies again.
    bedrock::SetLocalFolder(bedrock::LocalFolder::Templates, L"");
    EXPECT_EQ(wide(m_root / "Templates"), utils::getTemplatesPath());
}

TEST_F(FileUtilsTest, AHostSetTempFolderIsMadeOwnerOnly) {
    const fs::path underRoot = m_root / "Temp";
    const fs::path single = m_root / "elsewhere" / "tmp";
    const fs::path existing = m_root / "shared";
    fs::create_directory(existing);
    fs::permissions(existing, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    // Folders the library makes get 0700, while one that already exists keeps its mode, here 0750.
    // The row without a path must come first, since an override set by a later row stays in force
    // for the rest of the loop.
    const struct {
        fs::path set;  // empty: the root's folder
        fs::path folder;
        mode_t mode;
    } cases[] = {
        {{}, underRoot, 0700},
        {single, single, 0700},
        {existing, existing, 0750},
    };
    for (const auto& c : cases) {
        if (!c.set.empty()) {
            bedrock::SetLocalFolder(bedrock::LocalFolder::Temp, wide(c.set));
        }
        EXPECT_EQ(wide(c.folder), utils::getTempPath());
        EXPECT_EQ(c.mode, modeOf(c.folder)) << c.folder;
    }
}

TEST_F(FileUtilsTest, DefaultTempFolderIsPrivate) {
    // Drops the root set by the fixture, so the library picks its own default temp folder.
    bedrock::ResetLocalFolders();
    const std::wstring temp = utils::getTempPath();
    EXPECT_TRUE(fs::is_directory(utils::toString(temp)));
    EXPECT_EQ(0700u, modeOf(utils::toString(temp)));
}

}  // namespace
}  // namespace zel
