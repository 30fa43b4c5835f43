#pragma once

// Small readers shared by the operation tests: what a request sent, what a failure left in the
// ErrorCode, and what the library logged; the check of calls refused before any request; and a
// fixture that makes one attempt per call.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <cpprest/json.h>

#include "Bedrock/ErrorCode.h"
#include "RecordTestSupport.h"
#include "RecordedRequest.h"
#include "ScriptedService.h"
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

// What a refusal leaves in the ErrorCode: its value and a GenericError carrying `message` (and
// named `name`, where given). The value 0 stands for a refusal that only logs: the ErrorCode is
// left without an error category.
struct Refusal {
    int64_t value;
    std::wstring message;
    std::optional<std::wstring> name = std::nullopt;
};

// The refusal of a call that only logs.
inline const Refusal kOnlyLogged{0, {}};

// One call that must be refused before anything is sent. `call` gives what the operation
// reports (true for done); what follows is checked where the table names it.
struct RefusedCase {
    std::string name;
    std::function<bool(ErrorCode&)> call;
    std::optional<Refusal> refusal = std::nullopt;
    // The library's own error lines of this call alone (the capture is cleared before it).
    std::optional<std::vector<std::wstring>> errorLines = std::nullopt;
    // A fragment some line of this call alone holds, diagnostics included.
    std::optional<std::wstring> loggedFragment = std::nullopt;
};

// Runs each case with a fresh ErrorCode: it reports failure and leaves what it names. After them
// all, `service` has received no request.
inline void ExpectRefusedLocally(const ScriptedService& service,
                                 const std::vector<RefusedCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.errorLines || c.loggedFragment) {
            logging::ClearCapture();
        }
        ErrorCode err;
        EXPECT_FALSE(c.call(err));
        if (c.refusal && c.refusal->value == 0) {
            EXPECT_FALSE(err.GetCategory());
        } else if (c.refusal) {
            ExpectGenericFailure(err, c.refusal->value, c.refusal->message);
        }
        if (c.refusal && c.refusal->name) {
            const auto category = HeldCategory<GenericError>(err);
            ASSERT_TRUE(category);
            EXPECT_EQ(category->GetName(), *c.refusal->name);
        }
        if (c.errorLines) {
            EXPECT_EQ(ErrorLines(), *c.errorLines);
        }
        if (c.loggedFragment) {
            EXPECT_TRUE(AnyLogLineHolds(*c.loggedFragment));
        }
    }
    EXPECT_EQ(service.RequestCount(), 0u);
}

// The same for calls that all leave one refusal.
inline void ExpectRefusedLocally(const ScriptedService& service, std::vector<RefusedCase> cases,
                                 const Refusal& refusal) {
    for (auto& c : cases) {
        c.refusal = refusal;
    }
    ExpectRefusedLocally(service, cases);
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
