#include "transfer/TwoStepHandler.h"

#include <utility>

#include "Bedrock/Utils.h"
#include "ZelLogging/ILogManager.h"

namespace zel::transfer {
namespace {

std::wstring ExceptionText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return ZelWebService::SanitizedWhat(e);
    } catch (...) {
        return L"unknown exception";
    }
}

void LogAt(const HandlerSite& site, const std::wstring& message) {
    ILogManager::Get()->ErrorAt(site.file, site.line, site.operation, message, L"[ZELSDK]");
}

}  // namespace

template <typename Callback>
TwoStepHandler<Callback>::TwoStepHandler(HandlerSite site) : m_site(site) {}

template <typename Callback>
TwoStepHandler<Callback>::~TwoStepHandler() = default;

template <typename Callback>
void TwoStepHandler<Callback>::AdoptPromise(std::promise<PromiseData> promise) {
    m_promise = std::move(promise);
}

template <typename Callback>
void TwoStepHandler<Callback>::Finish(const std::shared_ptr<ZelCallbackContext>& context,
                                      PromiseData result) {
    if (context) {
        context->handler.reset();
    }
    try {
        m_promise.set_value(std::move(result));
    } catch (const std::exception& e) {
        LogAt(m_site,
              L"[END_SET_FALSE_TO_PROMISE]" + ZelWebService::SanitizedWhat(e));
    }
}

template <typename Callback>
void TwoStepHandler<Callback>::FinishWithException(
    const std::shared_ptr<ZelCallbackContext>& context, std::exception_ptr failure) {
    const auto text = ExceptionText(failure);
    LogAt(m_site, L"stopped by an exception: " + text);
    Finish(context, FailureResult(TransferResultCode::Default, text));
}

template <typename Callback>
void TwoStepHandler<Callback>::Continue(bool propagateOnEntry, int status, const std::wstring& text,
                                        const std::shared_ptr<ZelCallbackContext>& context) {
    if (propagateOnEntry && !m_secondStepDone) {
        if (m_firstStepDone && HasUsableTarget()) {
            context->propagate = false;
            StartSecondStep(context);
            return;
        }
        LogAt(m_site, L"the first step gave no usable storage address; nothing is sent");
        Finish(context, FailureResult(status, text));
        return;
    }
    Finish(context, Succeeded() ? SuccessResult() : FailureResult(status, text));
}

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
