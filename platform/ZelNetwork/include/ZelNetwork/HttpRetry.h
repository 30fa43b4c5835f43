#pragma once

// Retry policy of the synchronous calls, failure reporting of the asynchronous ones, and the
// handler that re-runs a failed first step of a transfer.

#include <pplx/pplxtasks.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Bedrock/Callback.h"
#include "Bedrock/ErrorCode.h"
#include "ZelNetwork/ZelNetworkExport.h"

namespace zel::http {

// Retries after a failed attempt; 0 means one attempt.
ZELNETWORK_API unsigned int getRetryLimitation();
// Seconds between two attempts; 0 means no wait.
ZELNETWORK_API unsigned int getRetryInterval();

// Waits `delay` (nothing when it is not positive) before an attempt is made again: sleeps, or
// hands the delay to the sleeper set through Control.h.
ZELNETWORK_API void WaitBeforeRetry(std::chrono::milliseconds delay);

// Whether a failure is transient, so that the same request may pass when it is made again. One
// judgement with the two entry points the retries need:
// - IsTransientFailure, for a synchronous call, from the HttpError it left: transport failures
//   and answers with a 5xx status yes; 4xx answers, local failures (parse errors, refused
//   arguments) and the library's own error kinds no;
// - IsTransientStatus, for a step of an asynchronous transfer, from the status its handler was
//   told: a passing server or gateway failure (502, 503, 504), and 503 also for a step that got
//   no answer at all. 500 is not among them: the library reports its own unusable answers (a
//   compressed body without its header, an exception) with it.
ZELNETWORK_API bool IsTransientFailure(const HttpError& error);
ZELNETWORK_API bool IsTransientStatus(int status);

// Whether the request of a call that failed with this error cannot have reached the service: the
// connection itself failed (refused, host or network unreachable), so no byte of the request
// left the machine. A timeout, a connection lost after sending and any answer may have followed
// a request that arrived.
ZELNETWORK_API bool NeverReachedService(const HttpError& error);

// Whether a synchronous call that failed with this error may run again: IsTransientFailure, or
// the judgement a host set through Control.h.
ZELNETWORK_API bool CalculateIsNeedRetryRequest(std::shared_ptr<HttpError> error, ErrorCode& err);

// The last continuation of an asynchronous request. Does nothing when the chain succeeded;
// otherwise leaves an HttpError in err, clears the context's propagate flag and reports to the
// context's handler (text overload) with status 503 when no answer came and 500 for any other
// failure.
ZELNETWORK_API void HandleCasablancaException(pplx::task<void> finished,
                                              std::shared_ptr<ZelCallbackContext> ctx,
                                              const std::string& operation, ErrorCode& err);

// Stands in the context as the handler of one step: a completion whose status IsTransientStatus
// accepts re-runs the step after the retry interval, up to the retry limit; every other completion
// goes to the original handler, with the context's handler set back to it. A re-run keeps nothing
// of the completion that asked for it: a step that fails while it is set up again is reported with
// an error value the re-run owns.
class ZELNETWORK_API GenericRetryHandler
    : public IZelFileCallback,
      public std::enable_shared_from_this<GenericRetryHandler> {
public:
    GenericRetryHandler();
    ~GenericRetryHandler() override;

    void setOriginalHandler(std::shared_ptr<IZelCallback> handler);
    void setOriginalPropogation(bool propagate);
    void setFunc(std::function<void()> func);

    // Runs the step. A step that throws while it is set up is reported like a failed step.
    void execute(std::shared_ptr<ZelCallbackContext> ctx, ErrorCode& err);

    void on_complete(int status, const std::wstring& text, const std::string& operation,
                     std::shared_ptr<ZelCallbackContext> ctx, ErrorCode& err) override;
    void on_complete(int status, const std::wstring& text, const std::vector<unsigned char>& bytes,
                     const std::string& operation, std::shared_ptr<ZelCallbackContext> ctx,
                     ErrorCode& err) override;

private:
    bool takeRetry(int status);
    void scheduleRetry(const std::shared_ptr<GenericRetryHandler>& self,
                       const std::shared_ptr<ZelCallbackContext>& ctx, ErrorCode& err);
    void runStep(const std::shared_ptr<ZelCallbackContext>& ctx, ErrorCode& err);
    std::shared_ptr<IZelCallback> restoreOriginal(const std::shared_ptr<ZelCallbackContext>& ctx);

    mutable std::mutex m_mutex;
    std::shared_ptr<IZelCallback> m_original;
    bool m_originalPropagate = false;
    std::function<void()> m_func;
    unsigned int m_retriesMade = 0;
};

}  // namespace zel::http
