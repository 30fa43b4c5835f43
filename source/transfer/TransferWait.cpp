/*
 * Blocks for a transfer's result and carries a failure over into the caller's error value.
 */
#include "transfer/TransferWait.h"

#include <memory>

#include "ErrorValue.h"

namespace zel::transfer {

void AssignTransferFailure(ErrorCode& err, const PromiseData& result) {
    err.Assign(ErrorValue::HTTP_ERROR,
               std::make_shared<HttpError>(L"httpError", result.message, result.code, 0));
}

PromiseData AwaitTransfer(std::future<PromiseData> future, ErrorCode& err) {
    PromiseData result = future.get();
    // An error already in err is kept, so the first reported cause is not overwritten.
    if (!result.success && !err.HasError()) {
        AssignTransferFailure(err, result);
    }
    return result;
}

}  // namespace zel::transfer
