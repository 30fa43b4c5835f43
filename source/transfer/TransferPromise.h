#pragma once

// The promise behind a transfer's future, as its completion handler holds it: fulfilled once,
// a later attempt logged instead of thrown, so that nothing leaves a completion.

#include <exception>
#include <future>
#include <string>

#include "PromiseData.h"

namespace zel::transfer {

// Where a handler logs: the source file, a line in it and its qualified operation name
// ("UploadFileHandler::on_complete").
struct HandlerSite {
    const char* file;
    int line;
    const char* operation;
};

// A failed transfer's result. Its message may come from an answer (an authority answer holds
// signed URLs), so it is sanitized like a log line.
PromiseData FailureResult(int code, const std::wstring& text);

class TransferPromise {
public:
    explicit TransferPromise(HandlerSite site);

    // The worker hands over the caller's promise before anything else.
    void Adopt(std::promise<PromiseData> promise);

    // Fulfils the promise; a second call changes nothing and is logged.
    void Fulfil(PromiseData result);

    // Logs the failure and fulfils with (false, -1, its text).
    void FulfilWithException(std::exception_ptr failure);

    // An error line at the handler's site.
    void LogAt(const std::wstring& message) const;

    const HandlerSite& Site() const { return m_site; }

private:
    const HandlerSite m_site;
    std::promise<PromiseData> m_promise;
};

}  // namespace zel::transfer
