#pragma once

// Completion handlers for transfer tests: they record every call (which overload, what it was
// given, the propagation flag as the handler saw it) and let a test wait, with a timeout, for
// a number of calls. Continuations call them on the REST SDK's task pool. And the check of the
// one report a failed step makes.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Bedrock/Callback.h"
#include "Bedrock/ErrorCode.h"

namespace zel::test {

struct HandlerCall {
    bool byteOverload = false;
    int status = 0;
    std::wstring text;
    std::vector<unsigned char> bytes;
    std::string operation;
    bool propagate = false;                       // the context's flag during the call
    const ZelCallbackContext* context = nullptr;  // which context was handed in (not owned:
                                                  // the context owns the handler)
    const ErrorCode* err = nullptr;               // which error value the handler was given
    int64_t errValue = 0;
    std::wstring errMessage;
    std::shared_ptr<ErrorCategory> errCategory;
};

class CallRecorder {
public:
    void Record(HandlerCall call) {
        std::function<void()> action;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_calls.push_back(std::move(call));
            action = m_onCall;
        }
        m_changed.notify_all();
        if (action) {
            action();
        }
    }

    // True once at least `count` calls were made; false when `timeout` passes first.
    bool WaitForCalls(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&] { return m_calls.size() >= count; });
    }

    std::vector<HandlerCall> Calls() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

    size_t CallCount() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls.size();
    }

    // Runs after every recorded call, on the caller's thread (to throw, or start a next step).
    void OnCall(std::function<void()> action) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_onCall = std::move(action);
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<HandlerCall> m_calls;
    std::function<void()> m_onCall;
};

inline HandlerCall MakeCall(bool byteOverload, int status, const std::wstring& text,
                            const std::vector<unsigned char>& bytes, const std::string& operation,
                            const std::shared_ptr<ZelCallbackContext>& context,
                            const ErrorCode& err) {
    HandlerCall call;
    call.byteOverload = byteOverload;
    call.status = status;
    call.text = text;
    call.bytes = bytes;
    call.operation = operation;
    call.propagate = context && context->propagate;
    call.context = context.get();
    call.err = &err;
    call.errValue = err.GetValue();
    call.errMessage = err.GetErrorMessage();
    call.errCategory = err.GetCategory();
    return call;
}

// A handler with the text overload only.
class RecordingHandler : public IZelCallback, public CallRecorder {
public:
    void on_complete(int status, const std::wstring& text, const std::string& operation,
                     std::shared_ptr<ZelCallbackContext> context, ErrorCode& err) override {
        Record(MakeCall(false, status, text, {}, operation, context, err));
    }
};

// A handler with both overloads.
class RecordingFileHandler : public IZelFileCallback, public CallRecorder {
public:
    void on_complete(int status, const std::wstring& text, const std::string& operation,
                     std::shared_ptr<ZelCallbackContext> context, ErrorCode& err) override {
        Record(MakeCall(false, status, text, {}, operation, context, err));
    }

    void on_complete(int status, const std::wstring& text, const std::vector<unsigned char>& bytes,
                     const std::string& operation, std::shared_ptr<ZelCallbackContext> context,
                     ErrorCode& err) override {
        Record(MakeCall(true, status, text, bytes, operation, context, err));
    }
};

// A context as a transfer's first step gets it: the handler in place, the flag set.
inline std::shared_ptr<ZelCallbackContext> ContextFor(std::shared_ptr<IZelCallback> handler) {
    auto context = std::make_shared<ZelCallbackContext>();
    context->handler = std::move(handler);
    context->propagate = true;
    return context;
}

// Lets a test wait for the end of a call's chain instead of for a fixed time: a chain holds the
// context it was given until its last continuation has run, and a context made here tells when
// its last owner let it go (and what its flag was then). The state outlives the watch, so a
// chain that ends after a failed test finds it.
class ContextRelease {
public:
    // A context as ContextFor makes it; the test keeps no owner of it.
    std::shared_ptr<ZelCallbackContext> Context(std::shared_ptr<IZelCallback> handler) const {
        const auto state = m_state;
        std::shared_ptr<ZelCallbackContext> context(
            new ZelCallbackContext(), [state](ZelCallbackContext* released) {
                const bool propagate = released->propagate;
                delete released;
                {
                    std::lock_guard<std::mutex> lock(state->mutex);
                    state->released = true;
                    state->propagateAtRelease = propagate;
                }
                state->changed.notify_all();
            });
        context->handler = std::move(handler);
        context->propagate = true;
        return context;
    }

    // True once the context was let go; false when `timeout` passes first.
    bool WaitForRelease(std::chrono::milliseconds timeout = std::chrono::seconds(20)) const {
        std::unique_lock<std::mutex> lock(m_state->mutex);
        return m_state->changed.wait_for(lock, timeout, [&] { return m_state->released; });
    }

    bool PropagateAtRelease() const {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->propagateAtRelease;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool released = false;
        bool propagateAtRelease = false;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// What the one report of a failed step carries, where the test names it: its status (any but
// 200 when none is named), its operation and its text.
struct FailedReport {
    std::optional<int> status = std::nullopt;
    std::optional<std::string> operation = std::nullopt;
    std::optional<std::wstring> text = std::nullopt;
};

// The handler was called once, for a failure, with the context's flag off. Gives that call for
// further checks; none when the handler was not called exactly once.
inline std::optional<HandlerCall> ExpectOneFailedReport(const CallRecorder& handler,
                                                        const FailedReport& expected = {}) {
    const auto calls = handler.Calls();
    EXPECT_EQ(calls.size(), 1u);
    if (calls.size() != 1) {
        return std::nullopt;
    }
    const auto& call = calls.front();
    if (expected.status) {
        EXPECT_EQ(call.status, *expected.status);
    } else {
        EXPECT_NE(call.status, 200);
    }
    if (expected.operation) {
        EXPECT_EQ(call.operation, *expected.operation);
    }
    if (expected.text) {
        EXPECT_EQ(call.text, *expected.text);
    }
    EXPECT_FALSE(call.propagate);
    return call;
}

}  // namespace zel::test
