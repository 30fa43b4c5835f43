/*
 * Routes events to the installed manager, which at first is a recorder that keeps recent events in
 * memory. Publishing to the recorder appends under its mutex and wakes waiting threads. The
 * installed manager is a separate atomic pointer, so the functions that read, clear or await
 * recorded events address the recorder even while another manager is installed.
 */
#include "Bedrock/IZelEventManager.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "Bedrock/Control.h"

namespace zel {
namespace {

// The default manager: keeps the most recent events so that a host or a test can look at them.
class RecordingEventManager : public IZelEventManager {
public:
    bool PublishEvent(int kind, const std::string& text) override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_events.push_back(bedrock::RecordedEvent{kind, text});
            // Each publish adds one event, so dropping the single oldest one is enough to restore
            // the limit.
            if (m_events.size() > bedrock::kMaxRecordedEvents) {
                m_events.pop_front();
            }
        }
        // Notified after the lock is released, so a woken waiter need not block on it.
        m_changed.notify_all();
        return true;
    }

    std::vector<bedrock::RecordedEvent> Events() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::vector<bedrock::RecordedEvent>(m_events.begin(), m_events.end());
    }

    void Clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.clear();
    }

    bool WaitFor(size_t count, std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Counts events held now, not events ever published: Clear lowers the number, and a count
        // above kMaxRecordedEvents can only time out. The predicate also absorbs spurious
        // wake-ups.
        return m_changed.wait_for(lock, timeout, [&] { return m_events.size() >= count; });
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<bedrock::RecordedEvent> m_events;
};

// Never destroyed: a job thread may publish while the process exits.
RecordingEventManager& recorder() {
    static RecordingEventManager* instance = new RecordingEventManager();
    return *instance;
}

std::atomic<IZelEventManager*>& installed() {
    // Built on first use, so the recorder is in place whatever the order of static initialisation.
    static std::atomic<IZelEventManager*> manager{&recorder()};
    return manager;
}

}  // namespace

IZelEventManager::IZelEventManager() = default;

IZelEventManager::~IZelEventManager() = default;

IZelEventManager* IZelEventManager::Get() {
    return installed().load();
}

namespace bedrock {

void InstallEventManager(IZelEventManager* manager) {
    // Only the pointer is stored and nothing here deletes it, so the manager must outlive every
    // use through Get.
    installed().store(manager);
}

void UseRecordingEventManager() {
    installed().store(&recorder());
}

std::vector<RecordedEvent> RecordedEvents() {
    return recorder().Events();
}

void ClearRecordedEvents() {
    recorder().Clear();
}

bool WaitForRecordedEvents(size_t count, std::chrono::milliseconds timeout) {
    return recorder().WaitFor(count, timeout);
}

}  // namespace bedrock
}  // namespace zel
