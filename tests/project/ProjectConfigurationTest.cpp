// A project's axis grid and space configuration on the scripted configuration service: request
// targets, the axis-grid cache (one request per version, a miss after a write), answers that do
// not fit, and the scope names.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "ErrorValue.h"
#include "IAxisGrid.h"
#include "ICollaborationProject.h"
#include "ISpaceConfig.h"
#include "ZelLogging/Testing.h"
#include "project/Project.h"

namespace zel {
namespace {

using test::ConfigPath;
using test::GridAnswer;
using test::ScriptedAnswer;
using test::VersionsPath;

// Runs a loaded project against scripted HTTP answers and checks what came back together with the
// exact requests that went out. The fixture loads the project and then clears the request record,
// so a test counts only its own traffic. Whether a grid read goes out at all depends on the
// version the project holds, so cache tests first fill the cache through the object form. The
// space configuration is asked for anew at each read.
const std::string kProject = "P1";
// Scripts are registered under these bare paths, while recorded targets carry "?version=N" behind
// them, so one script answers reads of different versions.
const std::string kGrid = ConfigPath(kProject, "GridConfig");
const std::string kGridVersions = VersionsPath(kProject, "GridConfig");
const std::string kSpace = ConfigPath(kProject, "SpaceConfig");
const std::string kSpaceVersions = VersionsPath(kProject, "SpaceConfig");

// Builds on the single-attempt fixture because the tests compare exact request lists and error
// lines; a failure that was sent again would add to both.
class ProjectConfigurationTest : public test::SingleAttemptFixture {
protected:
    // The project of `id`, loaded from the project answer at `rawId`'s path.
    std::shared_ptr<ICollaborationProject> LoadProject(const std::string& id = kProject,
                                                       const std::string& rawId = kProject) {
        // The script is matched by the path on the wire, so `rawId` must be the percent-encoded
        // form of `id`; for "P1" the two are equal.
        Service().Script("GET", test::ProjectPath(rawId), test::ProjectAnswer(rawId));
        ErrorCode err;
        auto project = ICollaborationProject::Load(utils::toWstring(id), err);
        EXPECT_TRUE(project) << id;
        // Drops the load's own GET, which would otherwise head the list from Targets().
        Service().ClearRequests();
        return project;
    }

    // The request targets since the project was loaded.
    std::vector<std::string> Targets() {
        std::vector<std::string> targets;
        for (const auto& request : Service().Requests()) {
            targets.push_back(request.method + " " + request.target);
        }
        return targets;
    }

    // A project whose cache holds the grid of `version`.
    std::shared_ptr<ICollaborationProject> ProjectWithCachedGrid(int version) {
        auto project = LoadProject();
        Service().Script("GET", kGrid, GridAnswer(version));
        // Filled through the object form on purpose: GetCachedAxisGridConfig would fetch the text
        // but leave the cache empty.
        EXPECT_TRUE(project->GetAxisGrid(version));
        Service().ClearRequests();
        return project;
    }
};

struct TargetCase {
    const char* name;
    std::function<void(ICollaborationProject&, ErrorCode&)> call;
    std::string target;
};

TEST_F(ProjectConfigurationTest, EachReadSendsOneRequestToItsTarget) {
    const std::vector<TargetCase> cases = {
        {"grid text",
         [](auto& p, auto& err) {
             std::string t;
             p.GetCachedAxisGridConfig(3, t, err);
         },
         kGrid + "?version=3"},
        {"grid object", [](auto& p, auto& err) { p.GetAxisGrid(0, err); }, kGrid + "?version=0"},
        {"latest grid", [](auto& p, auto& err) { p.GetAxisGrid(-1, err); }, kGrid + "?version=-1"},
        {"space text",
         [](auto& p, auto& err) {
             std::wstring t;
             p.GetSpaceConfig(-1, t, err);
         },
         kSpace + "?version=-1"},
        {"space object", [](auto& p, auto& err) { p.GetSpaceConfig(7, err); },
         kSpace + "?version=7"},
        {"space versions", [](auto& p, auto& err) { p.GetSpaceConfigVersions(err); },
         kSpaceVersions},
        {"grid versions", [](auto& p, auto& err) { p.GetAxisGridConfigVersions(err); },
         kGridVersions},
    };
    for (const auto& c : cases) {
        // A new project per case starts with an empty cache, so no grid read can be answered from
        // an earlier case.
        const auto project = LoadProject();
        ErrorCode err;
        c.call(*project, err);
        EXPECT_EQ(Targets(), std::vector<std::string>{"GET " + c.target}) << c.name;
    }
}

TEST_F(ProjectConfigurationTest, ProjectIdIsOnePathSegmentOfTheTarget) {
    // Left unencoded, "/" would split the segment, "?" would start the query and "#" the fragment;
    // they must travel as %2F, %3F and %23.
    const auto project = LoadProject("a/b?c#", "a%2Fb%3Fc%23");
    ASSERT_TRUE(project);

    project->GetAxisGridConfigVersions();

    EXPECT_EQ(Targets(),
              std::vector<std::string>{"GET " + VersionsPath("a%2Fb%3Fc%23", "GridConfig")});
}

TEST_F(ProjectConfigurationTest, SameVersionCostsOneRequestAndTheCachedTextIsTheGridsDocument) {
    const auto project = LoadProject();
    Service().Script("GET", kGrid, GridAnswer(4));
    ErrorCode err;

    IAxisGrid* first = project->GetAxisGrid(4, err);
    IAxisGrid* second = project->GetAxisGrid(4, err);
    std::string text = "before";
    ASSERT_TRUE(project->GetCachedAxisGridConfig(4, text, err));

    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetVersion(), 4);
    // A hit gives the grid's own document, whereas a miss gives the whole record the service sent,
    // so the format of the text depends on the cache.
    EXPECT_EQ(text, test::EmptyGridDocument("cfg-4"));
    EXPECT_EQ(Targets(), std::vector<std::string>{"GET " + kGrid + "?version=4"});
    EXPECT_FALSE(err.HasError());
}

TEST_F(ProjectConfigurationTest, UncachedTextIsTheServicesRecordAsReceived) {
    const auto project = LoadProject();
    Service().Script("GET", kGrid, GridAnswer(4));
    std::string text;
    ErrorCode err;

    ASSERT_TRUE(project->GetCachedAxisGridConfig(4, text, err));
    // The repeat is the proof: had the first call filled the cache, this one would return the
    // grid's document and send nothing.
    ASSERT_TRUE(project->GetCachedAxisGridConfig(4, text, err));

    EXPECT_EQ(text, test::GridRecord(4));
    EXPECT_EQ(Service().RequestCount(), 2u);  // the text form never fills the cache
}

TEST_F(ProjectConfigurationTest, LatestWithTheCachedVersionListedLastCostsOnlyTheList) {
    // `cached` is the version held before the call. With 2 held and the list "[3,1,2]", the last
    // entry is 2, so the held grid is the latest although 3 is larger.
    struct Case {
        int cached;
        std::string list;
    };
    // The service's order counts, not the largest number.
    for (const auto& c : {Case{4, "[1,2,4]"}, Case{2, "[3,1,2]"}}) {
        const auto project = ProjectWithCachedGrid(c.cached);
        IAxisGrid* cached = project->GetAxisGrid(c.cached);
        Service().ClearRequests();
        Service().Script("GET", kGridVersions, ScriptedAnswer::Json(200, c.list));
        std::string text;
        ErrorCode err;

        EXPECT_EQ(project->GetAxisGrid(-1, err), cached) << c.list;
        EXPECT_TRUE(project->GetCachedAxisGridConfig(-1, text, err));

        EXPECT_EQ(text, test::EmptyGridDocument("cfg-" + std::to_string(c.cached)));
        // The list itself is not kept, so each of the two latest reads asks for it again.
        EXPECT_EQ(Targets(),
                  (std::vector<std::string>{"GET " + kGridVersions, "GET " + kGridVersions}));
    }
}

TEST_F(ProjectConfigurationTest, LatestWithoutAKnownLatestVersionAsksTheServiceForMinusOne) {
    // Two ways to have no latest version: a valid but empty list, and a list request that fails.
    // Both must fall back to asking for -1, not to the held grid 4.
    const std::vector<ScriptedAnswer> lists = {ScriptedAnswer::Json(200, "[]"),
                                               ScriptedAnswer::Json(500, "{}")};
    for (const auto& list : lists) {
        const auto project = ProjectWithCachedGrid(4);
        Service().Script("GET", kGridVersions, list);
        Service().Script("GET", kGrid, GridAnswer(6));
        ErrorCode err;

        IAxisGrid* grid = project->GetAxisGrid(-1, err);

        ASSERT_TRUE(grid) << list.status;
        EXPECT_EQ(grid->GetVersion(), 6);
        EXPECT_EQ(Targets(), (std::vector<std::string>{"GET " + kGridVersions,
                                                       "GET " + kGrid + "?version=-1"}));
    }
}

TEST_F(ProjectConfigurationTest, RefusedVersionIsLoggedAndEmptiesTheCache) {
    const auto project = ProjectWithCachedGrid(4);
    Service().Script("GET", kGrid, ScriptedAnswer::Json(404, R"({"msg":"no such version"})"));
    ErrorCode err;

    EXPECT_EQ(project->GetAxisGrid(5, err), nullptr);

    EXPECT_EQ(test::ErrorLines(),
              std::vector<std::wstring>{L"[ZELSDK]Project::GetAxisGridConfig - code:404"});
    const auto error = test::HeldCategory<HttpError>(err);  // the network library's status error
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetCode(), 404);
    // Nothing is cached any more: the text form asks the service again.
    Service().Script("GET", kGrid, GridAnswer(4));
    std::string text;
    EXPECT_TRUE(project->GetCachedAxisGridConfig(4, text, err));
    // The whole record, not the grid's document, shows a miss: the failed read of version 5 also
    // dropped grid 4.
    EXPECT_EQ(text, test::GridRecord(4));
}

TEST_F(ProjectConfigurationTest, WriteLeavesTheCacheAndTheNextLatestLoadsTheNewVersion) {
    const auto project = ProjectWithCachedGrid(4);
    IAxisGrid* cached = project->GetAxisGrid(4);
    Service().Script("POST", kGrid, ScriptedAnswer::Json(200, "{}"));
    ErrorCode err;

    ASSERT_TRUE(project->UpdateAxisGrid(*cached, err));
    // A write does not touch the held grid, so version 4 is still a hit and the pointer stays the
    // same.
    EXPECT_EQ(project->GetAxisGrid(4, err), cached);

    const auto posted = Service().RequestsTo("POST", kGrid);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(test::BodyJson(posted[0]), test::JsonOf(test::EmptyGridDocument("cfg-4")));
    Service().ClearRequests();
    // The list now ends in 5 while 4 is held, so the latest read misses and asks for version 5 by
    // its number, not for -1.
    Service().Script("GET", kGridVersions, ScriptedAnswer::Json(200, "[4,5]"));
    Service().Script("GET", kGrid, GridAnswer(5));

    IAxisGrid* latest = project->GetAxisGrid(-1, err);

    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->GetVersion(), 5);
    EXPECT_EQ(Targets(),
              (std::vector<std::string>{"GET " + kGridVersions, "GET " + kGrid + "?version=5"}));
}

TEST_F(ProjectConfigurationTest, RefusedWriteIsFalse) {
    const auto project = LoadProject();
    const auto grid = IAxisGrid::Create();
    Service().Script("POST", kGrid, ScriptedAnswer::Json(403, "{}"));

    EXPECT_FALSE(project->UpdateAxisGrid(*grid));
}

TEST_F(ProjectConfigurationTest, SpaceConfigurationIsReadEachTimeInBothForms) {
    const auto project = LoadProject();
    Service().Script("GET", kSpace, ScriptedAnswer::Json(200, test::SpaceRecord(kProject, 3)));
    ErrorCode err;
    std::wstring text;

    ASSERT_TRUE(project->GetSpaceConfig(3, text, err));
    // The second read of version 3 goes to the service again, unlike the grid's, which is why two
    // requests are expected below.
    const auto config = project->GetSpaceConfig(3, err);

    EXPECT_EQ(test::JsonOf(utils::UnicodeToUtf8(text)),
              test::JsonOf(test::SpaceRecord(kProject, 3)));
    ASSERT_TRUE(config);
    EXPECT_EQ(config->GetVersion(), 3);
    ASSERT_EQ(config->GetItems().size(), 1u);
    EXPECT_EQ(Service().RequestCount(), 2u);
    EXPECT_FALSE(err.HasError());
}

TEST_F(ProjectConfigurationTest, VersionListsKeepTheServicesOrder) {
    const auto project = LoadProject();
    Service().Script("GET", kSpaceVersions, ScriptedAnswer::Json(200, "[3,1,2]"));
    Service().Script("GET", kGridVersions, ScriptedAnswer::Json(200, "[]"));
    ErrorCode err;

    EXPECT_EQ(project->GetSpaceConfigVersions(err), (std::vector<int>{3, 1, 2}));
    // An empty list is a valid answer and leaves the ErrorCode clear. An answer that does not fit
    // also returns an empty list, so only the ErrorCode tells the two apart.
    EXPECT_TRUE(project->GetAxisGridConfigVersions(err).empty());
    EXPECT_FALSE(err.HasError());
}

TEST_F(ProjectConfigurationTest, AnswersThatDoNotFitFailInTheFrame) {
    // An answer that cannot be used and the check for it. `failed` returns true when the call gave
    // its failure value: an empty list, false or null.
    struct Case {
        const char* name;
        std::string path;
        ScriptedAnswer answer;
        std::function<bool(ICollaborationProject&, ErrorCode&)> failed;
    };
    // The answers have status 200, so the failure arises while reading the body. In [1,"2"] one
    // wrong entry discards the whole list, the valid 1 included.
    const std::vector<Case> cases = {
        {"list as an object", kGridVersions, ScriptedAnswer::Json(200, R"({"versions":[1]})"),
         [](auto& p, auto& err) { return p.GetAxisGridConfigVersions(err).empty(); }},
        {"list of texts", kSpaceVersions, ScriptedAnswer::Json(200, R"([1,"2"])"),
         [](auto& p, auto& err) { return p.GetSpaceConfigVersions(err).empty(); }},
        {"space text not JSON", kSpace, ScriptedAnswer::Json(200, "{"),
         [](auto& p, auto& err) {
             std::wstring text = L"kept";
             return !p.GetSpaceConfig(1, text, err) && text == L"kept";
         }},
        {"space record without version", kSpace,
         ScriptedAnswer::Json(200, R"({"scopeEntityId":"P1","configValue":"{}"})"),
         [](auto& p, auto& err) { return !p.GetSpaceConfig(1, err); }},
    };
    for (const auto& c : cases) {
        const auto project = LoadProject();
        Service().Script("GET", c.path, c.answer);
        // Without this, the log line of an earlier case could satisfy the check at the end of the
        // loop.
        logging::ClearCapture();
        ErrorCode err;

        EXPECT_TRUE(c.failed(*project, err)) << c.name;

        // HTTP_ERROR is set although the status was 200: the exception is caught inside the call,
        // logged and turned into this value.
        EXPECT_EQ(err.GetValue(), ErrorValue::HTTP_ERROR) << c.name;
        EXPECT_TRUE(test::AnyLogLineHolds(L"[A generic exception caught]")) << c.name;
    }
}

TEST_F(ProjectConfigurationTest, RecordTheLoaderRefusesCachesNothing) {
    const auto project = ProjectWithCachedGrid(4);
    // The record itself is valid JSON, but its "configValue" text is a lone "{", which is no
    // complete document.
    Service().Script("GET", kGrid, ScriptedAnswer::Json(200, R"({"version":5,"configValue":"{"})"));
    ErrorCode err;

    EXPECT_EQ(project->GetAxisGrid(5, err), nullptr);
    // A refused document is not reported in the ErrorCode, so the null pointer is the sign to test
    // for.
    EXPECT_FALSE(err.HasError());

    Service().Script("GET", kGrid, GridAnswer(4));
    IAxisGrid* reloaded = project->GetAxisGrid(4, err);
    ASSERT_TRUE(reloaded);
    // One request for version 5 and one for 4: the refused load had dropped the held grid 4, or
    // the reload would have been a hit and the count 1.
    EXPECT_EQ(Service().RequestsTo("GET", kGrid).size(), 2u);
}

TEST_F(ProjectConfigurationTest, FailedTextReadKeepsTheCallersText) {
    const auto project = LoadProject();
    Service().Script("GET", kGrid, ScriptedAnswer::Json(500, "{}"));
    std::string text = "kept";
    ErrorCode err;

    EXPECT_FALSE(project->GetCachedAxisGridConfig(2, text, err));

    EXPECT_EQ(text, "kept");
    EXPECT_EQ(test::ErrorLines(),
              std::vector<std::wstring>{L"[ZELSDK]Project::GetAxisGridConfig - code:500"});
}

TEST(ConfigScopeNameTest, OnlyTheProjectScopeHasAName) {
    EXPECT_EQ(GetScopeName(ConfigScope::Project), L"Project");
    // Other numbers, negative ones included, give an empty text and do not fall back to Project.
    EXPECT_EQ(GetScopeName(static_cast<ConfigScope>(1)), L"");
    EXPECT_EQ(GetScopeName(static_cast<ConfigScope>(-1)), L"");
}

}  // namespace
}  // namespace zel
