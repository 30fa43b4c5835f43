#pragma once

// The shape of most facade operations: one web-service operation under the retry wrapper,
// inside the API frame of the public operation that runs it.

#include <utility>

#include "Bedrock/ErrorCode.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkCommon.h"

namespace zel {

// Runs `operation(err, args...)` with retries inside the frame of `site` and returns what
// `accept` makes of the wrapper's result; `accept` runs inside the frame too, so it may look at
// the out-parameters the operation filled. The failure value is also the wrapper's initial
// result.
template <typename R, typename Accept, typename... Params, typename... Args>
R RetriedInFrameThen(const ApiSite& site, R failureValue, Accept&& accept,
                     R (*operation)(ErrorCode&, Params...), ErrorCode& err, Args&&... args) {
    return ApiImplementationGuard(site, err, failureValue, [&]() -> R {
        return accept(http::SendNormalRequestWithRetry(operation, failureValue, err,
                                                       std::forward<Args>(args)...));
    });
}

// Runs `operation(err, args...)` with retries inside the frame of `site`; the failure value is
// also the wrapper's initial result.
//
//   return RetriedInFrame(ZEL_API_SITE("zel::IssueManager::SolveIssue"), false,
//                         &ZelWebService::SolveIssue, err, userId, issueId, memo);
template <typename R, typename... Params, typename... Args>
R RetriedInFrame(const ApiSite& site, R failureValue, R (*operation)(ErrorCode&, Params...),
                 ErrorCode& err, Args&&... args) {
    return RetriedInFrameThen(
        site, failureValue, [](R result) { return result; }, operation, err,
        std::forward<Args>(args)...);
}

}  // namespace zel
