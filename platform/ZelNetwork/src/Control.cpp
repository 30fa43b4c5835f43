/*
 * Passes each setting to the shared NetworkSettings as a small function that writes its fields
 * through Update. Setters that return bool test their input first, so a refused value leaves the
 * settings as they were. The pool functions act on the service and storage pools directly.
 */
#include "ZelNetwork/Testing.h"

#include "ClientPool.h"
#include "NetworkSettings.h"

namespace zel::ZelNetworkControl {

using network::NetworkSettings;
using network::SettingsValues;

void SetRetryLimitation(unsigned int retries) {
    NetworkSettings::Get().Update([&](SettingsValues& v) { v.retryLimitation = retries; });
}

void SetRetryInterval(unsigned int seconds) {
    NetworkSettings::Get().Update([&](SettingsValues& v) { v.retryIntervalSeconds = seconds; });
}

void SetSleeper(Sleeper sleeper) {
    NetworkSettings::Get().Update([&](SettingsValues& v) { v.sleeper = std::move(sleeper); });
}

void ResetSleeper() {
    NetworkSettings::Get().Update([](SettingsValues& v) { v.sleeper = nullptr; });
}

void SetRetryDecision(RetryDecision decision) {
    NetworkSettings::Get().Update(
        [&](SettingsValues& v) { v.retryDecision = std::move(decision); });
}

void ResetRetryDecision() {
    NetworkSettings::Get().Update([](SettingsValues& v) { v.retryDecision = nullptr; });
}

std::size_t GenericRetryCount() {
    return NetworkSettings::Get().GenericRetryCount();
}

void ResetGenericRetryCount() {
    NetworkSettings::Get().ResetGenericRetryCount();
}

bool SetAppVersion(const std::wstring& version) {
    const auto dot = version.find(L'.');
    // Only the surroundings of the first dot are tested: "1.2" passes with dot = 1 and size 3,
    // while ".2", "1." and "1..2" are refused. The size test has to come before the character
    // after the dot is read.
    const bool twoParts = dot != std::wstring::npos && dot > 0 && dot + 1 < version.size() &&
                          version[dot + 1] != L'.';
    if (!twoParts) {
        return false;
    }
    NetworkSettings::Get().Update([&](SettingsValues& v) { v.appVersion = version; });
    return true;
}

// CreateClient and CreateStorageClient look at this flag on each call, so a client already handed
// out keeps its address.
void RestrictToLoopback(bool restrict) {
    NetworkSettings::Get().Update([&](SettingsValues& v) { v.restrictToLoopback = restrict; });
}

// The timeout is part of the pool key, so later CreateClient calls without a configuration get a
// client with the new value, while those handed out before keep theirs.
bool SetDefaultClientTimeout(std::chrono::seconds timeout) {
    if (timeout.count() <= 0) {
        return false;
    }
    NetworkSettings::Get().Update([&](SettingsValues& v) { v.defaultClientTimeout = timeout; });
    return true;
}

bool SetInflateLimits(uint64_t ratio, uint64_t bytes) {
    if (ratio == 0 || bytes == 0) {
        return false;
    }
    // Both limits are written in one Update after both were tested, so a zero in either leaves the
    // pair unchanged.
    NetworkSettings::Get().Update([&](SettingsValues& v) {
        v.inflateRatioLimit = ratio;
        v.inflateSizeLimit = bytes;
    });
    return true;
}

// Zero is accepted here, unlike in SetInflateLimits.
void SetInflateFloor(uint64_t bytes) {
    NetworkSettings::Get().Update([&](SettingsValues& v) { v.inflateFloor = bytes; });
}

bool SetAnswerSizeLimit(uint64_t bytes) {
    if (bytes == 0) {
        return false;
    }
    NetworkSettings::Get().Update([&](SettingsValues& v) { v.answerSizeLimit = bytes; });
    return true;
}

std::size_t ClientPoolSize() {
    return network::ClientPool::Services().Size();
}

std::size_t StorageClientPoolSize() {
    return network::ClientPool::Storage().Size();
}

// Clients still held by callers live on; only the pools let go of them.
void ClearClientPool() {
    network::ClientPool::Services().Clear();
    network::ClientPool::Storage().Clear();
}

void ResetToDefaults() {
    // Assigning a fresh SettingsValues also drops any installed sleeper and retry decision. The
    // retry count has its own reset, and emptying the pools makes the next call build its client
    // anew.
    NetworkSettings::Get().Update([](SettingsValues& v) { v = SettingsValues(); });
    NetworkSettings::Get().ResetGenericRetryCount();
    ClearClientPool();
}

}  // namespace zel::ZelNetworkControl
