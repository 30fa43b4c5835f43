// The bridge the sibling libraries reach through IZelBridge, against the scripted service: the
// project lookup by modelling id, the configuration texts and version lists, the forwarded and
// retried dataset calls, and eight threads calling at once.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Bedrock/IZelBridge.h"
#include "ConfigTestSupport.h"
#include "DatasetMetaKey.h"
#include "IAxisGrid.h"
#include "ICollaborationProjectManager.h"
#include "ZelLogging/Testing.h"

namespace zel {
namespace {

using test::ScriptedAnswer;
using test::UniqueId;

constexpr char kModelingPath[] = "/project/dataset/modelingid";
// Sizes three things that must agree: the threads started, the start count they wait on and the
// slots for their results.
constexpr int kThreads = 8;

// Dereferences without a check. SetUp asserts that the bridge is installed, and a failure there
// keeps the test body from running.
IZelBridge& Bridge() {
    return *IZelBridge::GetBridge();
}

class ZelBridgeTest : public test::ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        ASSERT_NE(IZelBridge::GetBridge(), nullptr);
    }

    // A fresh modelling id whose project is `projectId`.
    std::wstring KnownModelingId(const std::string& projectId) {
        // Two answers are needed: the lookup turns the modelling id into a project id, and the GET
        // then loads that project.
        Service().Script("POST", kModelingPath, test::ModelingAnswer(projectId, "d-" + projectId));
        Service().Script("GET", test::ProjectPath(projectId), test::ProjectAnswer(projectId));
        // The project manager keeps its caches for the whole process, so a modelling id used by an
        // earlier test could be answered without the lookup scripted here.
        return utils::toWstring(UniqueId("m"));
    }

    // RequestsTo matches on the path without its query, while target keeps the query. This is how
    // the tests see which version or key was asked for.
    std::vector<std::string> TargetsTo(const std::string& path) {
        std::vector<std::string> targets;
        for (const auto& request : Service().RequestsTo("GET", path)) {
            targets.push_back(request.target);
        }
        return targets;
    }
};

std::size_t NullProjectLines() {
    std::size_t count = 0;
    for (const auto& record : logging::CapturedLines()) {
        // A line counts when the message, the tag and the function all match. The rfind from
        // position 0 is a prefix test, so a line from any method of ZelBridge is accepted.
        count += record.message == L"null pointer to project" && record.tag == L"[ZELSDK]" &&
                 record.function.rfind("zel::ZelBridge::", 0) == 0;
    }
    return count;
}

TEST_F(ZelBridgeTest, ModelingIdWithoutProjectFailsWithOneLineAndKeepsTheOutput) {
    // Each call returns true when the bridge method failed and its output still holds the value
    // put there beforehand.
    struct Case {
        const char* name;
        std::function<bool(const std::wstring&, ErrorCode&)> call;
    };
    const std::vector<Case> cases = {
        {"space text",
         [](const std::wstring& id, ErrorCode& err) {
             std::wstring config = L"kept";
             return !Bridge().GetSpaceConfig(id, 1, config, err) && config == L"kept";
         }},
        {"space versions",
         [](const std::wstring& id, ErrorCode& err) {
             // The 9 is a marker: a list that was cleared or replaced would no longer compare
             // equal.
             std::vector<int> versions{9};
             return !Bridge().GetSpaceConfigAllVersions(id, versions, err) &&
                    versions == std::vector<int>{9};
         }},
        {"grid text",
         [](const std::wstring& id, ErrorCode& err) {
             std::string config = "kept";
             return !Bridge().GetAxisGridConfig(id, -1, config, err) && config == "kept";
         }},
        {"grid versions",
         [](const std::wstring& id, ErrorCode& err) {
             std::vector<int> versions{9};
             return !Bridge().GetAxisGridAllVersions(id, versions, err) &&
                    versions == std::vector<int>{9};
         }},
    };
    // An empty data list means the modelling id belongs to no project, so the bridge fails before
    // any configuration is requested.
    Service().Script("POST", kModelingPath, ScriptedAnswer::Json(200, R"({"data":[]})"));
    for (const auto& c : cases) {
        // The capture is emptied for each case, so the count of 1 below belongs to that case's
        // call alone.
        logging::ClearCapture();
        ErrorCode err;

        EXPECT_TRUE(c.call(utils::toWstring(UniqueId("unknown")), err)) << c.name;

        EXPECT_EQ(NullProjectLines(), 1u) << c.name;
    }
}

TEST_F(ZelBridgeTest, VersionListsReplaceTheOutputAndFailWhenTheRequestFailed) {
    const auto modelingId = KnownModelingId("P1");
    const std::string gridVersions = test::VersionsPath("P1", "GridConfig");
    const std::string spaceVersions = test::VersionsPath("P1", "SpaceConfig");
    Service().Script("GET", gridVersions, ScriptedAnswer::Json(200, "[3,1,2]"));
    Service().Script("GET", spaceVersions, ScriptedAnswer::Json(500, "{}"));
    // Longer than the answer on purpose of the check: had the three versions been written over the
    // old entries or appended, a 7 would remain.
    std::vector<int> grid{7, 7, 7, 7};
    std::vector<int> space{7};
    ErrorCode gridErr;
    ErrorCode spaceErr;

    EXPECT_TRUE(Bridge().GetAxisGridAllVersions(modelingId, grid, gridErr));
    EXPECT_FALSE(Bridge().GetSpaceConfigAllVersions(modelingId, space, spaceErr));

    // The versions keep the order of the answer; they are not sorted.
    EXPECT_EQ(grid, (std::vector<int>{3, 1, 2}));
    EXPECT_FALSE(gridErr.HasError());
    // A failed request empties the list, unlike a missing project, which leaves the caller's list
    // as it was.
    EXPECT_TRUE(space.empty());
    const auto error = test::HeldCategory<HttpError>(spaceErr);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetCode(), 500);
    EXPECT_EQ(Service().RequestsTo("GET", spaceVersions).size(), 1u);  // not retried
}

TEST_F(ZelBridgeTest, EmptyVersionListIsASuccess) {
    const auto modelingId = KnownModelingId("P1");
    Service().Script("GET", test::VersionsPath("P1", "GridConfig"),
                     ScriptedAnswer::Json(200, "[]"));
    std::vector<int> versions{1};
    ErrorCode err;

    // An empty list and a failed request both leave the output empty, so the return value is what
    // tells them apart.
    EXPECT_TRUE(Bridge().GetAxisGridAllVersions(modelingId, versions, err));

    EXPECT_TRUE(versions.empty());
}

TEST_F(ZelBridgeTest, ConfigurationTextsOfTheModelingIdsProject) {
    const auto modelingId = KnownModelingId("P2");
    const std::string grid = test::ConfigPath("P2", "GridConfig");
    const std::string space = test::ConfigPath("P2", "SpaceConfig");
    Service().Script("GET", grid, test::GridAnswer(3));
    Service().Script("GET", space, ScriptedAnswer::Json(200, test::SpaceRecord("P2", 2)));
    std::string gridText;
    std::wstring spaceText;
    ErrorCode err;

    ASSERT_TRUE(Bridge().GetAxisGridConfig(modelingId, -1, gridText, err));
    ASSERT_TRUE(Bridge().GetSpaceConfig(modelingId, 2, spaceText, err));

    // The grid text must equal the record character for character. The space text is compared
    // after parsing, so key order and spacing do not matter there.
    EXPECT_EQ(gridText, test::GridRecord(3));
    EXPECT_EQ(test::JsonOf(utils::UnicodeToUtf8(spaceText)),
              test::JsonOf(test::SpaceRecord("P2", 2)));
    // The version goes out as it was passed in: -1 is sent as -1 and not replaced by a number
    // first.
    EXPECT_EQ(TargetsTo(grid), std::vector<std::string>{grid + "?version=-1"});
    EXPECT_EQ(TargetsTo(space), std::vector<std::string>{space + "?version=2"});
    EXPECT_EQ(Service().RequestsTo("POST", kModelingPath).size(), 1u);  // one lookup, then cached
}

TEST_F(ZelBridgeTest, DatasetVersionIsCreatedWithTheStatusAndDescriptionOfPublish) {
    struct Case {
        bool publish;
        const char* status;
        const char* description;
    };
    // The dataset id and the version number of the call are parts of the path, so a wrong one
    // would miss the scripted answer.
    const std::string path = "/project/datasets/ds-1/versions/4/create";
    Service().Script("POST", path, ScriptedAnswer::Json(200, R"({"code":10000})"));
    // Both rounds pass the same description to the call. Without publish the status is WIP and an
    // empty description is sent; with publish it is Published and the text goes through.
    for (const auto& c : {Case{false, "WIP", ""}, Case{true, "Published", "第四版"}}) {
        Service().ClearRequests();
        ErrorCode err;

        EXPECT_TRUE(Bridge().CreateDatasetVersion("ds-1", 4, c.publish, L"第四版", L"{}", err));

        const auto requests = Service().RequestsTo("POST", path);
        ASSERT_EQ(requests.size(), 1u);
        const auto body = test::BodyJson(requests[0]);
        // The meta information travels as text: the body holds the string "{}" and not an empty
        // object.
        EXPECT_EQ(body, test::JsonOf(std::string(R"({"metaInfo":"{}","status":")") + c.status +
                                     R"(","description":")" + c.description + R"("})"));
    }
}

TEST_F(ZelBridgeTest, RetriedCallsRunAgainAfterAPassingFailure) {
    struct Case {
        const char* name;
        std::string method;
        std::string path;
        std::string answer;
        std::function<bool(ErrorCode&)> succeeded;
    };
    // Each case has its own answer because the calls read different things from it. The project id
    // case needs no project answer, since it returns the id without loading the project.
    const std::vector<Case> cases = {
        {"project id", "POST", kModelingPath, R"({"data":[{"projectId":"P9"}]})",
         [](ErrorCode& err) { return Bridge().GetProjectIdByModelingId("m-9", err) == L"P9"; }},
        {"dataset version", "POST", "/project/datasets/d/versions/1/create", R"({"code":10000})",
         [](ErrorCode& err) { return Bridge().CreateDatasetVersion("d", 1, true, L"", L"", err); }},
        {"translation", "POST", "/vxproxy/v1/upload", "{}",
         [](ErrorCode& err) { return Bridge().TriggerVistexTranslateWorker("d", 2, L"x", err); }},
        {"family file", "GET", "/structure/structural/project/P/suite/F/3",
         R"({"data":"https://files.example/f"})",
         [](ErrorCode& err) {
             return Bridge().GetFamilyFileUrl(L"P", L"F", L"3", err) == L"https://files.example/f";
         }},
    };
    for (const auto& c : cases) {
        Service().ClearRequests();
        // The first request meets the 503 and the second the good answer, so a successful case has
        // exactly two requests.
        Service().Script(c.method, c.path,
                         {ScriptedAnswer::Json(503, "{}"), ScriptedAnswer::Json(200, c.answer)});
        ErrorCode err;

        EXPECT_TRUE(c.succeeded(err)) << c.name;

        EXPECT_EQ(Service().RequestsTo(c.method, c.path).size(), 2u) << c.name;
        // The 503 of the first attempt must not stay in err once the repeat has succeeded.
        EXPECT_FALSE(err.HasError()) << c.name;
    }
}

TEST_F(ZelBridgeTest, DatasetMetaCallsAreForwarded) {
    const std::string path = "/project/version/v-1/meta";
    Service().Script("POST", path, ScriptedAnswer::Json(200, "{}"));
    Service().Script("GET", path, ScriptedAnswer::Json(200, R"({"data":"12"})"));
    ErrorCode err;

    EXPECT_TRUE(Bridge().UpsertDatasetMeta(err, SpaceConfigVersion, L"12", L"v-1"));
    // The whole answer text is returned, not the "12" inside it; taking the value out is left to
    // the caller.
    EXPECT_EQ(Bridge().GetDatasetMeta(err, SpaceConfigVersion, L"v-1"), LR"({"data":"12"})");

    const auto posted = Service().RequestsTo("POST", path);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(test::BodyJson(posted[0]), test::JsonOf(R"({"SpaceConfigVersion":"12"})"));
    // Writing puts the key in the body, reading puts it in the query of the same path.
    EXPECT_EQ(TargetsTo(path), std::vector<std::string>{path + "?key=SpaceConfigVersion"});
}

TEST_F(ZelBridgeTest, PublishMarksTheModelingIdsDataset) {
    const std::string modelingId = UniqueId("m");
    Service().Script("POST", kModelingPath, test::ModelingAnswer("P1", "ds-7"));
    const std::string path = "/project/datasets/ds-7/5/markPublish";
    Service().Script("POST", path, ScriptedAnswer::Json(200, R"({"data":true})"));
    ErrorCode err;

    // The modelling id is turned into the dataset id ds-7 first, and that id with version 5 makes
    // the publish path.
    EXPECT_TRUE(Bridge().MarkPublish(modelingId, 5, L"发布", err));

    const auto posted = Service().RequestsTo("POST", path);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(test::BodyJson(posted[0]), test::JsonOf(R"({"description":"发布"})"));
}

// The host reads the grid while sibling libraries read through the bridge. The grid answer has no
// id, so the cached grid takes one the first time it is written out.
TEST_F(ZelBridgeTest, EightThreadsShareOneProjectThroughTheBridgeAndTheHost) {
    const auto modelingId = KnownModelingId("P8");
    Service().Script("GET", test::ConfigPath("P8", "GridConfig"),
                     ScriptedAnswer::Json(200, test::GridRecord(4, false)));
    Service().Script("GET", test::VersionsPath("P8", "GridConfig"),
                     ScriptedAnswer::Json(200, "[2,4]"));
    Service().Script("GET", test::ConfigPath("P8", "SpaceConfig"),
                     ScriptedAnswer::Json(200, test::SpaceRecord("P8", 1)));
    ErrorCode lookupErr;
    // Looked up once before the threads start, so the host's reads below all use this one project
    // object.
    const auto project = ICollaborationProjectManager::Get()->GetProjectByModelingId(
        utils::toString(modelingId), lookupErr);
    ASSERT_TRUE(project);
    constexpr int kRounds = 4;
    std::atomic<int> failures{0};
    // Counts down as the threads arrive; a thread goes on once it reaches zero.
    std::atomic<int> waiting{kThreads};
    // Sized in full before any thread starts. Thread t writes only the slots t * 4 + round, so
    // thread 7 in round 3 writes slot 31, the last of 32, and no lock is needed.
    std::vector<IAxisGrid*> grids(kThreads * kRounds, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // All threads start together, so that the first load of the grid overlaps its reads.
            --waiting;
            // Bounds the spin, so the threads go on after ten seconds even if one of them never
            // arrives.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (waiting.load() > 0 && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::yield();
            }
            for (int round = 0; round < kRounds; ++round) {
                ErrorCode err;
                std::string grid;
                std::wstring space;
                std::vector<int> versions;
                // Even threads ask for version 4, odd ones for -1. Both must lead to the same grid
                // object, because the service's answer for either is version 4.
                grids[t * kRounds + round] = project->GetAxisGrid(t % 2 ? -1 : 4, err);
                // The checks stop at the first one that fails, so a round adds at most 1 to the
                // failures.
                const bool ok = Bridge().GetAxisGridConfig(modelingId, t % 2 ? -1 : 4, grid, err) &&
                                Bridge().GetSpaceConfig(modelingId, 1, space, err) &&
                                Bridge().GetAxisGridAllVersions(modelingId, versions, err) &&
                                versions == std::vector<int>{2, 4} && !grid.empty() &&
                                !space.empty();
                failures += ok ? 0 : 1;
            }
        });
    }
    // The joins must come before the results are read: the slots in grids are plain pointers, and
    // only the join orders their writes before the reads below.
    for (auto& thread : threads) {
        thread.join();
    }

    EXPECT_EQ(failures.load(), 0);
    // Every caller was handed the one grid kept for version 4.
    ASSERT_NE(grids[0], nullptr);
    for (IAxisGrid* grid : grids) {
        EXPECT_EQ(grid, grids[0]);
    }
    std::string text;
    ErrorCode err;
    ASSERT_TRUE(Bridge().GetAxisGridConfig(modelingId, 4, text, err));
    // The text carries the id that the shared grid reports, so the id given on the first writing
    // must be the one that stays.
    EXPECT_EQ(text, test::EmptyGridDocument(grids[0]->GetId()));
}

}  // namespace
}  // namespace zel
