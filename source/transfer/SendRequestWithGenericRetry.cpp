#include "transfer/SendRequestWithGenericRetry.h"

#include <utility>

#include "ZelNetwork/HttpRetry.h"

namespace zel::transfer {

void SendRequestWithGenericRetry(TransferStep step,
                                 const std::shared_ptr<ZelCallbackContext>& context,
                                 std::shared_ptr<ErrorCode> err) {
    auto retry = std::make_shared<http::GenericRetryHandler>();
    retry->setOriginalHandler(context->handler);
    retry->setOriginalPropogation(context->propagate);
    context->handler = retry;
    // The bound step holds the context, which holds the retry handler, which holds the step: the
    // retry handler breaks that ring when it hands the final completion back to the original
    // handler (the context then holds that handler instead).
    retry->setFunc([step = std::move(step), context, err] { step(*err, context); });
    retry->execute(context, *err);
}

}  // namespace zel::transfer
