#pragma once

// Runs one asynchronous request of a transfer under the network library's retry handler.

#include <functional>
#include <memory>

#include "Bedrock/Callback.h"
#include "Bedrock/ErrorCode.h"

namespace zel::transfer {

// One request: the ZelWebService operation with its arguments bound, taking the error value and
// the context it reports through. Its bool result is not looked at.
using TransferStep = std::function<bool(ErrorCode& err, std::shared_ptr<ZelCallbackContext>)>;

// Puts a new http::GenericRetryHandler in front of the context's handler (it is given that
// handler and the flag as they are now) and runs the step through it. The step and every re-run
// of it write `err`, which the chain owns: the step keeps it alive as long as it may run.
void SendRequestWithGenericRetry(TransferStep step,
                                 const std::shared_ptr<ZelCallbackContext>& context,
                                 std::shared_ptr<ErrorCode> err);

}  // namespace zel::transfer
