/*
 * Measures the time between two calls that name the same key, using the steady clock so that
 * changes to the system time don't matter. The public helper has no state of its own: it reads the
 * clock and hands the time to a process-wide store guarded by one mutex. Test overrides live in a
 * separate map and win over measured times, so clearing them brings the measurements back.
 */
#include "ZelLogging/TimeCostingHelper.h"

#include <mutex>
#include <optional>
#include <unordered_map>

#include "ZelLogging/Testing.h"

namespace zel {

namespace {

using Clock = std::chrono::steady_clock;

// An empty stop means the measurement is still running.
struct Marks {
    std::optional<Clock::time_point> start;
    std::optional<Clock::time_point> stop;
};

// The measurements and test overrides of every key.
class TimingStore {
public:
    static TimingStore& Get() {
        // Never destroyed, so code running at process exit can still use it.
        static TimingStore* const store = new TimingStore();
        return *store;
    }

    void Begin(const std::string& key, Clock::time_point now) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Replaces the whole entry, so after a restart Delta gives zero until the next End.
        m_marks[key] = Marks{now, std::nullopt};
    }

    void End(const std::string& key, Clock::time_point now) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_marks.find(key);
        if (found != m_marks.end()) {
            // A repeated End moves the mark: begin at 0 ms, then ends at 5 ms and 8 ms, give 8 ms.
            found->second.stop = now;
        }
    }

    std::chrono::nanoseconds Delta(const std::string& key) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Looked up first, so an override applies even to a key that was never begun.
        const auto overridden = m_overrides.find(key);
        if (overridden != m_overrides.end()) {
            return overridden->second;
        }
        const auto found = m_marks.find(key);
        if (found == m_marks.end() || !found->second.start || !found->second.stop) {
            return std::chrono::nanoseconds(0);
        }
        return *found->second.stop - *found->second.start;
    }

    void SetOverride(const std::string& key, std::chrono::nanoseconds delta) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_overrides[key] = delta;
    }

    void ClearOverrides() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_overrides.clear();
    }

private:
    TimingStore() = default;

    mutable std::mutex m_mutex;
    std::unordered_map<std::string, Marks> m_marks;
    std::unordered_map<std::string, std::chrono::nanoseconds> m_overrides;
};

}  // namespace

TimeCostingHelper* TimeCostingHelper::instance() {
    static TimeCostingHelper* const helper = new TimeCostingHelper();
    return helper;
}

void TimeCostingHelper::begin(const std::string& key) {
    TimingStore::Get().Begin(key, Clock::now());
}

void TimeCostingHelper::end(const std::string& key) {
    // The clock is read before the store's mutex is taken, so waiting for that lock here isn't
    // counted in the result.
    TimingStore::Get().End(key, Clock::now());
}

std::chrono::nanoseconds TimeCostingHelper::getDelta(const std::string& key) const {
    return TimingStore::Get().Delta(key);
}

namespace logging {

void SetDeltaOverride(const std::string& key, std::chrono::nanoseconds delta) {
    TimingStore::Get().SetOverride(key, delta);
}

void ClearDeltaOverrides() {
    TimingStore::Get().ClearOverrides();
}

}  // namespace logging
}  // namespace zel
