/*
 * Settles a transfer's promise and turns a second attempt into a log line. Adopt has to run before
 * either Fulfil call: the member starts with a promise of its own, and a value set on that one
 * would reach no caller.
 */
#include "transfer/TransferPromise.h"

#include <utility>

#include "ZelLogging/ILogManager.h"
#include "ZelNetwork/ExceptionError.h"
#include "ZelNetwork/Sanitizer.h"

namespace zel::transfer {

PromiseData FailureResult(int code, const std::wstring& text) {
    return PromiseData(false, code, ZelWebService::SanitizeText(text));
}

TransferPromise::TransferPromise(HandlerSite site) : m_site(site) {}

void TransferPromise::Adopt(std::promise<PromiseData> promise) {
    m_promise = std::move(promise);
}

void TransferPromise::Fulfil(PromiseData result) {
    try {
        // set_value throws when a value is already there; the first result stays in force.
        m_promise.set_value(std::move(result));
    } catch (const std::exception& e) {
        LogAt(L"[END_SET_FALSE_TO_PROMISE]" + ZelWebService::SanitizedWhat(e));
    }
}

void TransferPromise::FulfilWithException(std::exception_ptr failure) {
    const auto text = ZelWebService::DescribedText(ZelWebService::DescribeException(failure));
    LogAt(L"stopped by an exception: " + text);
    // FailureResult sanitizes the text again before the caller sees it.
    Fulfil(FailureResult(TransferResultCode::Default, text));
}

void TransferPromise::LogAt(const std::wstring& message) const {
    ILogManager::Get()->ErrorAt(m_site.file, m_site.line, m_site.operation, message, L"[ZELSDK]");
}

}  // namespace zel::transfer
