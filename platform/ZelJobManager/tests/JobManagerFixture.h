/*
 * Takes a test through the manager's whole life: the job type is registered and the shared Script
 * reset, the test starts the manager on its own folder, and the manager is stopped at the end.
 * Submitting follows the path of real work, from script to stored row to queue. The store file can
 * be edited directly, but only while the manager is stopped.
 */
#pragma once

// A job manager started on a store in a fresh folder, stopped again after each test.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Bedrock/Utils.h"
#include "TempFolder.h"
#include "TestJobs.h"
#include "ZelJobManager/Control.h"
#include "ZelJobManager/IJobManager.h"

namespace zel::jobtest {

class JobManagerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory has to be known before a start, since that is when stored jobs are rebuilt.
        RegisterTestJobType();
        Script::Get().Reset();
    }
    void TearDown() override {
        // The manager stops before the listener is cleared, so a job still running can report its
        // end. This also runs after tests that stopped the manager themselves.
        jobs::Stop(true);
        jobs::SetJobFinishedListener({});
    }

public:
    // These members must stay public: the case lambdas in JobStoreTest reach them through a
    // reference to the fixture, which C++ does not allow for protected members of a base class.
    jobs::StartOptions Options(bool paused = false, int workers = 2) const {
        jobs::StartOptions options;
        options.storeFolder = utils::toWstring(m_folder.Path().string());
        options.paused = paused;
        options.workers = workers;
        return options;
    }

    jobs::StartResult StartManager(bool paused = false, int workers = 2) {
        jobs::StartResult result = jobs::Start(Options(paused, workers));
        EXPECT_TRUE(result.ok) << utils::toString(result.error);
        return result;
    }

    std::string StoreFile() const { return (m_folder.Path() / "JobStore.db").string(); }

    // A job saved and handed to the manager, as a producer does.
    std::shared_ptr<TestJob> Submit(const std::string& name, Behaviour behaviour = {}) {
        // The behaviour must be in place before AddJob, because a worker may pick the job up at
        // once.
        Script::Get().Set(name, std::move(behaviour));
        auto job = std::make_shared<TestJob>(name);
        // Saving comes first: a job that ran and had its row removed would otherwise be written
        // back and run again at the next start.
        EXPECT_TRUE(job->save());
        EXPECT_TRUE(IJobManager::Get()->AddJob(job));
        return job;
    }

    static std::vector<std::string> StoredIds() {
        std::vector<std::string> ids;
        for (const jobs::StoredRecord& record : jobs::StoredRecords()) {
            ids.push_back(record.jobId);
        }
        return ids;
    }

    static JobState StateOf(const std::string& jobId) {
        const std::vector<jobs::JobSnapshot> snapshot = jobs::Snapshot();
        const auto found =
            std::find_if(snapshot.begin(), snapshot.end(),
                         [&](const jobs::JobSnapshot& job) { return job.jobId == jobId; });
        EXPECT_NE(found, snapshot.end()) << jobId;
        // An unknown id has already failed the test above; the fallback only avoids reading
        // through end().
        return found == snapshot.end() ? JobStateWaiting : found->state;
    }

    // Changes the closed store's file directly, as a damaged disk or another program would.
    void EditStore(const char* sql) const {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        // SQLite compiles just the first statement in `sql`, so pass one per call; anything after
        // it would be ignored.
        ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sql;
        EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sql;
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }

    // Polls `condition` until it holds, at most kWait.
    static bool WaitUntil(const std::function<bool()>& condition) {
        // The condition is checked before the deadline, so it is tried at least once, and the wait
        // can overrun by one 5 ms sleep.
        const auto deadline = std::chrono::steady_clock::now() + kWait;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    test::TempFolder m_folder{"zel-jobs"};
};

}  // namespace zel::jobtest
