/*
 * Runs a stored step again after a delay when it fails with a transient status, before the
 * original handler hears of it. A completion arrives in on_complete, which either takes a retry
 * and sets the timer, or puts the original handler back on the context and forwards the result.
 * The step, the original handler and the retry count are shared under m_mutex, which is released
 * before a step or handler runs. The object must be owned by a shared_ptr, or it makes no retries;
 * set the step before calling execute.
 */
#include <chrono>
#include <exception>
#include <memory>
#include <utility>

#include "Bedrock/Utils.h"
#include "Diagnostics.h"
#include "NetworkSettings.h"
#include "RetryTimer.h"
#include "StepFailure.h"
#include "ZelNetwork/HttpRetry.h"

namespace zel::http {

GenericRetryHandler::GenericRetryHandler() = default;
GenericRetryHandler::~GenericRetryHandler() = default;

void GenericRetryHandler::setOriginalHandler(std::shared_ptr<IZelCallback> handler) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_original = std::move(handler);
}

void GenericRetryHandler::setOriginalPropogation(bool propagate) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_originalPropagate = propagate;
}

void GenericRetryHandler::setFunc(std::function<void()> func) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_func = std::move(func);
}

void GenericRetryHandler::execute(std::shared_ptr<ZelCallbackContext> ctx, ErrorCode& err) {
    runStep(ctx, err);
}

void GenericRetryHandler::on_complete(int status, const std::wstring& text,
                                      const std::string& operation,
                                      std::shared_ptr<ZelCallbackContext> ctx, ErrorCode& err) {
    // Setting the context's handler back may drop the last other owner of this object.
    const auto self = weak_from_this().lock();
    // takeRetry stands last because it uses up a retry: without an owner or a context none may be
    // counted.
    if (self && ctx && takeRetry(status)) {
        scheduleRetry(self, ctx, err);
        return;
    }
    if (const auto original = restoreOriginal(ctx)) {
        original->on_complete(status, text, operation, ctx, err);
    }
}

void GenericRetryHandler::on_complete(int status, const std::wstring& text,
                                      const std::vector<unsigned char>& bytes,
                                      const std::string& operation,
                                      std::shared_ptr<ZelCallbackContext> ctx, ErrorCode& err) {
    // Holds this object alive while restoreOriginal replaces the context's handler, as in the
    // other overload.
    const auto self = weak_from_this().lock();
    if (self && ctx && takeRetry(status)) {
        scheduleRetry(self, ctx, err);
        return;
    }
    const auto original = restoreOriginal(ctx);
    // A handler that cannot take bytes still gets its completion, through the text overload and
    // without them.
    if (const auto fileHandler = std::dynamic_pointer_cast<IZelFileCallback>(original)) {
        fileHandler->on_complete(status, text, bytes, operation, ctx, err);
    } else if (original) {
        original->on_complete(status, text, operation, ctx, err);
    }
}

bool GenericRetryHandler::takeRetry(int status) {
    if (!IsTransientStatus(status)) {
        return false;
    }
    const unsigned int limit = getRetryLimitation();
    std::lock_guard<std::mutex> lock(m_mutex);
    // With a limit of 3 the count goes from 0 to 3 and the fourth transient failure is passed on.
    // Neither execute nor a re-run sets the count back, so the limit spans all runs.
    if (m_retriesMade >= limit) {
        return false;
    }
    ++m_retriesMade;
    return true;
}

void GenericRetryHandler::scheduleRetry(const std::shared_ptr<GenericRetryHandler>& self,
                                        const std::shared_ptr<ZelCallbackContext>& ctx,
                                        ErrorCode& err) {
    unsigned int retry = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        retry = m_retriesMade;
        // The re-run starts with the stored propagation flag, whatever the failed pass left in the
        // context.
        ctx->propagate = m_originalPropagate;
    }
    network::NetworkSettings::Get().CountGenericRetry();
    network::LogDiagnostic(L"step failed; retry " + std::to_wstring(retry) + L" of " +
                           std::to_wstring(getRetryLimitation()));
    // A failure about to be retried is not final, so the caller's error value must not keep it.
    err.Clear();
    // The re-run's completion has to come back to this object, or a second failure could not be
    // retried.
    ctx->handler = self;
    // The error value handed in belongs to the chain of the step that failed, which may be gone
    // when the timer fires: the re-run writes one of its own.
    auto rerunErr = std::make_shared<ErrorCode>();
    // The captured pointers keep the handler, the context and the error value alive until the
    // timer fires.
    network::ScheduleAfter(std::chrono::seconds(getRetryInterval()),
                           [self, ctx, rerunErr] { self->runStep(ctx, *rerunErr); });
}

void GenericRetryHandler::runStep(const std::shared_ptr<ZelCallbackContext>& ctx, ErrorCode& err) {
    std::function<void()> step;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A copy: a handler reached from inside the step may drop this object's last owner.
        step = m_func;
    }
    // The step may release the last other owner; this reference keeps the object alive until the
    // failure is reported.
    const auto self = weak_from_this().lock();
    std::exception_ptr failure;
    try {
        // Thrown inside the try so that an unset step is reported the same way as one that throws.
        if (!step) {
            throw std::logic_error("no step to run");
        }
        step();
        return;
    } catch (...) {
        failure = std::current_exception();
    }
    network::ReportStepFailure(network::ClassifyStepFailure(failure), ctx, std::string(), err);
}

std::shared_ptr<IZelCallback> GenericRetryHandler::restoreOriginal(
    const std::shared_ptr<ZelCallbackContext>& ctx) {
    std::shared_ptr<IZelCallback> original;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        original = m_original;
    }
    if (ctx) {
        // From here on, completions on this context go straight to the original handler, or
        // nowhere if none was set.
        ctx->handler = original;
    }
    return original;
}

}  // namespace zel::http
