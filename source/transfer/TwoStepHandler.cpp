/*
 * Drives a transfer made of two requests that complete on the same handler. StartTransfer sends
 * the first with propagate set to true, and Continue uses the flag's value on entry to tell which
 * step has completed. It then either starts the second step or settles the promise.
 */
#include "transfer/TwoStepHandler.h"

#include <utility>

namespace zel::transfer {

template <typename Callback>
TwoStepHandler<Callback>::TwoStepHandler(HandlerSite site) : m_promise(site) {}

template <typename Callback>
TwoStepHandler<Callback>::~TwoStepHandler() = default;

template <typename Callback>
void TwoStepHandler<Callback>::AdoptPromise(std::promise<PromiseData> promise) {
    m_promise.Adopt(std::move(promise));
}

template <typename Callback>
void TwoStepHandler<Callback>::Finish(const std::shared_ptr<ZelCallbackContext>& context,
                                      PromiseData result) {
    if (context) {
        // Ends the context's hold on the handler before the promise wakes the waiting thread.
        context->handler.reset();
    }
    m_promise.Fulfil(std::move(result));
}

template <typename Callback>
void TwoStepHandler<Callback>::FinishWithException(
    const std::shared_ptr<ZelCallbackContext>& context, std::exception_ptr failure) {
    if (context) {
        context->handler.reset();
    }
    m_promise.FulfilWithException(failure);
}

template <typename Callback>
void TwoStepHandler<Callback>::Continue(bool propagateOnEntry, int status, const std::wstring& text,
                                        const std::shared_ptr<ZelCallbackContext>& context) {
    if (propagateOnEntry && !m_secondStepDone) {
        if (m_firstStepDone && HasUsableTarget()) {
            // Must be cleared before the second step starts, because the retry handler records the
            // flag at that point. Left true, a failed second step could be taken for a first one
            // and sent again.
            context->propagate = false;
            StartSecondStep(context);
            return;
        }
        m_promise.LogAt(L"the first step gave no usable storage address; nothing is sent");
        Finish(context, FailureResult(status, text));
        return;
    }
    Finish(context, Succeeded() ? SuccessResult() : FailureResult(status, text));
}

// The member templates are defined here, so a further callback type needs its own line to link.
template class TwoStepHandler<IZelCallback>;
template class TwoStepHandler<IZelFileCallback>;

void StartTransfer(const std::shared_ptr<IZelCallback>& handler, std::shared_ptr<ErrorCode> err,
                   TransferStep firstStep) {
    auto context = std::make_shared<ZelCallbackContext>();
    context->handler = handler;
    context->propagate = true;
    SendRequestWithGenericRetry(std::move(firstStep), context, std::move(err));
}

}  // namespace zel::transfer
