#pragma once

// The retry wrapper: http::SendNormalRequestWithRetry runs one ZelWebService operation and runs
// it again while it fails with an HttpError that the network library's retry policy lets
// through, unless the operation makes something the service names and its request may have
// reached the service (NetworkIdempotency.h). The API frame is apart, in
// ApiImplementationGuard.h.

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "Bedrock/ErrorCode.h"
#include "Bedrock/Utils.h"
#include "Bedrock/ZelErrorInfoManager.h"
#include "ErrorValue.h"
#include "ZelLogging/ILogManager.h"
#include "ZelNetwork/ExceptionError.h"
#include "ZelNetwork/HttpRetry.h"
#include "ZelNetwork/ZelWebService.h"
#include "webservice/NetworkIdempotency.h"

namespace zel {

namespace http {

// Names of the HttpError an attempt's exception leaves; a REST SDK exception keeps its own code.
inline constexpr ZelWebService::ExceptionNaming kAttemptNaming{ZelWebService::kGenericExceptionName,
                                                               ZelWebService::kGenericExceptionName,
                                                               L"unknown exception", L""};

namespace detail {

// Log place of the wrapper's catch clauses. The line numbers are the ones these log lines have
// always reported, kept fixed for the readers of the log whatever line the code now stands on.
inline constexpr const char* kRetrySourceFile = "NetworkCommon";
inline constexpr const char* kRetryFunction = "zel::http::SendNormalRequestWithRetry";
inline constexpr int kReportedHttpExceptionLine = 122;
inline constexpr int kReportedStdExceptionLine = 129;
inline constexpr int kReportedUnknownExceptionLine = 136;

// How an argument reaches every attempt: an out-parameter (a non-const lvalue reference) is
// bound to the caller's object so that what the last attempt wrote reaches the caller; any
// other parameter is copied once, so every attempt sees the same inputs.
template <typename Param>
using BoundArgument =
    std::conditional_t<std::is_lvalue_reference_v<Param> &&
                           !std::is_const_v<std::remove_reference_t<Param>>,
                       std::reference_wrapper<std::remove_reference_t<Param>>, std::decay_t<Param>>;

// Log line of a caught exception, in the order of ZelWebService::CaughtKind.
inline constexpr int kCaughtLines[] = {kReportedHttpExceptionLine, kReportedStdExceptionLine,
                                       kReportedUnknownExceptionLine};

inline std::wstring CaughtMessage(const ZelWebService::CaughtException& caught) {
    if (caught.kind == ZelWebService::CaughtKind::Unknown) {
        return L"ZelNetworkRetry::SendNormalRequestWithRetry - unknown exception occurred";
    }
    return L"ZelNetworkRetry::SendNormalRequestWithRetry - A generic exception caught: message[" +
           caught.text + L"]";
}

// Inside the catch clause around an attempt.
inline void ReportCaught(ErrorCode& err) {
    const auto caught = ZelWebService::DescribeCurrentException();
    err.Assign(ErrorValue::HTTP_ERROR, ZelWebService::MakeExceptionError(caught, kAttemptNaming));
    ILogManager::Get()->ErrorAt(kRetrySourceFile, kCaughtLines[static_cast<int>(caught.kind)],
                                kRetryFunction, CaughtMessage(caught), L"[ZELSDK]");
}

// One attempt: its result, or the initial result when it threw (the exception then stands in
// `err` as an HttpError, so a passing failure may still be retried).
template <typename R>
R RunAttempt(const std::function<R()>& attempt, const R& initialResult, ErrorCode& err) {
    try {
        return attempt();
    } catch (...) {
        ReportCaught(err);
    }
    return initialResult;
}

enum class AfterAttempt { Stop, Exhausted, Retry };

// What follows an attempt, from what it left in `err` and the operation's resend rule.
inline AfterAttempt DecideAfterAttempt(ErrorCode& err, unsigned int retriesMade, unsigned int limit,
                                       Resend resend) {
    const auto category = err.GetCategory();
    if (!category) {
        return AfterAttempt::Stop;
    }
    auto httpError = std::dynamic_pointer_cast<HttpError>(category);
    if (!httpError) {
        return AfterAttempt::Stop;
    }
    if (retriesMade >= limit) {
        return AfterAttempt::Exhausted;
    }
    if (resend == Resend::OnlyIfUnreached && !NeverReachedService(*httpError)) {
        return AfterAttempt::Stop;
    }
    if (!CalculateIsNeedRetryRequest(std::move(httpError), err)) {
        return AfterAttempt::Stop;
    }
    return AfterAttempt::Retry;
}

inline void ReportRetry(unsigned int retriesMade, unsigned int intervalSeconds) {
    ILogManager::Get()->Warn(
        L"[ZELSDK]ZelNetworkRetry::SendNormalRequestWithRetry - retry attempts[" +
        utils::toWstring(retriesMade) + L"]");
    WaitBeforeRetry(std::chrono::seconds(intervalSeconds));
}

inline void ReportExhausted() {
    ILogManager::Get()->Error(
        L"[ZELSDK]ZelNetworkRetry::SendNormalRequestWithRetry - max retry attempts exceeded");
    ZelErrorInfoManager::getInstance().SetLastError(
        L"Connection is not available with response code: 500", ErrorType_Connection);
}

// The loop: at most limit + 1 attempts, `err` cleared before each.
template <typename R>
R RunWithRetry(const std::function<R()>& attempt, const R& initialResult, ErrorCode& err,
               Resend resend) {
    const unsigned int limit = getRetryLimitation();
    const unsigned int interval = getRetryInterval();
    unsigned int retriesMade = 0;
    R result = initialResult;
    for (;;) {
        err.Clear();
        result = RunAttempt(attempt, initialResult, err);
        const auto next = DecideAfterAttempt(err, retriesMade, limit, resend);
        if (next == AfterAttempt::Exhausted) {
            ReportExhausted();
        }
        if (next != AfterAttempt::Retry) {
            return result;
        }
        ++retriesMade;
        ReportRetry(retriesMade, interval);
    }
}

}  // namespace detail

// Runs `operation(err, args...)` with retries and returns the last attempt's result (the initial
// result for an attempt that threw). `err` is cleared before every attempt, so on return it
// holds what the last attempt left there. An operation that makes what the service names is
// sent again only after a failure that kept its request from the service (NetworkIdempotency.h).
//
//   http::SendNormalRequestWithRetry(&ZelWebService::GetProject, false, err, projectId, payload);
template <typename R, typename... Params, typename... Args>
R SendNormalRequestWithRetry(R (*operation)(ErrorCode&, Params...), R initialResult, ErrorCode& err,
                             Args&&... args) {
    static_assert(sizeof...(Params) == sizeof...(Args),
                  "SendNormalRequestWithRetry: give every argument of the operation after err");
    std::tuple<detail::BoundArgument<Params>...> bound{std::forward<Args>(args)...};
    const std::function<R()> attempt = [operation, &bound, &err]() {
        return std::apply([operation, &err](auto&... values) { return operation(err, values...); },
                          bound);
    };
    return detail::RunWithRetry(attempt, initialResult, err, ResendRuleOf(operation, bound));
}

}  // namespace http
}  // namespace zel
