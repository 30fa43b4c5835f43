/*
 * Orders jobs by due time and runs them on a detached thread that starts with the first
 * ScheduleAfter call. WaitBeforeRetry bypasses that queue and blocks its own caller. Both look up
 * the sleeper when called, so changing it later does not affect a job already queued.
 */
#include "RetryTimer.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "Diagnostics.h"
#include "NetworkSettings.h"
#include "ZelNetwork/HttpRetry.h"

namespace zel::network {
namespace {

using Clock = std::chrono::steady_clock;

class RetryTimer {
public:
    static RetryTimer& Get() {
        // Never destroyed and its thread never joined: jobs may still be queued at exit, and
        // the thread must not wait on objects that static destruction has taken away.
        static RetryTimer* timer = new RetryTimer();
        return *timer;
    }

    void Schedule(Clock::time_point due, std::function<void()> job) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_jobs.emplace(due, std::move(job));
        }
        // The new job may be due before the one Run is waiting for, so the thread is woken to look
        // at the first entry again.
        m_wake.notify_one();
    }

private:
    RetryTimer() {
        std::thread([this] { Run(); }).detach();
    }

    void Run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            if (m_jobs.empty()) {
                m_wake.wait(lock);
                continue;
            }
            const auto next = m_jobs.begin();
            if (Clock::now() < next->first) {
                m_wake.wait_until(lock, next->first);
                continue;
            }
            // The job leaves the map before the lock is released, so it can itself schedule
            // another retry without deadlock.
            std::function<void()> job = std::move(next->second);
            m_jobs.erase(next);
            lock.unlock();
            RunJob(job);
            lock.lock();
        }
    }

    static void RunJob(const std::function<void()>& job) {
        try {
            job();
        } catch (...) {
            LogDiagnostic(L"a scheduled retry threw; dropped");
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    // Jobs with the same due time are all kept and run in the order they were added.
    std::multimap<Clock::time_point, std::function<void()>> m_jobs;
};

}  // namespace

void ScheduleAfter(std::chrono::seconds delay, std::function<void()> job) {
    auto sleeper = NetworkSettings::Get().Snapshot().sleeper;
    if (!sleeper || delay.count() <= 0) {
        RetryTimer::Get().Schedule(Clock::now() + delay, std::move(job));
        return;
    }
    // Due at once whatever the delay: for 5 seconds, the sleeper gets 5 on the timer thread, and
    // jobs queued behind it wait until it returns.
    RetryTimer::Get().Schedule(Clock::now(),
                               [sleeper = std::move(sleeper), delay, job = std::move(job)] {
                                   sleeper(delay);
                                   job();
                               });
}

}  // namespace zel::network

namespace zel::http {

void WaitBeforeRetry(std::chrono::milliseconds delay) {
    if (delay.count() <= 0) {
        return;
    }
    const auto sleeper = network::NetworkSettings::Get().Snapshot().sleeper;
    if (sleeper) {
        sleeper(delay);
        return;
    }
    std::this_thread::sleep_for(delay);
}

}  // namespace zel::http
