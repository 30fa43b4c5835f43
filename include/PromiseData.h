#pragma once

// The result every transfer function hands out through its future.

#include <map>
#include <string>

#include "ZelSDKExport.h"

namespace zel {

// The values of PromiseData::code. Any other value is the HTTP status of the step that failed
// (200 when a step answered 200 but the transfer still failed).
namespace TransferResultCode {
constexpr int Success = 200;
constexpr int Refused = 400;  // the arguments were refused before any request
constexpr int Default = -1;   // a default value: the launch failed before the transfer ran
constexpr int JobManagerMissing = 10010;
constexpr int JobUploadFailed = 10011;
constexpr int LocalWriteFailed = 10020;  // downloaded, but the local file could not be written
}  // namespace TransferResultCode

struct ZELSDK_API PromiseData {
    bool success;
    int code;
    std::wstring message;  // on success the transfer's result, on failure the reason
    // Kept for hosts that read them; the library never fills them.
    std::map<std::wstring, int> firstMap;
    std::map<std::wstring, int> secondMap;
    std::string narrowText;

    PromiseData();
    PromiseData(bool success, int code, const std::wstring& message);
    PromiseData(const PromiseData& other);
    PromiseData(PromiseData&& other) noexcept;
    PromiseData& operator=(const PromiseData& other);
    PromiseData& operator=(PromiseData&& other) noexcept;
    ~PromiseData();
};

}  // namespace zel
