// The folder trees of a project against the scripted service: the tree built from a flat folder
// answer, the kinds' table, rebuilds, answers that repeat or loop, the project root folder and
// the team folder lookup.

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "Bedrock/Utils.h"
#include "ErrorValue.h"
#include "ICollaborationFolder.h"
#include "ICollaborationProject.h"
#include "OperationTestSupport.h"
#include "ZelLogging/Testing.h"
#include "project/Folder.h"
#include "project/FolderCreatorAlg.h"

namespace zel {
namespace {

using test::ScriptedAnswer;

// Answer order is not tree order; f-x and f-x1 hang below a parent the answer lacks.
const char kFlatFolders[] = R"([
    {"id": "f-b1", "name": "一层", "folderType": "Process", "parentId": "f-b", "teamId": "t1"},
    {"id": "f-a", "name": "结构专业", "folderType": "TeamRelated", "parentId": "", "teamId": "t1"},
    {"id": "f-b", "name": "图纸", "folderType": "Published", "parentId": "f-a", "teamId": "t1"},
    {"id": "f-c", "name": "其他文件", "folderType": "OtherFiles", "teamId": ""},
    {"id": "f-b2", "name": "二层", "folderType": "process", "parentId": "f-b", "teamId": "t1"},
    {"id": "f-e", "name": "深层团队", "folderType": "TeamRelated", "parentId": "f-b", "teamId": "t3"},
    {"id": "f-x", "name": "孤儿", "folderType": "Process", "parentId": "nobody"},
    {"id": "f-x1", "name": "孤儿之子", "folderType": "Process", "parentId": "f-x"},
    {"id": "f-a2", "name": "共享", "folderType": "ProjectShare", "parentId": "f-a", "teamId": "t1"},
    {"id": "f-d", "name": "无队团队", "folderType": "TeamRelated", "parentId": ""}])";

// The dataset answers of kFlatFolders' folders in depth-first pre-order (f-a, f-b, f-b1, f-b2,
// f-e, f-a2, then f-c and f-d, which get the repeated last answer).
std::vector<ScriptedAnswer> FlatFolderDatasets() {
    // Two answers repeat an id within one folder: d1 comes twice, and f-b's answer has two records
    // without an id. Each folder keeps one record per id, the empty id included, so the outline
    // shows [d1] for f-a and [d2][] for f-b.
    return {
        ScriptedAnswer::Json(200, R"([{"id": "d1", "name": "结构模型", "type": "workunit"},
                                     {"id": "d1", "name": "重复"}])"),
        ScriptedAnswer::Json(200, R"([{"id": "d2", "name": "平面图", "type": "dwg"},
                                     {"name": "无号一"}, {"name": "无号二"}])"),
        ScriptedAnswer::Json(200, R"([{"id": "d3", "name": "一层模型"}])"),
        ScriptedAnswer::Json(200, "[]"),
        ScriptedAnswer::Json(200, "[]"),
        ScriptedAnswer::Json(200, R"([{"id": "d4", "name": "共享模型"}])"),
        ScriptedAnswer::Json(200, "[]"),
    };
}

// The outline expected from kFlatFolders. f-c has no parentId at all and is a top folder just like
// those with an empty one. f-b2 has kind 0 because its type is written "process" in lower case.
// f-x and f-x1 are missing since their chain of parents never reaches a top folder. The second
// pair of brackets at f-b is the record with an empty id.
const wchar_t kFlatFoldersOutline[] =
    L"f-a 结构专业 kind=5 team=t1 files=[d1]\n"
    L"  f-b 图纸 kind=2 team=t1 files=[d2][]\n"
    L"    f-b1 一层 kind=1 team=t1 files=[d3]\n"
    L"    f-b2 二层 kind=0 team=t1 files=\n"
    L"    f-e 深层团队 kind=5 team=t3 files=\n"
    L"  f-a2 共享 kind=3 team=t1 files=[d4]\n"
    L"f-c 其他文件 kind=4 team= files=\n"
    L"f-d 无队团队 kind=5 team= files=\n";

// One line per folder, depth first, two blanks of indent per level: id, name, kind, team id and
// dataset ids. Checks on the way that each child names the folder that holds it as its parent.
void AppendOutline(ICollaborationFolder* folder, int depth, std::wstring& text) {
    // A fatal assertion needs a function that returns void, so the outline goes into the reference
    // `text` instead of being returned. It leaves just this call; the caller goes on with its next
    // folder.
    ASSERT_NE(folder, nullptr);
    // The team is read without a null check because a folder has a team object even when its team
    // id is empty; such a folder prints "team=" with nothing after it.
    text += std::wstring(2 * depth, L' ') + folder->GetId() + L" " + folder->GetName() + L" kind=" +
            std::to_wstring(folder->GetFolderType()) + L" team=" + folder->GetTeam()->GetTeamId() +
            L" files=";
    for (const auto& file : folder->GetFiles()) {
        text += L"[" + utils::toWstring(file.id) + L"]";
    }
    text += L"\n";
    const auto children = folder->GetSubFolders();
    // Both getters have to list the same folder objects in the same order. The sizes are asserted
    // first, so that the loop can index both lists with one counter.
    const auto readOnly = folder->GetChildFolders();
    ASSERT_EQ(readOnly.size(), children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(readOnly[i], children[i]);
        // The parent is read through the concrete Folder, so the outline works for folders of that
        // class and not for another implementation of the interface.
        EXPECT_EQ(dynamic_cast<Folder*>(children[i])->GetParent(), folder);
        AppendOutline(children[i], depth + 1, text);
    }
}

// Joins the outlines of several top folders in list order. A top folder must have no parent, which
// is checked here because AppendOutline checks just the folders below the one it is given. An
// empty list gives an empty text.
std::wstring Outline(const std::vector<ICollaborationFolder*>& tops) {
    std::wstring text;
    for (ICollaborationFolder* top : tops) {
        EXPECT_EQ(dynamic_cast<Folder*>(top)->GetParent(), nullptr);
        AppendOutline(top, 0, text);
    }
    return text;
}

// The folder ids the dataset queries asked for, in order.
std::vector<std::string> DatasetQueryFolders(const test::ScriptedService& service) {
    // The order of the result is the order in which the folders were built, so tests use it to
    // check the walk as well as the number of queries. A folder without an id leaves an empty
    // string in the list.
    std::vector<std::string> folders;
    for (const auto& request : service.RequestsTo("GET", "/project/dataset/byfolder")) {
        folders.push_back(request.QueryParam("folderId"));
    }
    return folders;
}

// Gives each test a loaded project "p1" and an empty request record. A test scripts the folder and
// dataset answers itself before it asks the project for folders, since building the tree is what
// sends those requests.
class FolderTree : public test::SingleAttemptFixture {
protected:
    // Scripting the path again replaces the answer given before, which lets a test change the
    // folders between two builds.
    void ScriptFolders(const std::string& answer) {
        Service().Script("GET", "/project/folder/byproject", ScriptedAnswer::Json(200, answer));
    }
    // The answers are handed out one per query in the order the folders are built, and the last
    // one repeats. A single "[]" therefore serves a tree of any size.
    void ScriptDatasets(std::vector<ScriptedAnswer> answers) {
        Service().Script("GET", "/project/dataset/byfolder", std::move(answers));
    }

    void SetUp() override {
        SingleAttemptFixture::SetUp();
        Service().Script("GET", "/project/v2/projects/p1",
                         ScriptedAnswer::Json(200, R"({"code": 10000, "data": {"id": "p1",
                                                      "name": "示例项目"}})"));
        project_ = ICollaborationProject::Load(L"p1");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use project_
        // without checking it.
        ASSERT_TRUE(project_);
        // Drops the request that Load sent, so that a test finds just the requests it caused
        // itself.
        Service().ClearRequests();
    }

    // Owns the folder trees. The folder pointers it hands out are plain ones that dangle after the
    // next build of the same kind of tree, so a test must finish with them before it asks again.
    std::shared_ptr<ICollaborationProject> project_;
};

TEST_F(FolderTree, AFlatAnswerBecomesTheTreeWithEachFoldersDatasets) {
    ScriptFolders(kFlatFolders);
    ScriptDatasets(FlatFolderDatasets());
    ErrorCode err;
    const auto tops = project_->GetFolders(err);
    EXPECT_FALSE(err.HasError());
    EXPECT_EQ(Outline(tops), kFlatFoldersOutline);
    // The first of the two records with id d1 is the one kept; the outline shows ids alone and
    // could not tell them apart.
    EXPECT_EQ(tops[0]->GetFiles()[0].name, L"结构模型");

    const auto folderRequests = Service().RequestsTo("GET", "/project/folder/byproject");
    ASSERT_EQ(folderRequests.size(), 1u);
    EXPECT_EQ(folderRequests[0].target, "/project/folder/byproject?projectId=p1");
    // One query per folder reached, each before those of its children; none for the folders
    // below a missing parent.
    EXPECT_EQ(
        DatasetQueryFolders(Service()),
        (std::vector<std::string>{"f-a", "f-b", "f-b1", "f-b2", "f-e", "f-a2", "f-c", "f-d"}));
}

TEST_F(FolderTree, TheReadOnlyOverloadShowsTheTreeOfItsOwnBuild) {
    ScriptFolders(kFlatFolders);
    ScriptDatasets({ScriptedAnswer::Json(200, "[]")});
    ErrorCode err;
    // std::as_const picks the const overload, which gives read-only folders. The dataset answer is
    // the same for all folders here, as just the shape of the tree matters.
    const auto tops = std::as_const(*project_).GetFolders(err);
    ASSERT_EQ(tops.size(), 3u);
    EXPECT_EQ(tops[0]->GetId(), L"f-a");
    EXPECT_EQ(tops[0]->GetChildFolders()[0]->GetName(), L"图纸");
    EXPECT_EQ(tops[2]->GetId(), L"f-d");
    EXPECT_EQ(Service().RequestsTo("GET", "/project/folder/byproject").size(), 1u);
}

TEST_F(FolderTree, ANewBuildReleasesTheLastTreeEvenWhenItsRequestFails) {
    ScriptDatasets({ScriptedAnswer::Json(200, "[]")});
    ScriptFolders(R"([{"id": "a", "name": "甲"}, {"id": "b", "name": "乙"}])");
    ErrorCode err;
    const auto first = project_->GetFolders(err);
    // The size is asserted before first[0] is used. These pointers are good until the second
    // GetFolders below; after it the test looks at the team handle alone.
    ASSERT_EQ(first.size(), 2u);
    // The team handle is shared with its folder, so its count shows when the folder is gone.
    const auto firstTeam = first[0]->GetTeam();
    // One reference is the folder's and one is firstTeam. A drop to 1 later means that the folder
    // has been destroyed, which can be seen without touching its dangling pointer.
    EXPECT_EQ(firstTeam.use_count(), 2);

    ScriptFolders(R"([{"id": "c", "name": "丙"}])");
    const auto second = project_->GetFolders(err);
    EXPECT_EQ(firstTeam.use_count(), 1);
    EXPECT_EQ(Outline(second), L"c 丙 kind=0 team= files=\n");
    const auto secondTeam = second[0]->GetTeam();

    // The old tree goes even though there is no new one to take its place: the list is empty, the
    // error is set, and the count of secondTeam falls from 2 to 1.
    Service().Script("GET", "/project/folder/byproject", ScriptedAnswer::Json(500, "{}"));
    EXPECT_TRUE(project_->GetFolders(err).empty());
    EXPECT_TRUE(err.HasError());
    EXPECT_EQ(secondTeam.use_count(), 1);
}

TEST_F(FolderTree, ARepeatedOrLoopingAnswerIsCutWhereAnIdComesBack) {
    // "A" comes back below its own child, "B1" twice under one parent, the top list twice, and
    // "X" and "Y" name each other without reaching a top folder. A folder without an id is
    // nobody's parent.
    ScriptFolders(R"([
        {"id": "A", "name": "甲", "parentId": ""},
        {"id": "B", "name": "乙", "parentId": "A"},
        {"id": "A", "name": "甲再现", "parentId": "B"},
        {"id": "B1", "name": "第一个", "parentId": "B"},
        {"id": "B1", "name": "第二个", "parentId": "B"},
        {"id": "A", "name": "顶层重复", "parentId": ""},
        {"id": "", "name": "无号", "parentId": ""},
        {"id": "X", "parentId": "Y"},
        {"id": "Y", "parentId": "X"}])");
    ScriptDatasets({ScriptedAnswer::Json(200, "[]")});
    ErrorCode err;
    const auto tops = project_->GetFolders(err);
    EXPECT_FALSE(err.HasError());
    ASSERT_EQ(tops.size(), 2u);  // the repeated top folder is left out, not handed out as null
    // The last line starts with a blank because the id of that folder is empty, not because it is
    // indented: it is a second top folder. "X" and "Y" are absent, as no walk from a top folder
    // gets to them.
    EXPECT_EQ(Outline(tops),
              L"A 甲 kind=0 team= files=\n"
              L"  B 乙 kind=0 team= files=\n"
              L"    B1 第一个 kind=0 team= files=\n"
              L" 无号 kind=0 team= files=\n");
    // A skipped folder sends no dataset query, so "A" and "B1" are asked for once each. The folder
    // without an id is still queried, with an empty folderId.
    EXPECT_EQ(DatasetQueryFolders(Service()), (std::vector<std::string>{"A", "B", "B1", ""}));

    // The messages come in the order of the walk: "A" below "B", then the second "B1" below "B",
    // and last the repeated "A" in the top list. "X" and "Y" leave no message because they are
    // never reached.
    std::vector<std::wstring> skipped;
    for (const auto& line : logging::CapturedLines()) {
        if (line.located && line.function == "FolderCreatorAlg::createFolder") {
            skipped.push_back(line.message);
        }
    }
    EXPECT_EQ(skipped, (std::vector<std::wstring>{
                           L"folder A appears again in the folder answer; skipped.",
                           L"folder B1 appears again in the folder answer; skipped.",
                           L"folder A appears again in the folder answer; skipped."}));
}

// Runs `body` on a thread with a 1 MiB stack, as some hosts give their threads, and waits for it.
void RunOnSmallStack(const std::function<void()>& body) {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    // 1 shifted left by 20 is 1048576 bytes. std::thread has no way to set a stack size, which is
    // why this helper uses pthreads directly.
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, std::size_t{1} << 20), 0);
    pthread_t thread;
    // pthread_create passes a single void pointer, so the body travels as a heap copy. The new
    // thread owns that copy once it has started; until then it belongs to this function.
    auto* task = new std::function<void()>(body);
    const int started = pthread_create(
        &thread, &attributes,
        [](void* argument) -> void* {
            // Takes over the heap copy, so it is freed when the body returns or is left early by a
            // fatal assertion.
            std::unique_ptr<std::function<void()>> owned(
                static_cast<std::function<void()>*>(argument));
            (*owned)();
            return nullptr;
        },
        task);
    // The thread keeps the settings it was created with, so the attributes can be destroyed while
    // it is running, and before the check so that both outcomes release them.
    pthread_attr_destroy(&attributes);
    // Without a thread nobody has taken over the copy, so it is deleted here. FAIL then returns
    // before pthread_join, which would otherwise use a handle that was never filled in.
    if (started != 0) {
        delete task;
        FAIL() << "no thread";
    }
    // The body may refer to local variables of the caller; waiting here keeps them alive while it
    // runs and makes its results visible afterwards.
    pthread_join(thread, nullptr);
}

// A chain of `levels` folders, each the only child of the one before: "c0" at the top.
std::string FolderChain(int levels) {
    // For two levels the text is [{"id":"c0","parentId":""},{"id":"c1","parentId":"c0"}]: the
    // empty parent makes "c0" the one top folder, and the comma is left out before the first
    // entry.
    std::string answer = "[";
    for (int level = 0; level < levels; ++level) {
        answer += level == 0 ? "" : ",";
        answer += "{\"id\":\"c" + std::to_string(level) + "\",\"parentId\":\"" +
                  (level == 0 ? std::string() : "c" + std::to_string(level - 1)) + "\"}";
    }
    return answer + "]";
}

TEST_F(FolderTree, ADeepAnswerIsBuiltDownToTheDepthLimitOnASmallStack) {
    ScriptFolders(FolderChain(50000));
    ScriptDatasets({ScriptedAnswer::Json(200, "[]")});
    std::vector<std::wstring> path;
    // Starts as false so that a fatal assertion inside the body, which leaves just the lambda,
    // still shows up as a failure in the checks after it.
    bool released = false;
    // Building and releasing both happen on the small stack, since either one could go as deep as
    // the tree. Running them on the test's own thread might hide an overflow behind a larger
    // stack.
    RunOnSmallStack([&] {
        ErrorCode err;
        const auto tops = project_->GetFolders(err);
        EXPECT_FALSE(err.HasError());
        ASSERT_EQ(tops.size(), 1u);
        // Walks down in a loop instead of calling Outline, which recurses once per level and would
        // use up stack of its own. The check for at most one child makes sure that following
        // children[0] misses nothing.
        for (ICollaborationFolder* folder = tops[0]; folder != nullptr;) {
            path.push_back(folder->GetId());
            const auto children = folder->GetSubFolders();
            ASSERT_LE(children.size(), 1u);
            folder = children.empty() ? nullptr : children[0];
        }
        // The next build releases the tree on this thread too.
        Service().Script("GET", "/project/folder/byproject", ScriptedAnswer::Json(500, "{}"));
        released = project_->GetFolders(err).empty();
    });
    // The top folder counts as the first level, so a limit of N gives the folders c0 to c(N-1).
    // The size is asserted first because front() and back() need a path that is not empty.
    ASSERT_EQ(path.size(), static_cast<size_t>(kMaxFolderDepth));
    EXPECT_EQ(path.front(), L"c0");
    EXPECT_EQ(path.back(), L"c" + std::to_wstring(kMaxFolderDepth - 1));
    EXPECT_TRUE(released);
    // Folders beyond the limit are never queried, so the number of requests is bounded by the
    // limit and not by the 50000 entries of the answer.
    EXPECT_EQ(DatasetQueryFolders(Service()).size(), static_cast<size_t>(kMaxFolderDepth));
    EXPECT_EQ(logging::CountLines(logging::LogLevel::Error,
                                  L"folder " + path.back() + L" lies " +
                                      std::to_wstring(kMaxFolderDepth) +
                                      L" levels deep in the folder answer; the folders below it "
                                      L"are left out."),
              1u);
}

TEST_F(FolderTree, AnAnswerWithoutTopFoldersGivesAnEmptyList) {
    // A folder whose parent is not in the answer is not promoted to a top folder. The result is an
    // empty list without an error, so callers must look at `err` to tell this from a failed
    // request.
    ScriptFolders(R"([{"id": "a", "parentId": "elsewhere"}])");
    ErrorCode err;
    EXPECT_TRUE(project_->GetFolders(err).empty());
    EXPECT_FALSE(err.HasError());
    EXPECT_TRUE(DatasetQueryFolders(Service()).empty());
}

TEST_F(FolderTree, TheProjectRootIsAppendedAndItsOwnTreeKeptApart) {
    // The root's own datasets are asked for before those of its sub-folders, so the first answer
    // goes to "root" and the repeated "[]" to "s1" and "s2".
    ScriptDatasets({ScriptedAnswer::Json(200, R"([{"id": "r1", "name": "根模型"}])"),
                    ScriptedAnswer::Json(200, "[]")});
    Service().Script("GET", "/project/projects/p1/rootfolder",
                     ScriptedAnswer::Json(200, R"({"data": {"id": "root", "name": "项目根目录",
                                                  "folderType": "Process"}})"));
    // The last sub-folder names the root as its child: the build stops there.
    Service().Script("GET", "/project/folders/root/subfolders",
                     ScriptedAnswer::Json(200, R"([{"id": "s2", "name": "二", "parentId": "s1"},
                                                  {"id": "s1", "name": "一", "parentId": "root"},
                                                  {"id": "root", "parentId": "s2"}])"));
    Folder earlierA(L"x1", L"", L"", L"");
    Folder earlierB(L"x2", L"", L"", L"");
    // The list comes in with two folders of the caller's. GetProjectFolders must add the root
    // behind them and leave them as they are, unlike GetFolders, which returns a list of its own.
    std::vector<ICollaborationFolder*> folders = {&earlierA, &earlierB};
    ErrorCode err;
    ASSERT_TRUE(project_->GetProjectFolders(folders, err));
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0], &earlierA);
    EXPECT_EQ(folders[1], &earlierB);
    EXPECT_EQ(Outline({folders[2]}),
              L"root 项目根目录 kind=1 team= files=[r1]\n"
              L"  s1 一 kind=0 team= files=\n"
              L"    s2 二 kind=0 team= files=\n");
    EXPECT_EQ(Service().RequestsTo("GET", "/project/folders/root/subfolders")[0].target,
              "/project/folders/root/subfolders?recursive=true");
    EXPECT_EQ(DatasetQueryFolders(Service()), (std::vector<std::string>{"root", "s1", "s2"}));

    // A build of the other kind leaves this tree alone.
    const auto rootTeam = folders[2]->GetTeam();
    ScriptFolders(R"([{"id": "a"}])");
    project_->GetFolders(err);
    EXPECT_EQ(rootTeam.use_count(), 2);

    Service().Script("GET", "/project/projects/p1/rootfolder", ScriptedAnswer::Json(500, "{}"));
    // On failure the caller's list stays unchanged, with neither a null nor a folder added. The
    // root tree of the earlier call is released all the same, so folders[2] must not be used after
    // this call.
    std::vector<ICollaborationFolder*> kept = {&earlierA, &earlierB};
    EXPECT_FALSE(project_->GetProjectFolders(kept, err));
    EXPECT_TRUE(err.HasError());
    EXPECT_EQ(kept, (std::vector<ICollaborationFolder*>{&earlierA, &earlierB}));
    EXPECT_EQ(rootTeam.use_count(), 1);
}

TEST_F(FolderTree, TheTeamFolderIsATopFolderOrAChildOfOneAndItsKindIsOneLevelDown) {
    ScriptFolders(kFlatFolders);
    ScriptDatasets({ScriptedAnswer::Json(200, "[]")});
    // A lookup needs a TeamRelated folder with the given team id; asked for TeamRelated it returns
    // that folder, for another kind a direct child of it. The empty team id finds f-d and not f-c,
    // which has no team either but is of kind OtherFiles. "T1" finds nothing because case counts.
    const struct {
        std::wstring teamId;
        FolderType kind;
        std::wstring found;  // empty: null
    } cases[] = {
        {L"t1", FolderType::TeamRelated, L"f-a"},
        {L"t1", FolderType::Published, L"f-b"},
        {L"t1", FolderType::ProjectShare, L"f-a2"},
        {L"t1", FolderType::Process, L""},      // only a grandchild of the team folder
        {L"t3", FolderType::TeamRelated, L""},  // two levels below a top folder
        {L"", FolderType::TeamRelated, L"f-d"},
        {L"T1", FolderType::TeamRelated, L""},
    };
    for (const auto& c : cases) {
        ICollaborationFolder* found = project_->GetTeamFolder(c.teamId, static_cast<int>(c.kind));
        // A null result is turned into an empty id, so one comparison covers both outcomes. The
        // message names the team and kind, since all rows fail on this same line.
        EXPECT_EQ(found ? found->GetId() : L"", c.found)
            << utils::UnicodeToUtf8(c.teamId) << " " << static_cast<int>(c.kind);
    }
    // Each lookup builds the tree again.
    EXPECT_EQ(Service().RequestsTo("GET", "/project/folder/byproject").size(), std::size(cases));

    Service().Script("GET", "/project/folder/byproject", ScriptedAnswer::Json(500, "{}"));
    EXPECT_EQ(project_->GetTeamFolder(L"t1", static_cast<int>(FolderType::TeamRelated)), nullptr);
}

TEST_F(FolderTree, LookupsFromSeveralThreadsEachWalkATreeThatStandsWhileTheyWalk) {
    ScriptFolders(kFlatFolders);
    ScriptDatasets({ScriptedAnswer::Json(200, "[]")});
    constexpr int kThreads = 4;
    constexpr int kLookups = 5;
    // Atomic because the threads count into it without a lock.
    std::atomic<int> found{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kLookups; ++i) {
                // Only compared with null: another thread's build may release the folder next.
                if (project_->GetTeamFolder(L"t1", static_cast<int>(FolderType::Published))) {
                    ++found;
                }
            }
        });
    }
    // All threads must have ended before the count and the requests are read, and before the
    // locals they use by reference go away.
    for (auto& thread : threads) {
        thread.join();
    }
    // With 4 threads and 5 lookups each, 20 finds and 20 folder requests are expected: no lookup
    // loses its tree to a build on another thread, and none reuses a tree built by another.
    EXPECT_EQ(found.load(), kThreads * kLookups);
    EXPECT_EQ(Service().RequestsTo("GET", "/project/folder/byproject").size(),
              static_cast<size_t>(kThreads * kLookups));
}

// ----- Folder objects ---------------------------------------------------------------------------

TEST(FolderKinds, TypeNamesAreComparedExactly) {
    // A name that matches none of the five exactly gives 0, be it empty, unknown, in other case or
    // with a leading blank.
    const struct {
        std::wstring name;
        int kind;
    } cases[] = {
        {L"Process", 1},    {L"Published", 2},   {L"ProjectShare", 3},
        {L"OtherFiles", 4}, {L"TeamRelated", 5}, {L"process", 0},
        {L"", 0},           {L" Process", 0},    {L"teamrelated", 0},
        {L"Other", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderTypeFromName(c.name), c.kind) << utils::UnicodeToUtf8(c.name);
        // The constructor takes the type as a name and has to arrive at the same kind as the free
        // function.
        EXPECT_EQ(Folder(L"f", L"", c.name, L"").GetFolderType(), c.kind);
    }
}

TEST(FolderObjects, AChildIsAdoptedOnceAndNeverAboveItsParent) {
    auto top = std::make_shared<Folder>(L"top", L"顶", L"Process", L"t1");
    auto child = std::make_shared<Folder>(L"c", L"子", L"", L"");
    auto sameId = std::make_shared<Folder>(L"c", L"同号", L"", L"");
    auto noIdA = std::make_shared<Folder>(L"", L"甲", L"", L"");
    auto noIdB = std::make_shared<Folder>(L"", L"乙", L"", L"");
    auto other = std::make_shared<Folder>(L"o", L"别处", L"", L"");

    // Each refused call has to leave both folders as they were: sameId still has no parent
    // afterwards, and the child list read below holds just the three adopted folders, in the order
    // they were added.
    EXPECT_TRUE(top->AddSubFolder(child));
    EXPECT_FALSE(top->AddSubFolder(sameId));
    EXPECT_FALSE(other->AddSubFolder(child));  // already has a parent
    EXPECT_TRUE(top->AddSubFolder(noIdA));
    EXPECT_TRUE(top->AddSubFolder(noIdB));   // empty ids are not compared
    EXPECT_FALSE(child->AddSubFolder(top));  // would own its own parent
    EXPECT_FALSE(top->AddSubFolder(top));
    EXPECT_FALSE(top->AddSubFolder(nullptr));
    EXPECT_EQ(top->GetParent(), nullptr);
    EXPECT_EQ(child->GetParent(), top.get());
    EXPECT_EQ(sameId->GetParent(), nullptr);

    std::vector<std::wstring> names;
    for (const auto* sub : top->GetChildFolders()) {
        names.push_back(sub->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::wstring>{L"子", L"甲", L"乙"}));
    EXPECT_EQ(top->GetTeam()->GetTeamId(), L"t1");
    // A folder created with an empty team id still has a team object, which lets callers read the
    // id without a null check.
    ASSERT_NE(child->GetTeam(), nullptr);
    EXPECT_EQ(child->GetTeam()->GetTeamId(), L"");
}

TEST(FolderObjects, RecordsWithTheSameDatasetIdAreKeptOnce) {
    Folder folder(L"f", L"", L"", L"");
    DatasetInfo first;
    first.id = "d1";
    first.name = L"第一";
    // Copies the first record and changes the name alone, so the shared id is the only ground for
    // refusing it.
    DatasetInfo again = first;
    again.name = L"再次";
    DatasetInfo noId;
    EXPECT_TRUE(folder.AddFile(first));
    EXPECT_FALSE(folder.AddFile(again));
    // For datasets the empty id counts as an id like any other, so a second record without one is
    // refused. AddSubFolder differs here: it accepts several children with empty ids.
    EXPECT_TRUE(folder.AddFile(noId));
    EXPECT_FALSE(folder.AddFile(noId));
    const auto files = folder.GetFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].name, L"第一");
    EXPECT_EQ(files[1].id, "");
}

}  // namespace
}  // namespace zel
