#pragma once

// How every transfer function of HttpClient starts: inside the API frame, a promise whose future
// is returned at once, and a detached worker thread that owns copies of the arguments and the
// promise. The caller's ErrorCode is used by the frame alone: the worker and the chain of
// requests write an error value of their own, so nothing touches the caller's object once the
// function has returned.

#include <future>
#include <thread>
#include <type_traits>
#include <utility>

#include "PromiseData.h"
#include "webservice/ApiImplementationGuard.h"

namespace zel::transfer {

// The future of a transfer that never started: ready, holding a default PromiseData.
inline std::future<PromiseData> ReadyDefaultResult() {
    std::promise<PromiseData> promise;
    promise.set_value(PromiseData());
    return promise.get_future();
}

// Starts `worker(copies of args..., promise)` on a detached thread and returns the future.
template <typename Worker, typename... Args>
std::future<PromiseData> LaunchTransfer(const ApiSite& site, ErrorCode& err, Worker worker,
                                        Args&&... args) {
    return ApiImplementationGuard(site, err, ReadyDefaultResult(), [&] {
        std::promise<PromiseData> promise;
        auto future = promise.get_future();
        std::thread(worker, std::decay_t<Args>(std::forward<Args>(args))..., std::move(promise))
            .detach();
        return future;
    });
}

}  // namespace zel::transfer
