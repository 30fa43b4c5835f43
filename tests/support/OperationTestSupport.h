#pragma once

// Small readers shared by the operation tests: what a request sent, what a failure left in the
// ErrorCode, and what the library logged; and a fixture that makes one attempt per call.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <cpprest/json.h>

#include "Bedrock/ErrorCode.h"
#include "RecordTestSupport.h"
#include "RecordedRequest.h"
#include "ServiceFixture.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/Control.h"
#include "zelcompat/StringT.h"

namespace zel::test {

// The JSON body a request carried.
inline web::json::value BodyJson(const RecordedRequest& request) {
    return JsonOf(request.Payload());
}

template <typename Category>
std::shared_ptr<Category> HeldCategory(const ErrorCode& err) {
    return std::dynamic_pointer_cast<Category>(err.GetCategory());
}

// A failure the library raised itself: `value`, and a GenericError carrying `message`.
inline void ExpectGenericFailure(const ErrorCode& err, int64_t value, const std::wstring& message) {
    EXPECT_EQ(err.GetValue(), value);
    const auto category = HeldCategory<GenericError>(err);
    ASSERT_TRUE(category);
    EXPECT_EQ(category->GetErrorMessage(), message);
}

// The library's own error lines since the capture was last cleared (stand-in diagnostics left
// out).
inline std::vector<std::wstring> ErrorLines() {
    std::vector<std::wstring> lines;
    for (const auto& record : logging::CapturedLines()) {
        if (record.level == logging::LogLevel::Error && !record.diagnostic) {
            lines.push_back(record.message);
        }
    }
    return lines;
}

// Whether any captured line, diagnostics and ErrorAt fields included, holds `fragment`.
inline bool AnyLogLineHolds(const std::wstring& fragment) {
    for (const auto& record : logging::CapturedLines()) {
        if (record.message.find(fragment) != std::wstring::npos ||
            record.tag.find(fragment) != std::wstring::npos) {
            return true;
        }
    }
    return false;
}

// The scripted service with retries off, so that each call makes exactly one attempt.
class SingleAttemptFixture : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        ZelNetworkControl::SetRetryLimitation(0);
    }

    // The last request the service received.
    RecordedRequest Last() {
        const auto request = Service().LastRequest();
        EXPECT_TRUE(request);
        return request.value_or(RecordedRequest{});
    }
};

}  // namespace zel::test
