/*
 * Guards one set of values and a retry counter with a single mutex. Readers copy all the values
 * through Snapshot and then work without the lock, so a later Update does not reach a copy already
 * taken.
 */
#pragma once

// The process-wide settings of ZelNetwork, written by ZelNetworkControl and read by every call.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "ZelNetwork/Testing.h"

namespace zel::network {

struct SettingsValues {
    unsigned int retryLimitation = 3;
    unsigned int retryIntervalSeconds = 1;
    ZelNetworkControl::Sleeper sleeper;  // none: retry waits take real time
    ZelNetworkControl::RetryDecision retryDecision;
    std::wstring appVersion = L"1.0.0.0";
    bool restrictToLoopback = false;
    std::chrono::seconds defaultClientTimeout{30};
    uint64_t inflateRatioLimit = ZelNetworkControl::kDefaultInflateRatioLimit;
    uint64_t inflateSizeLimit = ZelNetworkControl::kDefaultInflateSizeLimit;
    uint64_t inflateFloor = ZelNetworkControl::kDefaultInflateFloor;
    uint64_t answerSizeLimit = ZelNetworkControl::kDefaultAnswerSizeLimit;
};

class NetworkSettings {
public:
    static NetworkSettings& Get();

    SettingsValues Snapshot() const;
    // The change runs while m_mutex is held, so several fields can be set as one step. It must not
    // call back into this object: the mutex is not recursive.
    template <typename Change>
    void Update(Change&& change) {
        std::lock_guard<std::mutex> lock(m_mutex);
        change(m_values);
    }

    void CountGenericRetry();
    std::size_t GenericRetryCount() const;
    void ResetGenericRetryCount();

private:
    NetworkSettings() = default;

    mutable std::mutex m_mutex;
    SettingsValues m_values;
    std::size_t m_genericRetries = 0;
};

}  // namespace zel::network
