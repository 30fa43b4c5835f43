#include <memory>
#include <string>
#include <system_error>

#include "NetworkSettings.h"
#include "ZelNetwork/ExceptionError.h"
#include "ZelNetwork/HttpRetry.h"
#include "ZelNetwork/ZelWebService.h"

namespace zel::http {
namespace {

bool IsServerStatus(int status) {
    return status >= 500 && status <= 599;
}

// A REST SDK exception caught around an attempt: a transport failure carries the system error
// behind it; one without (a refused content type, a body read twice) would fail again.
bool IsTransportException(int code) {
    return code != 0 && code != ZelWebService::kStdExceptionCode &&
           code != ZelWebService::kUnknownExceptionCode;
}

// Statuses of an asynchronous step worth asking again.
constexpr int kTransientStepStatuses[] = {502, 503, 504};

// Failures of the connection itself. (The REST SDK reports a refused connection as an
// unreachable host.)
constexpr std::errc kUnconnected[] = {std::errc::connection_refused, std::errc::host_unreachable,
                                      std::errc::network_unreachable};

}  // namespace

bool IsTransientFailure(const HttpError& error) {
    const std::wstring name = error.GetName();
    if (name == ZelWebService::kConnectionErrorName) {
        return true;
    }
    if (name == ZelWebService::kStatusErrorName) {
        return IsServerStatus(error.GetCode());
    }
    if (name == ZelWebService::kGenericExceptionName) {
        return IsTransportException(error.GetCode());
    }
    return false;
}

bool IsTransientStatus(int status) {
    for (const int transient : kTransientStepStatuses) {
        if (status == transient) {
            return true;
        }
    }
    return false;
}

bool NeverReachedService(const HttpError& error) {
    if (error.GetName() != ZelWebService::kConnectionErrorName) {
        return false;
    }
    for (const auto code : kUnconnected) {
        if (error.GetCode() == static_cast<int>(code)) {
            return true;
        }
    }
    return false;
}

unsigned int getRetryLimitation() {
    return network::NetworkSettings::Get().Snapshot().retryLimitation;
}

unsigned int getRetryInterval() {
    return network::NetworkSettings::Get().Snapshot().retryIntervalSeconds;
}

bool CalculateIsNeedRetryRequest(std::shared_ptr<HttpError> error, ErrorCode& err) {
    if (!error) {
        return false;
    }
    const auto decision = network::NetworkSettings::Get().Snapshot().retryDecision;
    return decision ? decision(*error, err) : IsTransientFailure(*error);
}

}  // namespace zel::http
