#pragma once

// A project to run the thin service operations on, and readers of what they logged and left
// in the ErrorCode.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ICollaborationProject.h"
#include "OperationTestSupport.h"
#include "ProjectTestSupport.h"
#include "ScriptedAnswer.h"
#include "SignedInFixture.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/ZelWebService.h"

namespace zel::test {

// The wrapper's line after the last attempt failed with an HttpError.
inline const std::wstring kRetriesExhausted =
    L"[ZELSDK]ZelNetworkRetry::SendNormalRequestWithRetry - max retry attempts exceeded";

// The library's own lines of one level since the capture was last cleared.
inline std::vector<std::wstring> LinesAt(logging::LogLevel level) {
    std::vector<std::wstring> lines;
    for (const auto& record : logging::CapturedLines()) {
        if (record.level == level && !record.diagnostic) {
            lines.push_back(record.message);
        }
    }
    return lines;
}

// The ErrorAt lines since the capture was last cleared, as "function: message".
inline std::vector<std::wstring> LocatedLines() {
    std::vector<std::wstring> lines;
    for (const auto& record : logging::CapturedLines()) {
        if (record.located && !record.diagnostic) {
            lines.push_back(utils::toWstring(record.function) + L": " + record.message);
        }
    }
    return lines;
}

// What a refused status left: the network library's status error with that status.
inline void ExpectStatusError(const ErrorCode& err, int status) {
    EXPECT_EQ(err.GetValue(), ZelWebService::kStatusFailure);
    const auto error = HeldCategory<HttpError>(err);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetCode(), status);
}

// One operation run against the project, named for failure messages.
struct ProjectCall {
    const char* name;
    std::function<bool(ICollaborationProject&, ErrorCode&)> run;
};

// The project "p1" over the scripted service, one attempt per request.
class ProjectFacadeFixture : public SingleAttemptFixture {
protected:
    void SetUp() override {
        SingleAttemptFixture::SetUp();
        Service().Script("GET", ProjectPath("p1"), ProjectAnswer("p1"));
        project_ = ICollaborationProject::Load(L"p1");
        ASSERT_TRUE(project_);
        Service().ClearRequests();
        logging::ClearCapture();
    }

    ICollaborationProject& TheProject() { return *project_; }

private:
    std::shared_ptr<ICollaborationProject> project_;
};

// The same, with user "account-1" signed in.
using SignedInProjectFixture = SignedInFixtureOn<ProjectFacadeFixture>;

}  // namespace zel::test
