// Project creation by the project manager, through the public headers: what each overload sends,
// the default space configuration, the id check, and which failures are sent again.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ErrorValue.h"
#include "ICollaborationProjectManager.h"
#include "ProjectModelTypes.h"
#include "ProjectTestSupport.h"
#include "RefusingPort.h"
#include "ZelCommon/Control.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/ZelWebService.h"

namespace zel {
namespace {

using test::Envelope;
using test::ExpectRefusedLocally;
using test::Refusal;
using test::RefusingPort;
using test::ScriptedAnswer;
using Creation = std::function<std::shared_ptr<ICollaborationProject>(ErrorCode&)>;

// Drives the creation calls of the project manager against the scripted service and compares the
// bodies sent, the number of POSTs and the log lines. A creation that succeeds without a template
// is followed by a second POST, which stores the default space configuration, so tests that expect
// it script both paths. The base fixture allows one attempt per request; CreationRetryTest raises
// the limit to show how creation by name and creation by id differ after a failure.
constexpr char kCreatePath[] = "/project/v3/projects";
// Holds "p-new", the id in the scripted creation answer: the default configuration is stored under
// the id that came back, even when the caller sent kGuid.
constexpr char kSpaceConfigPath[] = "/project/config/scope/Project/p-new/type/SpaceConfig";
constexpr wchar_t kGuid[] = L"3f2504e0-4f89-11d3-9a0c-0305e82c3301";

ICollaborationProjectManager& Manager() {
    return *ICollaborationProjectManager::Get();
}

class ProjectCreationTest : public test::SingleAttemptFixture {
protected:
    void ScriptCreation(std::vector<ScriptedAnswer> answers = {
                            ScriptedAnswer::Json(200, Envelope(test::ProjectJson("p-new")))}) {
        Service().Script("POST", kCreatePath, std::move(answers));
    }
    // Counts requests, so one creation that was sent three times counts as 3.
    size_t Creations() { return Service().RequestsTo("POST", kCreatePath).size(); }
    size_t SpaceConfigs() { return Service().RequestsTo("POST", kSpaceConfigPath).size(); }
};

// One creation overload with what it must send and log. A null pointer demands absence, which
// differs from an empty text: an empty `templateSent` still requires a "templateId" member.
struct Overload {
    const char* label;
    Creation create;
    const char* idSent;              // null: no "id" member
    const char* templateSent;        // the "templateId" member
    const wchar_t* spaceConfigLine;  // null: no default space configuration
};

// Beginnings of the log line about the default configuration; "成功" follows on success and "失败" on
// failure. They are defined before the parameter rows, which keep c_str() pointers into them.
const std::wstring kCreateLine = L"创建项目添加默认空间配置";
const std::wstring kTestLine = L"测试项目添加默认空间配置";

class CreationOverloadTest : public ProjectCreationTest,
                             public ::testing::WithParamInterface<Overload> {};

TEST_P(CreationOverloadTest, SendsTheRequestAndAddsTheDefaultSpaceConfigWhenItHasNoTemplate) {
    ScriptCreation();
    Service().Script("POST", kSpaceConfigPath, ScriptedAnswer::Json(200, "{}"));
    ErrorCode err;

    const auto project = GetParam().create(err);

    ASSERT_TRUE(project);
    EXPECT_EQ(project->GetId(), L"p-new");
    EXPECT_EQ(project->GetName(), L"项目p-new");
    const auto body = test::BodyJson(Service().RequestsTo("POST", kCreatePath).at(0));
    EXPECT_EQ(body.at(ZSTR("name")).as_string(), "新项目");
    EXPECT_EQ(body.at(ZSTR("status")).as_string(), "Suspended");
    EXPECT_EQ(body.at(ZSTR("description")).as_string(), "");
    // at() throws when the member is missing, so "templateId" has to be sent even without a
    // template, as an empty text.
    EXPECT_EQ(body.at(ZSTR("templateId")).as_string(), GetParam().templateSent);
    EXPECT_EQ(body.has_field(ZSTR("id")), GetParam().idSent != nullptr);
    if (GetParam().idSent) {
        EXPECT_EQ(body.at(ZSTR("id")).as_string(), GetParam().idSent);
    }
    const bool configured = GetParam().spaceConfigLine != nullptr;
    EXPECT_EQ(SpaceConfigs(), configured ? 1u : 0u);
    // `configured` is tested first because comparing a null pointer with a wstring would read
    // through it. The comparison is by content, not by address.
    EXPECT_EQ(test::AnyLogLineHolds(kTestLine),
              configured && GetParam().spaceConfigLine == kTestLine);
    if (configured) {
        EXPECT_TRUE(test::AnyLogLineHolds(GetParam().spaceConfigLine + std::wstring(L"成功")));
    }
}

// The labels become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Overloads, CreationOverloadTest,
    ::testing::Values(Overload{"ByNameWithError",
                               [](ErrorCode& err) {
                                   return Manager().CreateProject(L"新项目",
                                                                  ProjectStatus::Suspended, err);
                               },
                               nullptr, "", kCreateLine.c_str()},
                      Overload{"ByNameWithTemplate",
                               [](ErrorCode&) {
                                   return Manager().CreateProject(
                                       L"新项目", ProjectStatus::Suspended, L"tpl-1");
                               },
                               nullptr, "tpl-1", nullptr},
                      Overload{"ByNameWithEmptyTemplate",
                               [](ErrorCode&) {
                                   // An empty template counts as none: the default configuration
                                   // is added, but logged under kTestLine, where the by-name
                                   // overload with an ErrorCode writes kCreateLine.
                                   return Manager().CreateProject(
                                       L"新项目", ProjectStatus::Suspended, std::wstring());
                               },
                               nullptr, "", kTestLine.c_str()},
                      Overload{"ByIdWithError",
                               [](ErrorCode& err) {
                                   return Manager().CreateProjectById(
                                       L"新项目", ProjectStatus::Suspended, kGuid, err);
                               },
                               "3f2504e0-4f89-11d3-9a0c-0305e82c3301", "", kTestLine.c_str()},
                      Overload{"ByIdWithTemplate",
                               [](ErrorCode&) {
                                   return Manager().CreateProjectById(
                                       L"新项目", ProjectStatus::Suspended, kGuid, L"tpl-2");
                               },
                               "3f2504e0-4f89-11d3-9a0c-0305e82c3301", "tpl-2", nullptr}),
    [](const ::testing::TestParamInfo<Overload>& info) { return info.param.label; });

TEST_F(ProjectCreationTest, IdThatIsNoGuidSendsNothing) {
    // A success is scripted so that an id that slipped through would create a project and fail the
    // test.
    ScriptCreation();
    // An empty text, free text, a last group of 11 digits instead of 12, and a slash in place of
    // the first hyphen at the right length.
    for (const std::wstring id : {L"", L"p-1", L"3f2504e0-4f89-11d3-9a0c-0305e82c330",
                                  L"3f2504e0/4f89-11d3-9a0c-0305e82c3301"}) {
        logging::ClearCapture();
        ErrorCode err;
        EXPECT_FALSE(Manager().CreateProjectById(L"新项目", ProjectStatus::Ongoing, id, err));
        EXPECT_FALSE(Manager().CreateProjectById(L"新项目", ProjectStatus::Ongoing, id, L"t"));
        // The refusal shows only as null and in the log: one line per overload, hence two per id
        // after the capture was cleared.
        EXPECT_FALSE(err.HasError());
        EXPECT_EQ(test::ErrorLines(),
                  std::vector<std::wstring>(2, L"[ZELSDK]projectId is not a valid guid."));
    }
    EXPECT_EQ(Service().RequestCount(), 0u);
}

TEST_F(ProjectCreationTest, RefusedArgumentsAreReportedUnsent) {
    ScriptCreation();
    // The inner lambda copies its captures because it runs after this one has returned and the
    // parameters are gone.
    const auto create = [](std::wstring name, ProjectStatus status) {
        return [name, status](ErrorCode& err) {
            return Manager().CreateProject(name, status, err) != nullptr;
        };
    };
    const std::wstring failure = L"fail to create project.";
    // Unlike a bad guid, which leaves the ErrorCode clear, these refusals are expected in it as
    // FAILED with a message.
    ExpectRefusedLocally(
        Service(),
        {{"no name", create(L"", ProjectStatus::Ongoing),
          Refusal{ErrorValue::FAILED, L"data.name is empty"}, std::nullopt, failure},
         {"unknown status", create(L"n", static_cast<ProjectStatus>(3)),
          Refusal{ErrorValue::FAILED, L"invalid projectStatus"}, std::nullopt, failure}});
}

TEST_F(ProjectCreationTest, FailedDefaultSpaceConfigStillGivesTheProject) {
    ScriptCreation();
    Service().Script("POST", kSpaceConfigPath, ScriptedAnswer::Json(403, "{}"));
    ErrorCode err;

    const auto project = Manager().CreateProject(L"新项目", ProjectStatus::Ongoing, err);

    // The project already exists when the second request is refused, so the caller gets it
    // together with a set ErrorCode. Whether the creation worked must be judged by the pointer.
    ASSERT_TRUE(project);
    EXPECT_EQ(project->GetId(), L"p-new");
    EXPECT_TRUE(test::AnyLogLineHolds(kCreateLine + L"失败"));
    EXPECT_TRUE(err.HasError());
}

// ----- Which failures are sent again ------------------------------------------------------------

class CreationRetryTest : public ProjectCreationTest {
protected:
    void SetUp() override {
        ProjectCreationTest::SetUp();
        // The limit counts repeats, not attempts: 2 allows three requests, as
        // CreationByIdKeepsTheRetries shows. It is set after the base SetUp so that this value is
        // the one in force.
        ZelNetworkControl::SetRetryLimitation(2);
    }
};

// The service assigns the id of a project created by name: after a failure that may have reached
// it, sending again could make a second project.
TEST_F(CreationRetryTest, CreationByNameIsNotSentAgainOnceItMayHaveArrived) {
    const struct {
        const char* label;
        ScriptedAnswer answer;
        const wchar_t* errorName;
    } cases[] = {
        {"connection lost after sending", ScriptedAnswer::Dropped(),
         ZelWebService::kConnectionErrorName},
        {"server error", ScriptedAnswer::Json(503, "{}"), ZelWebService::kStatusErrorName}};
    for (const auto& c : cases) {
        Service().ClearRequests();
        ScriptCreation({c.answer});
        ErrorCode err;

        EXPECT_FALSE(Manager().CreateProject(L"新项目", ProjectStatus::Ongoing, err)) << c.label;

        // One request, although the limit would allow three.
        EXPECT_EQ(Creations(), 1u) << c.label;
        const auto error = test::HeldCategory<HttpError>(err);
        ASSERT_TRUE(error) << c.label;
        EXPECT_EQ(error->GetName(), c.errorName) << c.label;
    }
}

TEST_F(CreationRetryTest, CreationByNameIsSentAgainWhenTheConnectionWasRefused) {
    // A refused connection cannot have delivered the request, so even without an id from the
    // caller a repeat cannot make a second project.
    const RefusingPort refusing;
    ASSERT_NE(refusing.Port(), 0);
    ASSERT_TRUE(config::SetServiceUrl(L"project", refusing.BaseUrl(L"project")));
    ErrorCode err;

    EXPECT_FALSE(Manager().CreateProject(L"新项目", ProjectStatus::Ongoing, err));

    // The scripted service sees none of these requests, so the log is the evidence that both
    // repeats were made.
    EXPECT_TRUE(test::AnyLogLineHolds(L"retry attempts[2]"));
    EXPECT_TRUE(test::AnyLogLineHolds(L"max retry attempts exceeded"));
    const auto error = test::HeldCategory<HttpError>(err);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetName(), ZelWebService::kConnectionErrorName);
}

TEST_F(CreationRetryTest, CreationByIdKeepsTheRetries) {
    // The first POST is dropped, the second gets 503 and the third succeeds, which uses up the two
    // repeats. The caller fixes the id, so a repeat names the same project.
    ScriptCreation({ScriptedAnswer::Dropped(), ScriptedAnswer::Json(503, "{}"),
                    ScriptedAnswer::Json(200, Envelope(test::ProjectJson("p-new")))});
    Service().Script("POST", kSpaceConfigPath, ScriptedAnswer::Json(200, "{}"));
    ErrorCode err;

    const auto project = Manager().CreateProjectById(L"新项目", ProjectStatus::Ongoing, kGuid, err);

    ASSERT_TRUE(project);
    EXPECT_EQ(Creations(), 3u);
    // The failures of the first two attempts must not stay behind in the ErrorCode.
    EXPECT_FALSE(err.HasError());
}

}  // namespace
}  // namespace zel
