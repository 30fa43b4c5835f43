#include <memory>
#include <string>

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

bool DefaultDecision(const HttpError& error) {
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

}  // namespace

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
    return decision ? decision(*error, err) : DefaultDecision(*error);
}

}  // namespace zel::http
