/*
 * Each handler call is turned into a Completion by Record and added to the handler's own
 * CompletionLog. The log is guarded by a mutex, since the call may arrive on another thread than
 * the one running the test. A test waits with WaitFor until enough calls are in, then examines the
 * copy that Calls returns.
 */
#pragma once

// Completion handlers that record every call, for the tests of the asynchronous contract.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Bedrock/Callback.h"

namespace zel::testing_network {

// A snapshot taken during the call: propagate keeps the value the handler saw, even if the context
// changes later. viaBytes tells which overload ran.
struct Completion {
    int status = 0;
    std::wstring text;
    std::vector<unsigned char> bytes;
    std::string operation;
    bool viaBytes = false;
    bool propagate = false;
    // Not owned: a handler that kept itself would never be released.
    const IZelCallback* handlerDuringCall = nullptr;
};

class CompletionLog {
public:
    void Add(Completion completion) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_calls.push_back(std::move(completion));
        }
        // Notified after the lock is released, so that a woken waiter does not run straight into a
        // mutex still held here.
        m_changed.notify_all();
    }

    // Returns false on timeout. Calls recorded before the wait count too, because the condition is
    // tested first. More calls than asked for also satisfy it, so a test for an exact number must
    // check the size of Calls.
    bool WaitFor(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&] { return m_calls.size() >= count; });
    }

    std::vector<Completion> Calls() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Completion> m_calls;
};

// A null ctx is accepted and recorded as propagate false with no handler.
inline Completion Record(int status, const std::wstring& text,
                         const std::vector<unsigned char>& bytes, const std::string& operation,
                         const std::shared_ptr<ZelCallbackContext>& ctx, bool viaBytes) {
    Completion c;
    c.status = status;
    c.text = text;
    c.bytes = bytes;
    c.operation = operation;
    c.viaBytes = viaBytes;
    c.propagate = ctx ? ctx->propagate : false;
    c.handlerDuringCall = ctx ? ctx->handler.get() : nullptr;
    return c;
}

class RecordingTextHandler : public IZelCallback {
public:
    void on_complete(int status, const std::wstring& text, const std::string& operation,
                     std::shared_ptr<ZelCallbackContext> ctx, ErrorCode&) override {
        log.Add(Record(status, text, {}, operation, ctx, false));
    }

    CompletionLog log;
};

// Overrides both overloads, so a test can see which one was chosen; the text overload leaves bytes
// empty.
class RecordingFileHandler : public IZelFileCallback {
public:
    void on_complete(int status, const std::wstring& text, const std::string& operation,
                     std::shared_ptr<ZelCallbackContext> ctx, ErrorCode&) override {
        log.Add(Record(status, text, {}, operation, ctx, false));
    }
    void on_complete(int status, const std::wstring& text, const std::vector<unsigned char>& bytes,
                     const std::string& operation, std::shared_ptr<ZelCallbackContext> ctx,
                     ErrorCode&) override {
        log.Add(Record(status, text, bytes, operation, ctx, true));
    }

    CompletionLog log;
};

}  // namespace zel::testing_network
