#include "transfer/TransferWait.h"

#include <memory>

#include "ErrorValue.h"

namespace zel::transfer {

PromiseData AwaitTransfer(std::future<PromiseData> future, ErrorCode& err) {
    PromiseData result = future.get();
    if (!result.success && !err.HasError()) {
        err.Assign(ErrorValue::HTTP_ERROR,
                   std::make_shared<HttpError>(L"httpError", result.message, result.code, 0));
    }
    return result;
}

}  // namespace zel::transfer
