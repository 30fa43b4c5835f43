/*
 * Gives tests a job whose outcome, exclusivity key and blocking point come from a shared table
 * keyed by job name. A test stores a Behaviour under a name before the job runs; IsCanRun and Run
 * look it up by that name when called, and Run records the run before it can block on a Gate. Just
 * the id, creation time and name go through toJson and fromJson, so the table entry must still be
 * in place when a rebuilt job runs.
 */
#pragma once

// A small job type for the manager's tests. What a job does is looked up by its name in a
// process-wide script, so a job rebuilt from its record behaves like the one that was saved.

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Bedrock/JsonWrapper.h"
#include "ZelJobManager/GeneralInstanceCreator.h"
#include "ZelJobManager/JobTypeFactoryMap.h"
#include "ZelJobManager/LocalDbJobEntity.h"

namespace zel::jobtest {

constexpr std::chrono::seconds kWait{20};
constexpr const char* kTestJobType = "test-job-type";

// Opened once; a job waiting on it passes then. Every wait is bounded.
class Gate {
public:
    void Open() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // True also when a job entered earlier, because m_entered is never reset; false if none
    // reached Pass within kWait.
    bool WaitEntered() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kWait, [this] { return m_entered; });
    }
    void Pass() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_entered = true;
        // Tests and jobs wait on the same condition variable for different flags, so waking just
        // one thread could pick the wrong one.
        m_changed.notify_all();
        // The wait releases the mutex, which lets Open and WaitEntered in. A timeout is not
        // reported: after 20 seconds the job simply carries on.
        m_changed.wait_for(lock, kWait, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    bool m_entered = false;
};

enum class Outcome { Succeed, Fail, Throw };

struct Behaviour {
    Outcome outcome = Outcome::Succeed;
    // Jobs with the same non-empty key never run side by side.
    std::string key;
    // Null means the job doesn't block. Copies of a Behaviour share the gate, so the test can open
    // the one the job is waiting on.
    std::shared_ptr<Gate> gate;
};

struct RunRecord {
    std::string name;
    std::thread::id thread;
};

class Script {
public:
    static Script& Get() {
        static Script script;
        return script;
    }
    void Set(const std::string& name, Behaviour behaviour) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_behaviours[name] = std::move(behaviour);
    }
    // Returns a copy, usable after the lock is gone. An unknown name gets a default entry: it
    // succeeds, with no key and no gate.
    Behaviour Of(const std::string& name) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_behaviours[name];
    }
    void Ran(const std::string& name) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_runs.push_back({name, std::this_thread::get_id()});
    }
    std::vector<RunRecord> Runs() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_runs;
    }
    std::vector<std::string> RunNames() {
        std::vector<std::string> names;
        // Runs() locks and returns a copy, so this method must not hold the non-recursive mutex
        // itself.
        for (const RunRecord& run : Runs()) {
            names.push_back(run.name);
        }
        return names;
    }
    void Reset() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_behaviours.clear();
        m_runs.clear();
    }

private:
    std::mutex m_mutex;
    std::map<std::string, Behaviour> m_behaviours;
    std::vector<RunRecord> m_runs;
};

class TestJob : public LocalDbJobEntity {
public:
    TestJob() { SetType(JobTypeGeneric); }
    explicit TestJob(std::string name) : m_name(std::move(name)) { SetType(JobTypeGeneric); }

    const std::string& Name() const { return m_name; }

    const std::string& GetTypeGuid() const override {
        // Static because the method returns a reference, which must outlive the call.
        static const std::string type = kTestJobType;
        return type;
    }

    bool fromJson(const std::string& text) override {
        rapidjson::Document document;
        JsonWrapper record(document);
        // Read as long long, the type toJson writes, and stored only once all three fields were
        // found.
        long long createTime = 0;
        if (!record.Parse(text) || !record.Get("jobId", m_jobId) ||
            !record.Get("createTime", createTime) || !record.Get("name", m_name)) {
            return false;
        }
        m_jobCreateTime = createTime;
        return true;
    }

    std::string toJson() override {
        rapidjson::Document document;
        JsonWrapper record(document);
        record.Add("jobId", JobId());
        record.Add("createTime", static_cast<long long>(GetCreateTime()));
        record.Add("name", m_name);
        return record.ToString();
    }

    bool operator<(const LocalDbJobEntity& other) const override {
        return GetCreateTime() < other.GetCreateTime();
    }

    // With this job's key "a", one running TestJob of key "a" gives false, while a running "b"
    // gives true. Jobs with an empty key can always run, and running jobs of other classes fail
    // the cast and don't block. The second list plays no part.
    bool IsCanRun(const std::vector<std::shared_ptr<IJobEntity>>& running,
                  const std::vector<std::shared_ptr<IJobEntity>>&) override {
        const std::string key = Script::Get().Of(m_name).key;
        for (const auto& job : running) {
            const auto twin = std::dynamic_pointer_cast<TestJob>(job);
            if (!key.empty() && twin && Script::Get().Of(twin->Name()).key == key) {
                return false;
            }
        }
        return true;
    }

    bool Run() override {
        // Copied up front, so a Reset while the job is held at its gate changes neither the gate
        // nor the outcome.
        const Behaviour behaviour = Script::Get().Of(m_name);
        // Recorded ahead of the gate, so a job that is still blocked, or one that later throws,
        // already shows in Runs().
        Script::Get().Ran(m_name);
        if (behaviour.gate) {
            behaviour.gate->Pass();
        }
        if (behaviour.outcome == Outcome::Throw) {
            // Leaves before remove(), which is reached for both Succeed and Fail.
            throw std::runtime_error("broken job " + m_name);
        }
        remove();
        return behaviour.outcome == Outcome::Succeed;
    }

private:
    std::string m_name;
};

// A job whose type no library registered.
class UnregisteredJob : public TestJob {
public:
    using TestJob::TestJob;
    // The factory map in RegisterTestJobType has no entry for this type, so a lookup there finds
    // nothing.
    const std::string& GetTypeGuid() const override {
        static const std::string type = "nobody-registered-this";
        return type;
    }
};

// Publishes the factory of TestJob the way a job-defining library does at load.
inline void RegisterTestJobType() {
    // Static because setInstance gets its address, which must stay valid after this function
    // returns. The factory makes a nameless job for fromJson to fill.
    static JobTypeFactoryMap factories{{kTestJobType, [] { return std::make_shared<TestJob>(); }}};
    GeneralInstanceCreator::Get()->setInstance(typeid(LocalDbJobEntity), &factories);
}

}  // namespace zel::jobtest
