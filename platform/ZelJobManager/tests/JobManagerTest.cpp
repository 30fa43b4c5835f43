/*
 * Drives the job manager from start to stop and checks which jobs run, in what order, and what
 * stays in the store. Two tools make the timing predictable: a paused start queues jobs without
 * running them, and a Gate holds a job in the middle of its run until the test opens it. Tests
 * that restart the manager reuse the same folder, so the second start sees the rows the first one
 * left. Results are read after WaitUntilIdle or Stop, when no job is changing them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

#include "Bedrock/Utils.h"
#include "JobManagerFixture.h"

namespace zel::jobtest {
namespace {

using JobManagerTest = JobManagerFixture;

// What the finished listener was told about one job, with the error reduced to its message.
struct FinishedJob {
    std::string jobId;
    JobState state = JobStateWaiting;
    std::wstring message;
};

// Collects the listener's calls in the order they arrive. The listener captures `this`, so the
// manager must be idle, or the listener replaced, before the object goes out of scope. The mutex
// lets the test read while another thread reports.
class FinishedJobs {
public:
    FinishedJobs() {
        jobs::SetJobFinishedListener(
            [this](const std::string& id, JobState state, const ErrorCode& error) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_jobs.push_back({id, state, error.GetErrorMessage()});
            });
    }
    std::vector<FinishedJob> Jobs() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_jobs;
    }

private:
    std::mutex m_mutex;
    std::vector<FinishedJob> m_jobs;
};

TEST_F(JobManagerTest, GetIsNullUntilStartedAndAfterStop) {
    EXPECT_EQ(IJobManager::Get(), nullptr);
    StartManager();
    EXPECT_NE(IJobManager::Get(), nullptr);
    jobs::Stop(true);
    EXPECT_EQ(IJobManager::Get(), nullptr);
}

TEST_F(JobManagerTest, AddJobRefusesNullDuplicatesAndAStoppedManager) {
    // Paused, so the job is still queued when it is added a second time.
    StartManager(true);
    IJobManager* manager = IJobManager::Get();
    auto job = std::make_shared<TestJob>("once");
    EXPECT_FALSE(manager->AddJob(nullptr));
    EXPECT_TRUE(manager->AddJob(job));
    EXPECT_FALSE(manager->AddJob(job));
    jobs::Stop(true);
    // The pointer handed out before stays usable; it only refuses work.
    EXPECT_FALSE(manager->AddJob(std::make_shared<TestJob>("late")));
}

TEST_F(JobManagerTest, OutcomeDecidesStateErrorAndTheRecordGoesEitherWay) {
    struct Case {
        Outcome outcome;
        JobState state;
        std::wstring message;
    };
    // A job that throws must look just like one that reports failure, with the same state and
    // message.
    const Case cases[] = {
        {Outcome::Succeed, JobStateFinished, L""},
        {Outcome::Fail, JobStateFailed, L"job failed"},
        {Outcome::Throw, JobStateFailed, L"job failed"},
    };
    StartManager();
    FinishedJobs finished;
    for (const Case& item : cases) {
        const std::string name = "outcome-" + std::to_string(static_cast<int>(item.outcome));
        const auto job = Submit(name, {item.outcome, "", nullptr});
        // Idle means the run is over, so the status, the row and the listener's entry can be
        // compared without a race.
        ASSERT_TRUE(jobs::WaitUntilIdle(kWait));
        EXPECT_EQ(job->GetStatus(), item.state) << name;
        EXPECT_EQ(StateOf(job->JobId()), item.state) << name;
        EXPECT_TRUE(StoredIds().empty()) << name;
        // `finished` lives through the whole loop and grows by case, so the last entry belongs to
        // the current one.
        const std::vector<FinishedJob> seen = finished.Jobs();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().jobId, job->JobId());
        EXPECT_EQ(seen.back().state, item.state);
        EXPECT_EQ(seen.back().message, item.message);
    }
}

TEST_F(JobManagerTest, JobsRunOnWorkerThreads) {
    StartManager();
    Submit("elsewhere");
    ASSERT_TRUE(jobs::WaitUntilIdle(kWait));
    const std::vector<RunRecord> runs = Script::Get().Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NE(runs[0].thread, std::this_thread::get_id());
}

TEST_F(JobManagerTest, WaitingJobsStartInCreationOrderNotArrivalOrder) {
    // Pausing lets all three jobs queue before a worker can choose, and a single worker makes the
    // run order equal the start order.
    StartManager(true, 1);
    auto first = std::make_shared<TestJob>("first");
    auto second = std::make_shared<TestJob>("second");
    auto third = std::make_shared<TestJob>("third");
    ASSERT_LT(first->GetCreateTime(), second->GetCreateTime());
    ASSERT_LT(second->GetCreateTime(), third->GetCreateTime());
    // Added as third, first, second; running in that order would show that arrival had decided.
    for (const auto& job : {third, first, second}) {
        ASSERT_TRUE(IJobManager::Get()->AddJob(job));
    }
    jobs::Resume();
    ASSERT_TRUE(jobs::WaitUntilIdle(kWait));
    EXPECT_EQ(Script::Get().RunNames(), (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(JobManagerTest, AJobThatMayNotRunWaitsWhileOthersPassIt) {
    // With three workers one stays free throughout, so `twin` waits because of the module it
    // shares with `blocker` and not for lack of a thread.
    StartManager(false, 3);
    auto gate = std::make_shared<Gate>();
    const auto blocker = Submit("blocker", {Outcome::Succeed, "same-module", gate});
    ASSERT_TRUE(gate->WaitEntered());
    const auto twin = Submit("twin", {Outcome::Succeed, "same-module", nullptr});
    const auto other = Submit("other");
    // Once `other` has finished, the queue has demonstrably moved past `twin`, which was added
    // earlier.
    ASSERT_TRUE(WaitUntil([&] { return other->GetStatus() == JobStateFinished; }));
    EXPECT_EQ(twin->GetStatus(), JobStateWaiting);
    EXPECT_EQ(blocker->GetStatus(), JobStateRunning);
    gate->Open();
    ASSERT_TRUE(jobs::WaitUntilIdle(kWait));
    EXPECT_EQ(Script::Get().RunNames(), (std::vector<std::string>{"blocker", "other", "twin"}));
}

TEST_F(JobManagerTest, PausedManagerKeepsJobsQueuedAndStoredUntilResumed) {
    StartManager(true);
    const auto job = Submit("paused");
    // A paused manager with a queued job does not count as idle, so the wait has to run out.
    EXPECT_FALSE(jobs::WaitUntilIdle(std::chrono::milliseconds(300)));
    EXPECT_EQ(StoredIds(), (std::vector<std::string>{job->JobId()}));
    EXPECT_EQ(job->GetStatus(), JobStateWaiting);
    jobs::Resume();
    ASSERT_TRUE(jobs::WaitUntilIdle(kWait));
    EXPECT_EQ(job->GetStatus(), JobStateFinished);
}

TEST_F(JobManagerTest, RestartRebuildsStoredJobsThroughTheirFactoryAndRunsThem) {
    StartManager(true);
    const auto first = Submit("survivor-1");
    const auto second = Submit("survivor-2");
    jobs::Stop(true);

    // One worker: the rebuilt jobs run, and finish, in the order they were created.
    const jobs::StartResult restart = StartManager(false, 1);
    EXPECT_EQ(restart.restored, 2u);
    EXPECT_TRUE(restart.notRestored.empty());
    ASSERT_TRUE(jobs::WaitUntilIdle(kWait));
    EXPECT_EQ(Script::Get().RunNames(), (std::vector<std::string>{"survivor-1", "survivor-2"}));
    EXPECT_TRUE(StoredIds().empty());
    // The rebuilt jobs are new objects, but carry the saved identity and type.
    const std::vector<jobs::JobSnapshot> snapshot = jobs::Snapshot();
    // Finished jobs remain in the snapshot although their rows have left the store.
    ASSERT_EQ(snapshot.size(), 2u);
    EXPECT_EQ(snapshot[0].jobId, first->JobId());
    EXPECT_EQ(snapshot[1].jobId, second->JobId());
    EXPECT_EQ(snapshot[0].type, JobTypeGeneric);
}

TEST_F(JobManagerTest, RecordsThatCannotBeRebuiltStayInTheStoreAndAreReported) {
    StartManager(true);
    // These jobs are saved but not added to the manager, so the next start knows them only from
    // their rows.
    ASSERT_TRUE(UnregisteredJob("unknown-type").save());
    ASSERT_TRUE(TestJob("damaged").save());
    jobs::Stop(true);
    // Damaged by hand: the record lacks members its job needs.
    EditStore("UPDATE jobs SET record = '{\"jobId\":\"x\"}' WHERE typeGuid = 'test-job-type'");

    // The second round shows that a failed rebuild costs nothing: the same two rows are found,
    // reported and kept again.
    for (int start = 0; start < 2; ++start) {
        const jobs::StartResult result = StartManager();
        EXPECT_EQ(result.restored, 0u);
        ASSERT_EQ(result.notRestored.size(), 2u);
        std::vector<std::wstring> reasons{result.notRestored[0].reason,
                                          result.notRestored[1].reason};
        // Sorted so that the check does not depend on the order of the reports.
        std::sort(reasons.begin(), reasons.end());
        EXPECT_EQ(reasons, (std::vector<std::wstring>{L"its record could not be read",
                                                      L"no factory is registered for its type"}));
        // Rows that could not be rebuilt are not queued, so they do not keep the manager from
        // being idle.
        ASSERT_TRUE(jobs::WaitUntilIdle(kWait));
        EXPECT_EQ(jobs::StoredRecords().size(), 2u);
        jobs::Stop(true);
    }
    EXPECT_TRUE(Script::Get().Runs().empty());
}

TEST_F(JobManagerTest, StopLetsTheRunningJobFinishAndKeepsWaitingJobsForTheNextStart) {
    // The gate holds the only worker, so the second job cannot start before Stop is called.
    StartManager(false, 1);
    auto gate = std::make_shared<Gate>();
    const auto running = Submit("running", {Outcome::Succeed, "", gate});
    ASSERT_TRUE(gate->WaitEntered());
    const auto waiting = Submit("waiting");
    // Stop(true) blocks until the running job returns, so it needs a thread of its own while this
    // one opens the gate. Still being blocked after 200 ms shows that it waits.
    std::future<void> stopped = std::async(std::launch::async, [] { jobs::Stop(true); });
    EXPECT_EQ(stopped.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    gate->Open();
    ASSERT_EQ(stopped.wait_for(kWait), std::future_status::ready);
    EXPECT_EQ(running->GetStatus(), JobStateFinished);

    // Started paused, so the restored job stays in the store long enough to be read.
    const jobs::StartResult restart = StartManager(true);
    EXPECT_EQ(restart.restored, 1u);
    EXPECT_EQ(StoredIds(), (std::vector<std::string>{waiting->JobId()}));
}

// The store stays open until the running job has returned: its record leaves the store, and
// the next start finds nothing to run again.
TEST_F(JobManagerTest, StopWithoutWaitingLetsTheRunningJobRecordItsEnd) {
    StartManager(false, 1);
    auto gate = std::make_shared<Gate>();
    const auto running = Submit("interrupted", {Outcome::Succeed, "", gate});
    ASSERT_TRUE(gate->WaitEntered());
    const auto waiting = Submit("not started");
    std::future<void> stopped = std::async(std::launch::async, [] { jobs::Stop(false); });
    // A null Get shows that the stop has begun. Opening the gate sooner could let the worker
    // finish and take the second job as well.
    ASSERT_TRUE(WaitUntil([] { return IJobManager::Get() == nullptr; }));
    gate->Open();
    ASSERT_EQ(stopped.wait_for(kWait), std::future_status::ready);

    const jobs::StartResult restart = StartManager(true);
    EXPECT_EQ(restart.restored, 1u);
    // Nothing counts as ended because the interrupted job removed its own row; the one restored
    // row is the job that had not started.
    EXPECT_EQ(restart.ended, 0u);
    EXPECT_EQ(StoredIds(), (std::vector<std::string>{waiting->JobId()}));
    EXPECT_EQ(Script::Get().RunNames(), (std::vector<std::string>{"interrupted"}));
}

// A run whose record could not leave the store (here a trigger refuses every delete) has
// recorded its end first: the next start removes the record instead of running it again.
TEST_F(JobManagerTest, ARunWhoseRecordStayedIsRemovedAtTheNextStartNotRunAgain) {
    for (const Outcome outcome : {Outcome::Succeed, Outcome::Fail}) {
        SCOPED_TRACE(outcome == Outcome::Succeed ? "succeeded" : "failed");
        // Clears the runs of the previous round, so the single "kept" expected below belongs to
        // this outcome.
        Script::Get().Reset();
        // The job is stored while paused, so the trigger can be added to the closed file before
        // the first run. The row then passes through three more starts: one runs the job and
        // cannot delete the row, one finds it ended and is refused again, and one deletes it after
        // the trigger is gone.
        StartManager(true);
        const auto job = Submit("kept", {outcome, "", nullptr});
        jobs::Stop(true);
        EditStore(
            "CREATE TRIGGER keep BEFORE DELETE ON jobs BEGIN SELECT RAISE(ABORT, 'kept'); END");
        StartManager(false, 1);
        ASSERT_TRUE(jobs::WaitUntilIdle(kWait));
        const std::vector<jobs::StoredRecord> kept = jobs::StoredRecords();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].status, outcome == Outcome::Succeed ? JobStateFinished : JobStateFailed);
        // Still refused: the record stays, ended, and is tried again at the next start.
        jobs::Stop(true);
        EXPECT_EQ(StartManager(true).ended, 1u);
        jobs::Stop(true);
        EditStore("DROP TRIGGER keep");

        const jobs::StartResult restart = StartManager(false, 1);
        EXPECT_EQ(restart.restored, 0u);
        EXPECT_EQ(restart.ended, 1u);
        ASSERT_TRUE(jobs::WaitUntilIdle(kWait));
        EXPECT_TRUE(StoredIds().empty());
        // One run across all four starts: an ended row is cleared away, not queued.
        EXPECT_EQ(Script::Get().RunNames(), (std::vector<std::string>{"kept"}));
        jobs::Stop(true);
    }
}

TEST_F(JobManagerTest, StartingTwiceFailsAndLeavesTheFirstRunning) {
    StartManager();
    const jobs::StartResult second = jobs::Start(Options());
    EXPECT_FALSE(second.ok);
    EXPECT_EQ(second.error, L"the job manager is already started");
    EXPECT_NE(IJobManager::Get(), nullptr);
}

}  // namespace
}  // namespace zel::jobtest
