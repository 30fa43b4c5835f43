#pragma once

// What a host sets on ZelNetwork: retries, the application version, client timeouts and
// bounds. The library itself never calls these.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ZelNetwork/ZelNetworkExport.h"

namespace zel::ZelNetworkControl {

// Number of retries after a failed attempt (0: one attempt only). Default 3.
ZELNETWORK_API void SetRetryLimitation(unsigned int retries);
// Seconds between attempts (0: no wait). Default 1.
ZELNETWORK_API void SetRetryInterval(unsigned int seconds);

// How retry waits pass: the wait of http::SendNormalRequestWithRetry between two attempts and
// the delay before http::GenericRetryHandler runs a failed step again. By default they take
// real time; a sleeper set here is handed each delay instead (on ZelNetwork's timer thread for a
// step, which then runs at once), until ResetSleeper. A test records the delays with it.
using Sleeper = std::function<void(std::chrono::milliseconds delay)>;
ZELNETWORK_API void SetSleeper(Sleeper sleeper);
ZELNETWORK_API void ResetSleeper();

// The application version sent by component and template requests. It must hold at least two
// dot-separated parts; another text is refused (false) and the version stays. Default "1.0.0.0".
ZELNETWORK_API bool SetAppVersion(const std::wstring& version);

// Timeout of the clients made without a configuration: each attempt of every service call that
// config::SetHttpTimeout does not bound (ICollaborationProject::Load among them). Default 30 s;
// must be positive.
ZELNETWORK_API bool SetDefaultClientTimeout(std::chrono::seconds timeout);

// Bounds of a compressed answer once inflated: at most `ratio` times its compressed size and at
// most `bytes` in all; an answer past either fails. Both must be positive. Defaults 200 and 1 GiB,
// far beyond what a design file compresses to.
inline constexpr uint64_t kDefaultInflateRatioLimit = 200;
inline constexpr uint64_t kDefaultInflateSizeLimit = uint64_t{1} << 30;
ZELNETWORK_API bool SetInflateLimits(uint64_t ratio, uint64_t bytes);
// An answer that inflates to at most this many bytes is accepted whatever its ratio (a file of
// zeros or repeated markup compresses far beyond any ratio); past it the two bounds above apply,
// and the absolute one always does. 0 applies the bounds to every answer. Default 64 MiB.
inline constexpr uint64_t kDefaultInflateFloor = uint64_t{64} << 20;
ZELNETWORK_API void SetInflateFloor(uint64_t bytes);

// The most a JSON answer's body may hold; a larger answer fails (its reader throws) and is not
// kept: the connection stops reading once the bound is passed. Byte transfers are not bounded by
// it. Must be positive. Default 64 MiB.
inline constexpr uint64_t kDefaultAnswerSizeLimit = uint64_t{64} << 20;
ZELNETWORK_API bool SetAnswerSizeLimit(uint64_t bytes);

// Pooled clients: service clients (one per base URL and configuration) and, pooled apart,
// storage clients (one per scheme, host, port and configuration). Clearing empties both.
ZELNETWORK_API std::size_t ClientPoolSize();
ZELNETWORK_API std::size_t StorageClientPoolSize();
ZELNETWORK_API void ClearClientPool();

// Every setting above back to its default, the pool emptied, the retry count zeroed.
ZELNETWORK_API void ResetToDefaults();

}  // namespace zel::ZelNetworkControl
