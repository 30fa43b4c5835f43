#pragma once

// How the managers that block on a transfer take its result.

#include <future>

#include "Bedrock/ErrorCode.h"
#include "PromiseData.h"

namespace zel::transfer {

// Leaves a failed transfer's reason in `err`: HTTP_ERROR with HttpError("httpError", the
// result's message, its code, 0).
void AssignTransferFailure(ErrorCode& err, const PromiseData& result);

// Waits for the transfer's result. A failed transfer whose reason did not reach `err` (the
// transfer chain writes an error value of its own) leaves it there (AssignTransferFailure), so
// that callers reporting `err` say why.
PromiseData AwaitTransfer(std::future<PromiseData> future, ErrorCode& err);

}  // namespace zel::transfer
