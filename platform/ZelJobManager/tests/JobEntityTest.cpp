/*
 * Checks the promises a job object keeps on its own, with no job manager or store started. Jobs
 * are created, some from several threads at once, and then asked for their ids, create times,
 * status, error and priority job. The last test covers the process-wide instance table, which is
 * shared state and is therefore left cleared.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "TestJobs.h"
#include "ZelJobManager/GeneralInstanceCreator.h"

namespace zel::jobtest {
namespace {

TEST(JobEntityTest, NewJobsGetDistinctIdsAndStrictlyIncreasingCreateTimes) {
    constexpr int kThreads = 4;
    constexpr int kJobsPerThread = 500;
    std::vector<std::vector<std::shared_ptr<TestJob>>> made(kThreads);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&made, thread] {
            for (int index = 0; index < kJobsPerThread; ++index) {
                made[thread].push_back(std::make_shared<TestJob>("n"));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::set<std::string> ids;
    // Sets drop duplicates, so 4 threads with 500 jobs each must leave exactly 2000 ids and 2000
    // times; one repeated value would give 1999.
    std::set<int64_t> times;
    for (const auto& jobs : made) {
        for (size_t index = 0; index < jobs.size(); ++index) {
            ids.insert(jobs[index]->JobId());
            times.insert(jobs[index]->GetCreateTime());
            if (index > 0) {
                // Order can be checked only within one thread's list, because the threads
                // interleave freely.
                EXPECT_LT(jobs[index - 1]->GetCreateTime(), jobs[index]->GetCreateTime());
            }
        }
    }
    EXPECT_EQ(ids.size(), static_cast<size_t>(kThreads * kJobsPerThread));
    EXPECT_EQ(times.size(), static_cast<size_t>(kThreads * kJobsPerThread));
}

TEST(JobEntityTest, ANewJobWaitsAndReportsNoErrorUntilItFails) {
    TestJob job("fresh");
    EXPECT_EQ(job.GetStatus(), JobStateWaiting);
    EXPECT_FALSE(job.ErrorInfo().HasError());
    job.SetStatus(JobStateFailed);
    const ErrorCode error = job.ErrorInfo();
    EXPECT_EQ(error.GetValue(), 0xE8000002);
    EXPECT_EQ(error.GetErrorMessage(), L"job failed");
}

class PreferringJob : public TestJob {
public:
    using TestJob::TestJob;
    void Prefer(const std::shared_ptr<IJobEntity>& job) { SetPriorityJob(job); }
};

TEST(JobEntityTest, PriorityJobIsHeldWeaklySoMutualReferencesDoNotLeak) {
    auto first = std::make_shared<PreferringJob>("a");
    auto second = std::make_shared<PreferringJob>("b");
    first->Prefer(second);
    second->Prefer(first);
    EXPECT_EQ(first->GetPriorityJob(), second);
    std::weak_ptr<PreferringJob> watch = second;
    // This drops the only strong reference; had `first` held one too, `watch` would not expire.
    second.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(first->GetPriorityJob(), nullptr);
}

TEST(GeneralInstanceCreatorTest, InstancesAreFoundByTypeAndCanBeCleared) {
    GeneralInstanceCreator* creator = GeneralInstanceCreator::Get();
    ASSERT_EQ(creator, GeneralInstanceCreator::Get());
    // A type local to this test cannot have been registered by other code, so the first lookup
    // must find nothing.
    struct Marker {};
    int value = 7;
    EXPECT_EQ(creator->getInstance(typeid(Marker)), nullptr);
    creator->setInstance(typeid(Marker), &value);
    EXPECT_EQ(creator->getInstance(typeid(Marker)), &value);
    // The lookup goes by the type given as key, not by what the pointer points to: `value` is an
    // int, yet int finds nothing.
    EXPECT_EQ(creator->getInstance(typeid(int)), nullptr);
    // Storing null clears the entry, so the shared creator keeps no pointer to the local `value`.
    creator->setInstance(typeid(Marker), nullptr);
    EXPECT_EQ(creator->getInstance(typeid(Marker)), nullptr);
}

}  // namespace
}  // namespace zel::jobtest
