/*
 * Ends a task chain: get() rethrows what the chain threw, and the failure is classified and
 * reported with the context and operation. A chain that succeeded reports nothing.
 */
#include <exception>

#include "StepFailure.h"
#include "ZelNetwork/HttpRetry.h"

namespace zel::http {

void HandleCasablancaException(pplx::task<void> finished, std::shared_ptr<ZelCallbackContext> ctx,
                               const std::string& operation, ErrorCode& err) {
    std::exception_ptr failure;
    try {
        finished.get();
        return;
    } catch (...) {
        failure = std::current_exception();
    }
    network::ReportStepFailure(network::ClassifyStepFailure(failure), ctx, operation, err);
}

}  // namespace zel::http
