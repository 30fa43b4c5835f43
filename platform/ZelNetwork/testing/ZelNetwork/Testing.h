#pragma once

// What tests set and read on ZelNetwork: a fence that keeps every client on loopback, a retry
// judgement of their own and the count of step retries. Not installed with the package.

#include <cstddef>
#include <functional>

#include "Bedrock/ErrorCode.h"
#include "ZelNetwork/Control.h"
#include "ZelNetwork/ZelNetworkExport.h"

namespace zel::ZelNetworkControl {

// When on, a client for any host other than 127.0.0.0/8, "localhost" or ::1 is made on a closed
// loopback port instead, so no request can leave the machine. Default off.
ZELNETWORK_API void RestrictToLoopback(bool restrict);

// Replaces the judgement of http::CalculateIsNeedRetryRequest until ResetRetryDecision.
using RetryDecision = std::function<bool(const HttpError& error, ErrorCode& err)>;
ZELNETWORK_API void SetRetryDecision(RetryDecision decision);
ZELNETWORK_API void ResetRetryDecision();

// Retries started by http::GenericRetryHandler since the last reset.
ZELNETWORK_API std::size_t GenericRetryCount();
ZELNETWORK_API void ResetGenericRetryCount();

}  // namespace zel::ZelNetworkControl
