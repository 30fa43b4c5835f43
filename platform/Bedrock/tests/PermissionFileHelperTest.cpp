/*
 * Exercises the permission token store against a temporary root, through its public calls and by
 * looking at the files it leaves. The fixture redirects the local root first, then takes the
 * shared store instance, and undoes the process-wide settings afterwards. The tests cover lookup
 * by session and dataset, file modes, damaged content, injected failures and switching the store
 * off. The last two write one record from many threads and then from several processes, and expect
 * a single whole token at the end.
 */
#include "Bedrock/PermissionFileHelper.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Bedrock/Guid.h"
#include "Bedrock/Testing.h"
#include "Bedrock/Utils.h"

namespace zel::utils {
namespace {

namespace fs = std::filesystem;

class PermissionFileHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = fs::temp_directory_path() / ("bedrock-tokens-" + uuid::newUUIDV4());
        fs::create_directories(m_root);
        // The root is redirected before the store is fetched, so that its records land in this
        // test's folder and not in the user's own.
        bedrock::SetLocalRoot(toWstring(m_root.string()));
        m_store = PermissionFileHelper::GetInstance();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the bodies can use
        // m_store without a null check.
        ASSERT_NE(nullptr, m_store);
    }
    void TearDown() override {
        // Both settings outlive the fixture, so they are put back here for whichever test runs
        // next in the process.
        bedrock::SetPermissionStoreAvailable(true);
        bedrock::ResetLocalFolders();
        std::error_code error;
        fs::remove_all(m_root, error);
    }

    fs::path folder() const { return fs::path(toString(PermissionFileHelper::FolderPath())); }

    // Lists whatever the store's folder holds. If the folder can't be opened, the error code
    // overload yields an empty list instead of throwing.
    std::vector<fs::path> records() const {
        std::vector<fs::path> found;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder(), error)) {
            found.push_back(entry.path());
        }
        return found;
    }

    fs::path m_root;
    PermissionFileHelper* m_store = nullptr;
};

mode_t modeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(0, ::stat(path.c_str(), &info));
    // The mask drops the file type bits and keeps the nine permission bits, so a result compares
    // directly with 0600 or 0700.
    return info.st_mode & 0777;
}

TEST_F(PermissionFileHelperTest, TokensAreKeptPerSessionAndDataset) {
    EXPECT_EQ(toWstring(m_root.string()) + L"/AppData/Tavlin/PermissionToken",
              PermissionFileHelper::FolderPath());
    EXPECT_EQ("", m_store->GetDatasetTokenFromFile("s1", "d1"));
    ASSERT_TRUE(m_store->WriteTokenToFile("s1", "d1", "token-a"));
    ASSERT_TRUE(m_store->WriteTokenToFile("s1", "d2", "token-b"));
    ASSERT_TRUE(m_store->WriteTokenToFile("s2", "d1", "token-c"));
    EXPECT_EQ("token-a", m_store->GetDatasetTokenFromFile("s1", "d1"));
    EXPECT_EQ("token-b", m_store->GetDatasetTokenFromFile("s1", "d2"));
    EXPECT_EQ("token-c", m_store->GetDatasetTokenFromFile("s2", "d1"));

    ASSERT_TRUE(m_store->WriteTokenToFile("s1", "d1", "token-a2"));
    EXPECT_EQ("token-a2", m_store->GetDatasetTokenFromFile("s1", "d1"));
    // Four writes have been made, but the second one for s1 and d1 replaced the first, which
    // leaves three records.
    EXPECT_EQ(3u, records().size());

    EXPECT_TRUE(m_store->ReleasePermission("s1", "d1"));
    EXPECT_EQ("", m_store->GetDatasetTokenFromFile("s1", "d1"));
    // Releasing a record that is already gone reports false, while the other dataset of the same
    // session keeps its token.
    EXPECT_FALSE(m_store->ReleasePermission("s1", "d1"));
    EXPECT_EQ("token-b", m_store->GetDatasetTokenFromFile("s1", "d2"));
}

TEST_F(PermissionFileHelperTest, RecordsAreOwnerOnlyAndInsideTheFolder) {
    // Dataset ids are free text and may look like paths. Neither a relative climb nor an absolute
    // path may steer the record out of the folder.
    ASSERT_TRUE(m_store->WriteTokenToFile("s1", "../../escape", "secret"));
    ASSERT_TRUE(m_store->WriteTokenToFile("s1", "/etc/passwd", "secret"));
    EXPECT_EQ(0700u, modeOf(folder()));
    const std::vector<fs::path> found = records();
    ASSERT_EQ(2u, found.size());
    for (const fs::path& record : found) {
        EXPECT_EQ(folder(), record.parent_path());
        EXPECT_EQ(0600u, modeOf(record));
        EXPECT_EQ(std::string::npos, record.filename().string().find("escape"));
    }
    EXPECT_FALSE(fs::exists(m_root / "escape"));
    // The awkward id must still find its own token, so keeping it out of the file name can't cost
    // the lookup.
    EXPECT_EQ("secret", m_store->GetDatasetTokenFromFile("s1", "../../escape"));
}

TEST_F(PermissionFileHelperTest, DamagedRecordReadsAsNone) {
    ASSERT_TRUE(m_store->WriteTokenToFile("s1", "d1", "token"));
    const std::vector<fs::path> found = records();
    ASSERT_EQ(1u, found.size());
    // Truncating and writing half a JSON object imitates a record that was cut off. Reading it
    // must give an empty token, the same answer as for no record.
    std::ofstream(found.front(), std::ios::trunc) << "{\"token\":";
    EXPECT_EQ("", m_store->GetDatasetTokenFromFile("s1", "d1"));
}

TEST_F(PermissionFileHelperTest, FailuresCanBeInjectedOnce) {
    bedrock::FailNextTokenWrite();
    EXPECT_FALSE(m_store->WriteTokenToFile("s1", "d1", "token"));
    // A failed write must leave no token behind, and the next write succeeds because the injected
    // failure is used up by one call.
    EXPECT_EQ("", m_store->GetDatasetTokenFromFile("s1", "d1"));
    EXPECT_TRUE(m_store->WriteTokenToFile("s1", "d1", "token"));

    bedrock::FailNextTokenRelease();
    EXPECT_FALSE(m_store->ReleasePermission("s1", "d1"));
    // The refused release leaves the token readable, so a caller can try again.
    EXPECT_EQ("token", m_store->GetDatasetTokenFromFile("s1", "d1"));
    EXPECT_TRUE(m_store->ReleasePermission("s1", "d1"));
}

TEST_F(PermissionFileHelperTest, StoreCanBeSwitchedOff) {
    bedrock::SetPermissionStoreAvailable(false);
    EXPECT_EQ(nullptr, PermissionFileHelper::GetInstance());
    bedrock::SetPermissionStoreAvailable(true);
    // Switching the store back on gives the same instance as before, so pointers held by callers
    // stay usable.
    EXPECT_EQ(m_store, PermissionFileHelper::GetInstance());
}

TEST_F(PermissionFileHelperTest, ConcurrentWritersLeaveOneWholeRecord) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < 20; ++i) {
                // Eight threads make 20 writes each, 160 in all, on the same key. Which thread
                // wins is left open.
                m_store->WriteTokenToFile("s1", "d1", "token-" + std::to_string(t));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const std::string token = m_store->GetDatasetTokenFromFile("s1", "d1");
    // Searching backwards from position 0 can match at the very start alone, so this is a prefix
    // test.
    EXPECT_EQ(0u, token.rfind("token-", 0));
    EXPECT_EQ(1u, records().size());
}

// The store's lock serves one process only; between processes the rename keeps the record whole.
TEST_F(PermissionFileHelperTest, WritersInSeveralProcessesLeaveOneWholeRecord) {
    constexpr int kProcesses = 4;
    constexpr int kWrites = 50;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = ::fork();
        ASSERT_NE(-1, child);
        // The child must not return from here: it would run the fixture's teardown and delete the
        // folder its siblings are writing to. It leaves through _exit and reports its result as
        // the exit code.
        if (child == 0) {
            bool allWritten = true;
            for (int i = 0; i < kWrites; ++i) {
                // The write stands left of the &&, so it still runs after an earlier one has
                // failed.
                allWritten = m_store->WriteTokenToFile("s1", "d1", "token-" + std::to_string(p)) &&
                             allWritten;
            }
            ::_exit(allWritten ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(child, ::waitpid(child, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string token = m_store->GetDatasetTokenFromFile("s1", "d1");
    // The prefix has 6 characters and the process number one digit, so a whole token is 7 long.
    // More than ten processes would break this count.
    ASSERT_EQ(7u, token.size());
    EXPECT_EQ(0u, token.rfind("token-", 0));
    EXPECT_EQ(1u, records().size());
}

}  // namespace
}  // namespace zel::utils
