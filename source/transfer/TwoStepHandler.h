#pragma once

// The shape every two-step transfer shares (upload, download, module upload): a first request
// that names the storage address, a second one that moves the bytes, and the rule that decides
// on each completion whether to start the second step or to report.
//
// Each handler owns the promise behind the caller's future and the error value its requests
// write; it is fulfilled exactly once, and whatever goes wrong on the way (a refused argument,
// an exception on the worker thread or in a completion, a first step without a usable address)
// fulfils it, so no future is left pending and nothing is thrown into the task pool.

#include <exception>
#include <future>
#include <memory>
#include <string>

#include "Bedrock/Callback.h"
#include "Bedrock/ErrorCode.h"
#include "Bedrock/Utils.h"
#include "PromiseData.h"
#include "ZelNetwork/Sanitizer.h"
#include "transfer/SendRequestWithGenericRetry.h"
#include "transfer/TransferPromise.h"

namespace zel::transfer {

template <typename Callback>
class TwoStepHandler : public Callback {
public:
    using Callback::on_complete;

    ~TwoStepHandler() override;

    // The worker hands over the caller's promise before anything else.
    void AdoptPromise(std::promise<PromiseData> promise);

    // Ends the transfer: lets go of the context's hold on this handler (so the chain of
    // context, retry handler and request is freed) and fulfils the promise. A second call
    // changes nothing; it is logged.
    void Finish(const std::shared_ptr<ZelCallbackContext>& context, PromiseData result);

    // Runs `body`; an exception it throws ends the transfer with (false, -1, its text).
    template <typename Body>
    void FinishOnException(const std::shared_ptr<ZelCallbackContext>& context, Body&& body) {
        try {
            body();
        } catch (...) {
            FinishWithException(context, std::current_exception());
        }
    }

    // The error value the transfer's requests write; owned here, never the caller's.
    const std::shared_ptr<ErrorCode>& ChainError() const { return m_chainError; }

protected:
    explicit TwoStepHandler(HandlerSite site);

    // One completion: the flag as it came, `note` records what the completion brought (a step
    // flag, the address, the result), then the rest of the decision rule.
    template <typename Note>
    void Decide(int status, const std::wstring& text,
                const std::shared_ptr<ZelCallbackContext>& context, Note&& note) {
        FinishOnException(context, [&] {
            const bool propagate = context && context->propagate;
            note();
            Continue(propagate, status, text, context);
        });
    }

    // With the flag set on entry and the second step not done, the second step starts (or, with
    // no usable address, the transfer fails at once with this completion's status and text);
    // otherwise the transfer reports.
    void Continue(bool propagateOnEntry, int status, const std::wstring& text,
                  const std::shared_ptr<ZelCallbackContext>& context);

    virtual bool HasUsableTarget() const = 0;
    virtual void StartSecondStep(const std::shared_ptr<ZelCallbackContext>& context) = 0;
    // Every flag the transfer's success needs is set.
    virtual bool Succeeded() const = 0;
    virtual PromiseData SuccessResult() const = 0;

    const HandlerSite& Site() const { return m_promise.Site(); }

    int m_firstStepDone = 0;   // 1 once the first answer was read
    int m_secondStepDone = 0;  // 1 once the byte step answered 200

private:
    void FinishWithException(const std::shared_ptr<ZelCallbackContext>& context,
                             std::exception_ptr failure);

    TransferPromise m_promise;
    const std::shared_ptr<ErrorCode> m_chainError = std::make_shared<ErrorCode>();
};

extern template class TwoStepHandler<IZelCallback>;
extern template class TwoStepHandler<IZelFileCallback>;

// The body of every transfer worker, on its detached thread: a new handler takes the promise
// first, then `body(handler)` checks the arguments, reads what it needs and starts the first
// request. A refusal goes through handler->Finish; whatever the body throws fulfils the promise
// with (false, -1, its text), so nothing leaves the thread.
template <typename Handler, typename Body>
void RunWorker(std::promise<PromiseData> promise, Body&& body) {
    std::shared_ptr<Handler> handler;
    try {
        handler = std::make_shared<Handler>();
    } catch (const std::exception& e) {
        promise.set_value(
            PromiseData(false, TransferResultCode::Default, ZelWebService::SanitizedWhat(e)));
        return;
    }
    handler->AdoptPromise(std::move(promise));
    handler->FinishOnException(nullptr, [&] { body(handler); });
}

// A new context holding `handler` with the flag set, and the first request through it.
void StartTransfer(const std::shared_ptr<IZelCallback>& handler, std::shared_ptr<ErrorCode> err,
                   TransferStep firstStep);

}  // namespace zel::transfer
