/*
 * Checks the store through its file: what is refused at start, who may read the file, and whether
 * records survive a restart unchanged. The refusal tests share one pattern, which is to prepare a
 * file, remember its bytes, try to start, and then compare the error and the bytes. The file is
 * prepared or altered only while no manager has it open. Error texts are searched for the path and
 * the reason and not compared whole.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "Bedrock/Control.h"
#include "Bedrock/Utils.h"
#include "JobManagerFixture.h"

namespace zel::jobtest {
namespace {

using JobStoreTest = JobManagerFixture;

// A file that cannot be opened reads as empty.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so the bytes are written when this
// returns.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A database file made with SQLite directly from the statements given.
void MakeDatabase(const std::string& path, const std::vector<const char*>& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    for (const char* sql : statements) {
        sqlite3_stmt* statement = nullptr;
        // One string holds one statement, because SQLite compiles only the first it finds.
        ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sql;
        EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sql;
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
}

TEST_F(JobStoreTest, AStoreThatIsNotAJobStoreIsRefusedAndLeftUntouched) {
    struct Case {
        const char* name;
        // Leaves a file at the store's path that the start has to refuse.
        std::function<void(JobStoreTest&)> make;
        std::wstring reason;
    };
    const std::vector<Case> cases = {
        {"not a database",
         [](JobStoreTest& test) { WriteBytes(test.StoreFile(), std::string(8192, 'x')); },
         L"is not a readable database"},
        {"another program's database",
         [](JobStoreTest& test) {
             MakeDatabase(test.StoreFile(), {"CREATE TABLE notes (text TEXT)",
                                             "INSERT INTO notes VALUES ('keep me')"});
         },
         L"is a database of something else"},
        {"a newer schema",
         [](JobStoreTest& test) {
             MakeDatabase(test.StoreFile(),
                          {"CREATE TABLE jobs (jobId TEXT)", "PRAGMA user_version = 7"});
         },
         L"was written by a newer version (schema 7)"},
        {"missing columns",
         [](JobStoreTest& test) {
             // Version 1 is not refused as newer, so the missing columns are what stops this
             // start.
             MakeDatabase(test.StoreFile(),
                          {"CREATE TABLE jobs (jobId TEXT)", "PRAGMA user_version = 1"});
         },
         L"lacks the jobs table or its columns"},
        {"damaged pages",
         [](JobStoreTest& test) {
             // The damage needs a real store: 200 jobs with names of 1000 characters give far more
             // than the three 4096-byte blocks required below.
             test.StartManager(true);
             for (int index = 0; index < 200; ++index) {
                 ASSERT_TRUE(TestJob(std::string(1000, 'a' + index % 26)).save());
             }
             jobs::Stop(true);
             std::string bytes = ReadBytes(test.StoreFile());
             ASSERT_GT(bytes.size(), 3u * 4096u);
             // Overwrites bytes 4096 to 12287 and spares the first block, which holds SQLite's
             // header. The file therefore still opens as a job store and fails only at the
             // integrity check.
             std::fill(bytes.begin() + 4096, bytes.begin() + 3 * 4096, '\xff');
             WriteBytes(test.StoreFile(), bytes);
         },
         L"fails its integrity check"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        // Clears the previous case's file, since MakeDatabase would otherwise open it and add to
        // it.
        std::filesystem::remove(StoreFile());
        item.make(*this);
        const std::string before = ReadBytes(StoreFile());

        const jobs::StartResult result = jobs::Start(Options());
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find(utils::toWstring(StoreFile())), std::wstring::npos)
            << utils::toString(result.error);
        EXPECT_NE(result.error.find(item.reason), std::wstring::npos)
            << utils::toString(result.error);
        EXPECT_EQ(IJobManager::Get(), nullptr);
        EXPECT_TRUE(jobs::StorePath().empty());
        // A refused file must be the same to the last byte, so even an upgrade or repair attempt
        // would show.
        EXPECT_EQ(ReadBytes(StoreFile()), before);
    }
}

TEST_F(JobStoreTest, StoreFileIsTheOwnersAloneAndLivesInTheChosenFolder) {
    StartManager(true);
    ASSERT_TRUE(TestJob("private").save());
    EXPECT_EQ(jobs::StorePath(), utils::toWstring(StoreFile()));
    struct stat info {};
    ASSERT_EQ(::stat(StoreFile().c_str(), &info), 0);
    // Read and write for the owner, nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(JobStoreTest, DefaultStoreIsInTheLocalDbCacheFolder) {
    bedrock::SetLocalFolder(bedrock::LocalFolder::LocalDbCache,
                            utils::toWstring((m_folder.Path() / "localdb").string()));
    const jobs::StartResult result = jobs::Start({});
    // This comes before the assertion because a failing ASSERT leaves the test at once, and the
    // folder setting is shared by the whole process. The open store keeps the path it was started
    // with.
    bedrock::SetLocalFolder(bedrock::LocalFolder::LocalDbCache, L"");
    ASSERT_TRUE(result.ok) << utils::toString(result.error);
    EXPECT_EQ(jobs::StorePath(),
              utils::toWstring((m_folder.Path() / "localdb" / "JobStore.db").string()));
}

TEST_F(JobStoreTest, RecordsComeBackByteForByteWhateverTheyHold) {
    // These names would go wrong if text were pasted into SQL, taken for a placeholder, converted
    // to another encoding or cut to a fixed length.
    const std::vector<std::string> names = {
        "plain",
        "'; DROP TABLE jobs; --",
        "quote \" and backslash \\ and ?1 placeholder",
        "上传文件 \xF0\x9F\x93\x81",
        std::string(100000, 'z'),
    };
    StartManager(true);
    std::vector<std::string> expected;
    for (const std::string& name : names) {
        TestJob job(name);
        ASSERT_TRUE(job.save()) << name.substr(0, 40);
        expected.push_back(job.toJson());
    }
    // The restart makes the records come from the reopened file and not from anything kept in
    // memory.
    jobs::Stop(true);
    StartManager(true);
    const std::vector<jobs::StoredRecord> records = jobs::StoredRecords();
    ASSERT_EQ(records.size(), names.size());
    // Rows come back in creation order, so row `index` belongs to the name with the same index.
    for (size_t index = 0; index < names.size(); ++index) {
        EXPECT_EQ(records[index].record, expected[index]);
        EXPECT_EQ(records[index].typeGuid, kTestJobType);
        EXPECT_EQ(records[index].type, JobTypeGeneric);
    }
}

TEST_F(JobStoreTest, SavingAgainReplacesTheRecordAndRemovingTwiceIsHarmless) {
    StartManager(true);
    TestJob job("changing");
    ASSERT_TRUE(job.save());
    job.SetType(JobTypeFileUpload);
    ASSERT_TRUE(job.save());
    const std::vector<jobs::StoredRecord> records = jobs::StoredRecords();
    ASSERT_EQ(records.size(), 1u);
    // One row with the new type shows that the second save replaced the first by job id.
    EXPECT_EQ(records[0].type, JobTypeFileUpload);
    EXPECT_EQ(records[0].createTime, job.GetCreateTime());
    EXPECT_TRUE(job.remove());
    EXPECT_TRUE(job.remove());
    EXPECT_TRUE(jobs::StoredRecords().empty());
}

TEST_F(JobStoreTest, WithoutAnOpenStoreSaveAndRemoveFail) {
    // No manager was started here, so the store is closed and the calls must report failure.
    TestJob job("nowhere");
    EXPECT_FALSE(job.save());
    EXPECT_FALSE(job.remove());
    EXPECT_TRUE(jobs::StoredRecords().empty());
}

// Another process's manager holds the store: a start here fails with the store's path, runs
// nothing and changes nothing; once the owner is gone (its lock dies with it) the next start
// takes over.
TEST_F(JobStoreTest, AStoreAnotherProcessOwnsIsRefusedUntilItsOwnerIsGone) {
    StartManager(true);
    ASSERT_TRUE(TestJob("owned").save());
    jobs::Stop(true);
    const std::string before = ReadBytes(StoreFile());
    // What the other process's open store holds.
    const int owner = ::open((StoreFile() + ".lock").c_str(), O_RDWR | O_CLOEXEC);
    // The open has no O_CREAT, so it also shows that the lock file stays behind after Stop.
    ASSERT_GE(owner, 0);
    // flock belongs to the open file description and not to the process, so this second descriptor
    // conflicts with the store's own just as another process's would.
    ASSERT_EQ(::flock(owner, LOCK_EX | LOCK_NB), 0);

    const jobs::StartResult refused = jobs::Start(Options());
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find(utils::toWstring(StoreFile())), std::wstring::npos);
    EXPECT_NE(refused.error.find(L"is in use by another process"), std::wstring::npos)
        << utils::toString(refused.error);
    EXPECT_EQ(refused.restored, 0u);
    EXPECT_EQ(IJobManager::Get(), nullptr);
    EXPECT_EQ(ReadBytes(StoreFile()), before);
    EXPECT_TRUE(Script::Get().Runs().empty());

    ::close(owner);
    // Closing the last descriptor released the lock, and the saved job is still there to restore.
    EXPECT_EQ(StartManager(true).restored, 1u);
}

// A store path that is a symbolic link is refused before anything is opened through it; the
// link's target keeps its bytes and its mode.
TEST_F(JobStoreTest, AStorePathThatIsASymbolicLinkIsRefusedAndItsTargetLeftAlone) {
    // The lock file is opened as well as the database, so a link at either name must be refused.
    for (const char* name : {"JobStore.db", "JobStore.db.lock"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path target = m_folder.Path() / "elsewhere.txt";
        WriteBytes(target.string(), "someone's notes");
        // Set explicitly so that the umask does not matter; 0644 also differs from the store's
        // 0600, so a mode change made through the link would be seen.
        ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
        // create_symlink fails if the name is taken, while removing a missing file is no error.
        std::filesystem::remove(StoreFile());
        std::filesystem::remove(StoreFile() + ".lock");
        std::filesystem::create_symlink(target, m_folder.Path() / name);

        const jobs::StartResult result = jobs::Start(Options());
        EXPECT_FALSE(result.ok);
        // The message names the store's path even when the lock file is the link.
        EXPECT_NE(result.error.find(utils::toWstring(StoreFile())), std::wstring::npos);
        EXPECT_NE(result.error.find(L"symbolic link"), std::wstring::npos)
            << utils::toString(result.error);
        struct stat info {};
        ASSERT_EQ(::stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0644u);
        EXPECT_EQ(ReadBytes(target.string()), "someone's notes");
        // Removes the link itself, not its target.
        std::filesystem::remove(m_folder.Path() / name);
    }
}

}  // namespace
}  // namespace zel::jobtest
