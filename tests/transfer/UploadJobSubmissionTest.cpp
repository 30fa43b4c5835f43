/*
 * Submits uploads the way a host program does and checks what each call leaves behind: a private
 * copy in a new folder under LocalDb and the project id, and a stored job that names this copy.
 * Tests that inspect queued jobs call PauseJobs first, because a finished job takes its record and
 * copy with it, and then rebuild the records with StoredJobs. List uploads also read the project,
 * its folder tree and the folder's datasets from the scripted service to tell a new file from a
 * new version, so ScriptTree has to come before them. Calls that fail are checked for leaving no
 * record and no job folder for the failed file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Bedrock/Guid.h"
#include "FileJobTestSupport.h"
#include "ICollaborationFileManager.h"
#include "ScriptedAnswer.h"
#include "ServiceFixture.h"
#include "TransferTestSupport.h"
#include "ZelLogging/Testing.h"
#include "transfer/FileJob/JobFileCopy.h"

namespace zel::test {
namespace {

namespace fs = std::filesystem;

// Joins the file job fixture with the scripted service, since a submission touches the local store
// and, for lists, the service as well.
class UploadJobSubmissionTest : public FileJobFixtureOn<ServiceFixture> {
protected:
    // The job folders made for the project so far.
    std::vector<fs::path> JobFolders(const std::string& project) const {
        std::vector<fs::path> folders;
        const fs::path root = m_root.Path() / "LocalDb" / project;
        // Iterating over a missing directory would throw. A project without a folder therefore
        // gives an empty list, the same as one whose job folders are all gone.
        if (fs::exists(root)) {
            // The order of directory entries is unspecified, so callers should rely only on their
            // number.
            for (const auto& entry : fs::directory_iterator(root)) {
                folders.push_back(entry.path());
            }
        }
        return folders;
    }

    // The records of the queued jobs, rebuilt as the job manager would.
    std::vector<UploadFileJobEntity> StoredJobs() const {
        // The jobs are made empty and filled in place. The store is read once for the size and
        // once for the records, so no job may run or be added in between; callers pause the jobs
        // first.
        std::vector<UploadFileJobEntity> stored(jobs::StoredRecords().size());
        const std::vector<jobs::StoredRecord> records = jobs::StoredRecords();
        for (size_t index = 0; index < records.size(); ++index) {
            EXPECT_TRUE(stored[index].fromJson(records[index].record));
        }
        return stored;
    }

    // After this, submissions are accepted and stored but not run, which keeps their records and
    // copies in place for inspection.
    void PauseJobs() {
        jobs::Stop(true);
        StartJobs(true);
    }

    // Project p-1: root folder "root" holds "mid", which holds "f-1". The dataset answers go
    // in tree order (root, mid, f-1); the last one also answers any later dataset query.
    void ScriptTree(const std::string& midDatasets, const std::string& targetDatasets) {
        Service().Script("GET", "/project/v2/projects/p-1",
                         ScriptedAnswer::Json(200, R"({"code":10000,"data":{"id":"p-1"}})"));
        Service().Script("GET", "/project/projects/p-1/rootfolder",
                         ScriptedAnswer::Json(200, R"({"data":{"id":"root","name":"根"}})"));
        // The service returns the folders as a flat list; the tree comes from the parent ids,
        // which put "f-1" two levels below the root.
        Service().Script("GET", "/project/folders/root/subfolders",
                         ScriptedAnswer::Json(200, R"([{"id":"mid","parentId":"root"},
                                                      {"id":"f-1","parentId":"mid"}])"));
        // The answers are handed out one per query, so they depend on the order in which the
        // folders are read. The root has no datasets.
        Service().Script("GET", "/project/dataset/byfolder",
                         std::vector<ScriptedAnswer>{ScriptedAnswer::Json(200, "[]"),
                                                     ScriptedAnswer::Json(200, midDatasets),
                                                     ScriptedAnswer::Json(200, targetDatasets)});
    }
};

TEST_F(UploadJobSubmissionTest, AJobUploadsAPrivateCopyUnderTheGivenNameAndTheCallersFileStays) {
    // The local name differs from the published one, so the name of the copy shows which of the
    // two was used.
    const fs::path mine = CallerFile("local name.rvt", "payload");
    ASSERT_TRUE(
        ICollaborationFileManager::UploadFileByJob("p-1", L"folder-9", Wide(mine), L"发布名.rvt"));
    ASSERT_TRUE(jobs::WaitUntilIdle(kJobWait));

    const std::vector<UploadCall> calls = uploads->Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, "upload");
    EXPECT_EQ(calls[0].folderId, L"folder-9");
    EXPECT_TRUE(calls[0].fileExisted);
    // The path is taken from the recorded call, because the copy itself is already deleted by now.
    const fs::path copy = utils::toString(calls[0].localPath);
    EXPECT_EQ(copy.filename(), "发布名.rvt");
    // Two levels above the file is the project folder; the level between them is the job folder,
    // whose name must be a GUID.
    EXPECT_EQ(copy.parent_path().parent_path(), m_root.Path() / "LocalDb" / "p-1");
    EXPECT_TRUE(uuid::IsValidGUID(copy.parent_path().filename().string()));
    // The copy and its folder are gone; the caller's file is untouched.
    EXPECT_TRUE(JobFolders("p-1").empty());
    EXPECT_EQ(ReadAll(mine), "payload");
}

// Four ways to submit the same file, told apart only by the ids and the version in their stored
// jobs.
TEST_F(UploadJobSubmissionTest, SubmissionsFillTheJobAsTheirKindSays) {
    PauseJobs();
    const fs::path mine = CallerFile("plan.rvt");
    ASSERT_TRUE(ICollaborationFileManager::UploadFileByJob("p-1", L"f-1", Wide(mine)));
    ASSERT_TRUE(ICollaborationFileManager::UpdateFileByJob("p-1", L"f-1", L"ds-42", Wide(mine)));
    // The folder holds only "other.rvt", so the list uploads find no match for "plan.rvt" and
    // leave the file id empty.
    ScriptTree("[]", R"([{"id":"ds-other","name":"other.rvt"}])");
    ASSERT_TRUE(ICollaborationFileManager::UploadFilesWithDsByJob("p-1", L"f-1", {Wide(mine)},
                                                                  "bound-ds", 5));
    ASSERT_TRUE(ICollaborationFileManager::UploadFilesByJob("p-1", L"f-1", {Wide(mine)}));

    struct Expected {
        std::string fileId;
        std::string dsId;
        int dsVersion;
    };
    // In the order of submission: a new file, a new version of "ds-42", a file bound to "bound-ds"
    // at version 5, and a list without binding. An unbound job carries version -1.
    const Expected expected[] = {
        {"", "", -1}, {"ds-42", "", -1}, {"", "bound-ds", 5}, {"", "", -1}};
    const std::vector<UploadFileJobEntity> stored = StoredJobs();
    ASSERT_EQ(stored.size(), 4u);
    for (size_t index = 0; index < stored.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(stored[index].GetProjectId(), "p-1");
        EXPECT_EQ(stored[index].GetFolderId(), L"f-1");
        EXPECT_EQ(stored[index].GetFileName(), L"plan.rvt");
        EXPECT_EQ(stored[index].GetFileId(), expected[index].fileId);
        EXPECT_EQ(stored[index].GetDatasetId(), expected[index].dsId);
        EXPECT_EQ(stored[index].GetDatasetVersion(), expected[index].dsVersion);
        // The job must name its own copy; naming the caller's file would make later edits to it
        // part of the upload.
        EXPECT_NE(stored[index].GetLocalFilePath(), Wide(mine));
        EXPECT_TRUE(fs::exists(utils::toString(stored[index].GetLocalFilePath())));
    }
    // One job folder per submission, each with its own copy.
    EXPECT_EQ(JobFolders("p-1").size(), 4u);
    // The project was read twice for four submissions, which matches the two list calls.
    EXPECT_EQ(Service().RequestsTo("GET", "/project/v2/projects/p-1").size(), 2u);
}

TEST_F(UploadJobSubmissionTest, WithoutAJobManagerNothingIsCopiedOrStored) {
    jobs::Stop(true);
    const fs::path mine = CallerFile("plan.rvt");
    EXPECT_FALSE(ICollaborationFileManager::UploadFileByJob("p-1", L"f", Wide(mine), L"x.rvt"));
    EXPECT_FALSE(ICollaborationFileManager::UpdateFileByJob("p-1", L"f", L"ds", Wide(mine)));
    EXPECT_FALSE(ICollaborationFileManager::UploadFilesByJob("p-1", L"f", {Wide(mine)}));
    // One line for each of the three calls above.
    EXPECT_EQ(ErrorLines(L"pMgr is null"), 3u);
    // The manager is looked for before the file is copied, so a refused call leaves nothing to
    // clean up.
    EXPECT_TRUE(JobFolders("p-1").empty());
    // The store can be read only through a running manager, so it is started again, paused, to
    // show that nothing was written.
    StartJobs(true);
    EXPECT_TRUE(jobs::StoredRecords().empty());
}

TEST_F(UploadJobSubmissionTest, ProjectIdsAndNamesCannotLeadTheCopyOutOfItsJobFolder) {
    PauseJobs();
    const fs::path mine = CallerFile("plan.rvt");
    // Ids that climb, contain a separator, name the current folder or are empty. The backslash is
    // refused too, even though it is an ordinary character in names on POSIX systems.
    for (const std::string project : {"../outside", "a/b", "..", ".", "", "a\\b"}) {
        logging::ClearCapture();
        EXPECT_FALSE(ICollaborationFileManager::UploadFileByJob(project, L"f", Wide(mine)))
            << project;
        EXPECT_EQ(ErrorLines(L"copy file failed"), 1u) << project;
    }
    // Joined to LocalDb without a check, "../outside" would have created this folder.
    EXPECT_FALSE(fs::exists(m_root.Path() / "outside"));
    EXPECT_FALSE(ICollaborationFileManager::UploadFileByJob("p-1", L"f", Wide(mine), L".."));
    // A file name is treated differently from a project id: a name with folders in front is cut
    // down to its last part, here "evil.rvt", and accepted. Only when that part is unusable, as
    // with ".." above, does the call fail.
    ASSERT_TRUE(
        ICollaborationFileManager::UploadFileByJob("p-1", L"f", Wide(mine), L"../../../evil.rvt"));
    const std::vector<UploadFileJobEntity> stored = StoredJobs();
    ASSERT_EQ(stored.size(), 1u);
    const fs::path copy = utils::toString(stored[0].GetLocalFilePath());
    EXPECT_EQ(copy.filename(), "evil.rvt");
    EXPECT_EQ(copy.parent_path().parent_path(), m_root.Path() / "LocalDb" / "p-1");
    EXPECT_EQ(stored[0].GetFileName(), L"evil.rvt");
}

TEST_F(UploadJobSubmissionTest, AFailedCopyQueuesNothingAndEndsAListAtThatFile) {
    PauseJobs();
    const fs::path first = CallerFile("first.rvt");
    // Only the path is built; no file is created there, so copying it has to fail.
    const fs::path missing = m_root.Path() / "caller" / "missing.rvt";
    const fs::path last = CallerFile("last.rvt");
    ScriptTree("[]", "[]");
    // The list is worked through in order: the first file is queued, the missing one ends the
    // call, and the last is not tried. A false result can thus still leave earlier files queued.
    EXPECT_FALSE(ICollaborationFileManager::UploadFilesWithDsByJob(
        "p-1", L"f-1", {Wide(first), Wide(missing), Wide(last)}, "", -1));
    EXPECT_EQ(ErrorLines(L"copy file failed"), 1u);
    const std::vector<UploadFileJobEntity> stored = StoredJobs();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].GetFileName(), L"first.rvt");
    // The failed copy left no empty job folder behind.
    EXPECT_EQ(JobFolders("p-1").size(), 1u);
}

TEST_F(UploadJobSubmissionTest, AnEmptyListIsRefusedBeforeAnythingIsLoaded) {
    EXPECT_FALSE(ICollaborationFileManager::UploadFilesWithDsByJob("p-1", L"f", {}, "ds", 1));
    EXPECT_EQ(ErrorLines(L"fileList is empty"), 1u);
    // No request at all went out, so the empty list is noticed before the project is loaded.
    EXPECT_TRUE(Service().Requests().empty());
}

TEST_F(UploadJobSubmissionTest, WithoutTheFoldersRecordsNoFileExists) {
    Service().Script("GET", "/project/v2/projects/p-1", ScriptedAnswer::Json(404, "{}"));
    // A marker value: on failure the output must stay as the caller set it.
    std::wstring dsId = L"unchanged";
    EXPECT_FALSE(
        ICollaborationFileManager::IsFileExistInProject("p-1", L"f", L"/a/plan.rvt", dsId));
    EXPECT_EQ(dsId, L"unchanged");
    EXPECT_EQ(ErrorLines(L"currentProject is empty"), 1u);
}

// The folder is searched through the whole tree, depth first, and a file matches only a
// dataset of that folder with exactly its name; the first such dataset wins.
TEST_F(UploadJobSubmissionTest, TheFolderIsFoundAtAnyDepthAndNamesMatchExactly) {
    PauseJobs();
    // "mid" holds a dataset that must not be found from "f-1". The target folder holds two with
    // the same name, one that differs only in letter case and one that only begins with the
    // searched name.
    ScriptTree(R"([{"id":"ds-mid","name":"other.rvt"}])",
               R"([{"id":"ds-a","name":"plan.rvt"},{"id":"ds-b","name":"plan.rvt"},
                   {"id":"ds-c","name":"Plan.RVT"},{"id":"ds-d","name":"plan.rvt.bak"}])");
    const struct {
        const char* file;
        const char* fileId;
    } cases[] = {
        {"plan.rvt", "ds-a"},  // the first of two
        {"plan.RVT", ""},      // letter case differs from every record
        {"plan", ""},          // a record's name only begins with it
        {"other.rvt", ""},     // a dataset of another folder
    };
    std::vector<std::wstring> files;
    for (const auto& item : cases) {
        files.push_back(Wide(CallerFile(item.file)));
    }
    // A single call for all files, so the stored jobs come in the order of the table and can be
    // compared by index.
    ASSERT_TRUE(ICollaborationFileManager::UploadFilesWithDsByJob("p-1", L"f-1", files, "", -1));
    const std::vector<UploadFileJobEntity> stored = StoredJobs();
    ASSERT_EQ(stored.size(), std::size(cases));
    for (size_t index = 0; index < stored.size(); ++index) {
        SCOPED_TRACE(cases[index].file);
        EXPECT_EQ(stored[index].GetFileName(), utils::toWstring(cases[index].file));
        EXPECT_EQ(stored[index].GetFileId(), cases[index].fileId);
    }

    std::wstring dsId;
    // Only the last part of the path is compared, and the file need not exist on disk. The earlier
    // call used up the scripted dataset answers, so the last one, with the target's datasets, is
    // given again.
    EXPECT_TRUE(
        ICollaborationFileManager::IsFileExistInProject("p-1", L"f-1", L"/a/plan.rvt", dsId));
    EXPECT_EQ(dsId, L"ds-a");
    dsId = L"unchanged";
    EXPECT_FALSE(ICollaborationFileManager::IsFileExistInProject("p-1", L"f-1", L"plan.RVT", dsId));
    EXPECT_FALSE(ICollaborationFileManager::IsFileExistInProject("p-1", L"f-1", L"plan", dsId));
    EXPECT_EQ(dsId, L"unchanged");
    // Shows that the two negative answers came from comparing names in a folder that was found,
    // not from a missing folder.
    EXPECT_EQ(ErrorLines(L"can not find folder in web"), 0u);
}

// A failed read of the project, its folders or the folder's datasets fails the call: taken for
// an empty folder it would turn an existing file into a second dataset.
TEST_F(UploadJobSubmissionTest, AFailedFolderQueryQueuesNothingAndFindsNothing) {
    PauseJobs();
    const fs::path mine = CallerFile("plan.rvt");
    // The three reads that come before the name comparison, each made to fail in turn.
    const struct {
        const char* name;
        const char* method;
        const char* path;
    } failing[] = {
        {"project", "GET", "/project/v2/projects/p-1"},
        {"root folder", "GET", "/project/projects/p-1/rootfolder"},
        {"folder datasets", "GET", "/project/dataset/byfolder"},
    };
    for (const auto& step : failing) {
        SCOPED_TRACE(step.name);
        // The tree is scripted anew for each row, so only the step under test fails. Its dataset
        // would match "plan.rvt", so a negative answer can only come from the failed read.
        ScriptTree("[]", R"([{"id":"ds-a","name":"plan.rvt"}])");
        // Scripted after the tree, so that this answer takes the place of the good one on the same
        // route.
        Service().Script(step.method, step.path, ScriptedAnswer::Json(500, "{}"));
        logging::ClearCapture();
        EXPECT_FALSE(
            ICollaborationFileManager::UploadFilesWithDsByJob("p-1", L"f-1", {Wide(mine)}, "", -1));
        std::wstring dsId = L"unchanged";
        EXPECT_FALSE(
            ICollaborationFileManager::IsFileExistInProject("p-1", L"f-1", Wide(mine), dsId));
        EXPECT_EQ(dsId, L"unchanged");
        EXPECT_TRUE(jobs::StoredRecords().empty());
        // The folder is read before the file is copied, so a failed read leaves no copy behind.
        EXPECT_TRUE(JobFolders("p-1").empty());
        // The same message is logged whichever of the three reads failed.
        EXPECT_TRUE(logging::ContainsText(L"the folder's datasets could not be read: "));
    }
}

}  // namespace
}  // namespace zel::test
