/*
 * Follows an upload job through its life: the text record it is stored as, its run through the job
 * manager, the removal of its private copy and its return after a restart. Most tests make a copy
 * under LocalDb, build a job for it with FileJob, save and queue it, and then compare the recorded
 * upload calls, the job's result, the store and the disk. The uploads go to the fixture's
 * `uploads` recorder, which the job reaches through FileJobUploads, so a test that replaces the
 * recorder has to install the new one too. Restart tests save records between a paused start and a
 * stop, so that nothing runs before the next start picks them up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "FileJobTestSupport.h"
#include "TransferTestSupport.h"
#include "ZelJobManager/GeneralInstanceCreator.h"
#include "ZelJobManager/IJobManager.h"
#include "ZelLogging/Testing.h"
#include "transfer/FileJob/JobTypeRegistry.h"
#include "transfer/FileJob/TemplateJobUploads.h"
#include "transfer/TemplateManager.h"

namespace zel::test {
namespace {

namespace fs = std::filesystem;

// Names the job folder in most tests. It has the form of a UUID because a folder with another kind
// of name is not taken for a job folder, as "not-a-uuid" shows in the delete test. Copies made
// with it in the same project share one folder.
constexpr const char* kUuid = "0b6f1c2e-8f0a-4d5e-9c3b-7a1d2e3f4a5b";

using UploadFileJobEntityTest = FileJobFixture;

// Builds a job without saving or queuing it. The defaults describe a new dataset with no binding:
// no file id, no dataset id and version -1. The job's file name stays "plan.rvt" even when the
// copy on disk is called something else.
std::shared_ptr<UploadFileJobEntity> FileJob(const fs::path& copy, const std::string& fileId = "",
                                             const std::string& dsId = "", int dsVersion = -1) {
    return std::make_shared<UploadFileJobEntity>("project-1", L"folder-1",
                                                 utils::toWstring(copy.string()), L"plan.rvt",
                                                 fileId, dsId, dsVersion);
}

// Runs the job through the manager, as a submission hands it over.
void RunThroughManager(const std::shared_ptr<UploadFileJobEntity>& job) {
    // Saved before it is queued, because the manager may start the job as soon as it is added, and
    // the run ends by taking the record out of the store. A failed ASSERT here leaves only this
    // helper, not the calling test.
    ASSERT_TRUE(job->save());
    ASSERT_TRUE(IJobManager::Get()->AddJob(job));
    // Callers read the job's result and the disk right after this, so the run has to be over
    // first.
    ASSERT_TRUE(jobs::WaitUntilIdle(kJobWait));
}

// The whole record is compared as text, so the order of the members and the unescaped Chinese
// characters are part of the stored format. A change to either fails here even if reading back
// still works.
TEST_F(UploadFileJobEntityTest, RecordHoldsTheJobIdAndTheFieldsInTheirOrder) {
    UploadFileJobEntity job("p-1", L"文件夹", L"/x/y/平面.rvt", L"平面.rvt", "f-1", "ds-1", 3);
    // The id and creation time differ for each job, so they are taken from the job itself; all
    // other values are literals.
    const std::string expected =
        JobRecordText(job.JobId(), job.GetCreateTime(),
                      ",\"projectId\":\"p-1\",\"fileName\":\"平面.rvt\",\"fileId\":\"f-1\","
                      "\"folderId\":\"文件夹\",\"localFilePath\":\"/x/y/平面.rvt\","
                      "\"dsId\":\"ds-1\",\"dsVersion\":3");
    EXPECT_EQ(job.toJson(), expected);

    // Reading into a default-made job shows that the values come from the text. The id has to
    // match too, so a rebuilt job gives up its own id for the stored one.
    UploadFileJobEntity rebuilt;
    ASSERT_TRUE(rebuilt.fromJson(expected));
    EXPECT_EQ(rebuilt.JobId(), job.JobId());
    EXPECT_EQ(rebuilt.GetCreateTime(), job.GetCreateTime());
    EXPECT_EQ(rebuilt.GetProjectId(), "p-1");
    EXPECT_EQ(rebuilt.GetFolderId(), L"文件夹");
    EXPECT_EQ(rebuilt.GetFileName(), L"平面.rvt");
    EXPECT_EQ(rebuilt.GetLocalFilePath(), L"/x/y/平面.rvt");
    EXPECT_EQ(rebuilt.GetFileId(), "f-1");
    EXPECT_EQ(rebuilt.GetDatasetId(), "ds-1");
    EXPECT_EQ(rebuilt.GetDatasetVersion(), 3);
    // The record above has no "isFile" member; its absence means a file job.
    EXPECT_TRUE(rebuilt.IsFileJob());
    EXPECT_EQ(rebuilt.GetType(), JobTypeFileUpload);
    EXPECT_EQ(rebuilt.toJson(), expected);
}

// Each row renames one member of a good record, so the read has to fail at exactly that member.
TEST_F(UploadFileJobEntityTest, AMissingMemberStopsTheReadWithItsMessageAndKeepsWhatWasRead) {
    const std::string base = UploadFileJobEntity("p", L"f", L"/l", L"n", "i", "d", 1).toJson();
    struct Case {
        std::string member;
        std::wstring message;
    };
    // The last row breaks the outer object instead of a field inside it, so its message is the
    // general one without a field name.
    const Case cases[] = {
        {"\"createTime\"", L"parse vuderuda m_jobCreateTime failed."},
        {"\"projectId\"", L"parse vuderuda m_projectId failed."},
        {"\"fileName\"", L"parse vuderuda m_fileName failed."},
        {"\"fileId\"", L"parse vuderuda m_fileId failed."},
        {"\"folderId\"", L"parse vuderuda m_folderId failed."},
        {"\"localFilePath\"", L"parse vuderuda m_localFilePath failed."},
        {"\"dsId\"", L"parse vuderuda m_dsId failed."},
        {"\"dsVersion\"", L"parse vuderuda m_dsVersion failed."},
        {"\"vuderudaFile\"", L"parse vuderuda failed."},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.member);
        std::string record = base;
        // Renaming instead of cutting keeps the text valid JSON, so the read fails on the missing
        // member and not on syntax. The quotes belong to the searched text, which keeps a name
        // from matching inside a longer one.
        record.replace(record.find(item.member), item.member.size(), "\"renamed\"");
        // Cleared for each row, so the single expected error line can only come from this record.
        logging::ClearCapture();
        UploadFileJobEntity job;
        EXPECT_FALSE(job.fromJson(record));
        EXPECT_EQ(ErrorLines(item.message), 1u);
    }
    // Without "dsId" everything up to the local path has been stored.
    std::string record = base;
    // The 6 is the length of "dsId" together with its two quotes.
    record.replace(record.find("\"dsId\""), 6, "\"dsXX\"");
    UploadFileJobEntity job;
    EXPECT_FALSE(job.fromJson(record));
    EXPECT_EQ(job.GetLocalFilePath(), L"/l");
    EXPECT_EQ(job.GetFolderId(), L"f");
    // The read stops at the missing member without undoing the earlier ones, so a false return
    // does not mean an untouched job.
    EXPECT_TRUE(job.GetDatasetId().empty());
}

TEST_F(UploadFileJobEntityTest, TextThatIsNotARecordFailsWithoutALogLine) {
    // Empty text, broken JSON, an empty inner object and an array all fail silently. This differs
    // from the test above, where an object without "vuderudaFile" does log an error.
    for (const std::string text : {"", "not json", "{\"vuderudaFile\":{}}", "[1,2]"}) {
        logging::ClearCapture();
        UploadFileJobEntity job;
        EXPECT_FALSE(job.fromJson(text)) << text;
        EXPECT_TRUE(logging::CapturedLines().empty()) << text;
    }
}

// The kind of a job has to survive the store, since a rebuilt job picks its uploads by it.
TEST_F(UploadFileJobEntityTest, ATemplateJobStaysATemplateJobWhenRebuilt) {
    UploadFileJobEntity job("p", L"", L"/t/plate.rvt", L"Plate", "", "", -1);
    job.MakeTemplateJob(L"VEK");
    const std::string record = job.toJson();
    // The two extra members are searched together with "dsVersion", which also fixes their place
    // directly behind it.
    EXPECT_NE(record.find("\"dsVersion\":-1,\"isFile\":false,\"specialtyName\":\"VEK\""),
              std::string::npos);
    UploadFileJobEntity rebuilt;
    ASSERT_TRUE(rebuilt.fromJson(record));
    EXPECT_FALSE(rebuilt.IsFileJob());
    EXPECT_EQ(rebuilt.GetSpecialtyName(), L"VEK");
    EXPECT_EQ(rebuilt.GetType(), JobTypeTemplateUpload);
    // A file job's record carries neither member and reads back as a file job.
    UploadFileJobEntity file("p", L"f", L"/l", L"n", "", "", -1);
    // Leaving the member out of file jobs keeps their records in the format checked by the first
    // test.
    EXPECT_EQ(file.toJson().find("isFile"), std::string::npos);
}

// Each row gives the job's ids and the failure to play, then the calls, state and result expected
// from them.
TEST_F(UploadFileJobEntityTest, RunCallsTheRightUploadsAndStoresTheResult) {
    struct Case {
        const char* name;
        std::string fileId;
        std::string dsId;
        RecordingUploads::Failure failure;
        std::vector<std::string> calls;
        JobState state;
        int code;
        std::wstring message;
    };
    using Failure = RecordingUploads::Failure;
    // An empty file id leads to "upload", a filled one to "update", and a filled dataset id adds
    // "bind" afterwards. With file id "" and dataset id "ds-9" the calls are upload, then bind; if
    // the upload is refused, the list ends at upload. An exception gives the same code 10011 as a
    // refusal, but with nothing after the message's prefix.
    const std::vector<Case> cases = {
        {"new dataset",
         "",
         "",
         Failure::None,
         {"upload"},
         JobStateFinished,
         200,
         L"upload file success"},
        {"new version",
         "ds-7",
         "",
         Failure::None,
         {"update"},
         JobStateFinished,
         200,
         L"upload file success"},
        {"bound",
         "",
         "ds-9",
         Failure::None,
         {"upload", "bind"},
         JobStateFinished,
         200,
         L"upload file success"},
        {"upload refused",
         "",
         "ds-9",
         Failure::Upload,
         {"upload"},
         JobStateFailed,
         10011,
         L"上传文件失败：service said no"},
        {"binding refused",
         "",
         "ds-9",
         Failure::Bind,
         {"upload", "bind"},
         JobStateFailed,
         10011,
         L"上传文件失败：binding refused"},
        {"upload threw",
         "",
         "",
         Failure::Throw,
         {"upload"},
         JobStateFailed,
         10011,
         L"上传文件失败："},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        // A fresh recorder for each row keeps the calls of earlier rows out of the comparison.
        uploads = std::make_shared<RecordingUploads>();
        uploads->failure = item.failure;
        FileJobUploads::Install(uploads);
        // The same folder name can be used in each row because the run before it removed the
        // folder, which the end of the loop checks.
        const fs::path copy = JobCopy("project-1", kUuid, "plan.rvt");
        // Version 4 is passed in each row, but it shows up only in the rows that bind.
        const auto job = FileJob(copy, item.fileId, item.dsId, 4);
        RunThroughManager(job);

        const std::vector<UploadCall> calls = uploads->Calls();
        std::vector<std::string> kinds;
        for (const UploadCall& call : calls) {
            kinds.push_back(call.kind);
        }
        EXPECT_EQ(kinds, item.calls);
        // Guards the `calls[0]` reads below, which would be undefined on an empty vector.
        ASSERT_FALSE(calls.empty());
        // Recorded at the moment of the call: the copy must still be there during the upload and
        // may go only afterwards.
        EXPECT_TRUE(calls[0].fileExisted);
        EXPECT_EQ(calls[0].folderId, L"folder-1");
        // Binding joins two datasets: the job's own "ds-9" at version 4, and the one the upload
        // has just made, "new-dataset", at version index 1. Mixing up the pairs would bind the
        // wrong way round.
        if (kinds.back() == "bind") {
            EXPECT_EQ(calls.back().dsId, "ds-9");
            EXPECT_EQ(calls.back().dsVersion, 4);
            EXPECT_EQ(calls.back().fileId, "new-dataset");
            EXPECT_EQ(calls.back().versionIndex, 1);
        }
        EXPECT_EQ(job->GetStatus(), item.state);
        ASSERT_TRUE(job->Result());
        EXPECT_EQ(job->Result()->code, item.code);
        EXPECT_EQ(job->Result()->message, item.message);
        // Whatever the outcome: out of the store, the copy and its job folder gone.
        EXPECT_TRUE(jobs::StoredRecords().empty());
        EXPECT_FALSE(fs::exists(copy.parent_path()));
        // The clean-up stops at the job folder; the project folder above it stays for other jobs.
        EXPECT_TRUE(fs::exists(copy.parent_path().parent_path()));
    }
}

// A missing manager ends the job with code 10010, while a refused or thrown upload gives 10011.
// The message goes to the result and, with the function's name in front, to the log.
TEST_F(UploadFileJobEntityTest, WithoutACollaborationFileManagerOrTemplateManagerTheJobFails) {
    struct Case {
        const char* name;
        bool installUploads;
        bool templateJob;
        std::wstring message;
        std::wstring logged;
    };
    // The second row installs the uploads, so the missing template step is the only thing that can
    // fail it.
    const Case cases[] = {
        {"no file manager", false, false, L"ICollaborationFileManager is null",
         L"[ZELSDK][UploadFileJobEntity::resumeExcution] ICollaborationFileManager is null"},
        {"no template manager", true, true, L"pTemplateManager is nullptr",
         L"[ZELSDK][UploadFileJobEntity::resumeExcution] pTemplateManager is nullptr"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        FileJobUploads::Install(item.installUploads ? uploads : nullptr);
        logging::ClearCapture();
        const fs::path copy = JobCopy("project-1", kUuid, "plate.rvt");
        const auto job = FileJob(copy);
        // Only a template job needs the template step, so the first row stays a file job and
        // leaves the step installed.
        if (item.templateJob) {
            job->MakeTemplateJob(L"VYN");
            // The template manager installs its step while the library loads; this case runs
            // without it.
            TemplateJobUploads::Install(nullptr);
        }
        RunThroughManager(job);
        // The installed step is shared with later tests, so it is put back here, before the
        // assertions: a failed ASSERT below would leave the test without doing it.
        InstallTemplateUploadStep();
        EXPECT_EQ(job->GetStatus(), JobStateFailed);
        ASSERT_TRUE(job->Result());
        EXPECT_EQ(job->Result()->code, 10010);
        EXPECT_EQ(job->Result()->message, item.message);
        EXPECT_EQ(ErrorLines(item.logged), 1u);
        // The copy is removed even though no upload was tried.
        EXPECT_FALSE(fs::exists(copy));
    }
}

TEST_F(UploadFileJobEntityTest, ErrorInfoCanBeReadManyTimesAndNeverWaits) {
    uploads->failure = RecordingUploads::Failure::Upload;
    const auto job = FileJob(JobCopy("project-1", kUuid, "plan.rvt"));
    RunThroughManager(job);
    // A value taken from a std::future can be read only once; the repeated reads show that the
    // error stays available.
    for (int read = 0; read < 3; ++read) {
        const ErrorCode error = job->ErrorInfo();
        EXPECT_EQ(error.GetValue(), 0xE8000002);
        // The HTTP code and the message are held by the error's category, so they are reached by a
        // cast to HttpError, which gives null for another kind of category.
        const auto http = std::dynamic_pointer_cast<HttpError>(error.GetCategory());
        ASSERT_NE(http, nullptr);
        EXPECT_EQ(http->GetName(), L"httpError");
        EXPECT_EQ(http->GetCode(), 10011);
        EXPECT_EQ(http->GetErrorMessage(), L"上传文件失败：service said no");
    }
    // A job marked failed without a run in this process answers at once.
    UploadFileJobEntity rebuilt;
    // Only the status is set here and no run has stored a result, so the answer has to come from
    // the status alone: failed gives an error, finished gives none.
    rebuilt.SetStatus(JobStateFailed);
    EXPECT_TRUE(rebuilt.ErrorInfo().HasError());
    rebuilt.SetStatus(JobStateFinished);
    EXPECT_FALSE(rebuilt.ErrorInfo().HasError());
}

// Deleting is limited to files inside a UUID-named folder of the LocalDb cache, so a job that
// names the caller's own file cannot remove it.
TEST_F(UploadFileJobEntityTest, DeleteLocalFileTouchesOnlyJobCopiesInTheLocalDbCache) {
    const fs::path callers = CallerFile("mine.rvt");
    const fs::path notAJobFolder = JobCopy("project-1", "not-a-uuid", "x.rvt");
    const fs::path otherJob = JobCopy("project-1", "1c7a2b3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d", "o.rvt");
    // Starts inside a real job folder and climbs three levels, from the job folder over project-1
    // and LocalDb to the root, and then down to the caller's file. Comparing only the beginning of
    // the path would accept it.
    const fs::path climbing = otherJob.parent_path() / ".." / ".." / ".." / "caller" / "mine.rvt";
    for (const fs::path& path : {callers, notAJobFolder, climbing}) {
        logging::ClearCapture();
        // A refused deletion still returns true; the one log line is the only sign that the file
        // was left alone.
        EXPECT_TRUE(FileJob(path)->DeleteLocalFile());
        EXPECT_TRUE(fs::exists(path)) << path;
        EXPECT_EQ(logging::CapturedLines().size(), 1u) << path;
    }
    // A job folder that still holds another file stays.
    const fs::path first = JobCopy("project-1", kUuid, "a.rvt");
    // Lands in the same folder as the first copy. Deleting the first therefore leaves the folder
    // standing, and deleting the second empties it, after which the folder goes as well.
    const fs::path second = JobCopy("project-1", kUuid, "b.rvt");
    EXPECT_TRUE(FileJob(first)->DeleteLocalFile());
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second));
    EXPECT_TRUE(FileJob(second)->DeleteLocalFile());
    EXPECT_FALSE(fs::exists(second.parent_path()));
}

// The dataset a run made is in its record before the version is asked for, so a run cut off
// in that window never makes a second dataset: the rebuilt job adds the version to it.
TEST_F(UploadFileJobEntityTest, TheDatasetARunMadeIsRecordedAndARebuiltJobOnlyAddsItsVersion) {
    std::vector<jobs::StoredRecord> inTheWindow;
    // Called during the run, after the dataset is made and before its version is asked for, so it
    // catches the record exactly as a run cut off there would leave it. The variable is captured
    // by reference and read only after the manager is idle.
    uploads->afterDatasetCreated = [&] { inTheWindow = jobs::StoredRecords(); };
    const fs::path copy = JobCopy("project-1", kUuid, "plan.rvt");
    const auto job = FileJob(copy, "", "ds-9", 4);
    RunThroughManager(job);
    ASSERT_EQ(inTheWindow.size(), 1u);
    UploadFileJobEntity recorded;
    ASSERT_TRUE(recorded.fromJson(inTheWindow[0].record));
    // The job was built with an empty file id, so this value can only have been written by the run
    // itself.
    EXPECT_EQ(recorded.GetCreatedDatasetId(), "new-dataset");
    EXPECT_EQ(recorded.GetLocalFilePath(), utils::toWstring(copy.string()));
    EXPECT_TRUE(jobs::StoredRecords().empty());

    // The record a killed run leaves behind, rebuilt at the next start.
    uploads = std::make_shared<RecordingUploads>();
    // The new recorder has no callback and no calls yet, so the counts below belong to the
    // restored run alone.
    FileJobUploads::Install(uploads);
    // The first run deleted its copy. The saved record still names that path, so a file has to lie
    // there again for the restored job to be accepted.
    const fs::path second = JobCopy("project-1", kUuid, "plan.rvt");
    // The manager is started paused only to get the record into the store; it is stopped again
    // before anything can run.
    jobs::Stop(true);
    StartJobs(true);
    ASSERT_TRUE(recorded.save());
    jobs::Stop(true);
    ASSERT_NO_FATAL_FAILURE(RestartAndRunRestored(1u));
    const std::vector<UploadCall> calls = uploads->Calls();
    // The restored job adds a version to "new-dataset" with "update" where a first run would
    // "upload", and then carries out the binding that was still open.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, "update");
    EXPECT_EQ(calls[0].fileId, "new-dataset");
    EXPECT_EQ(calls[0].localPath, utils::toWstring(second.string()));
    EXPECT_EQ(calls[1].kind, "bind");
    EXPECT_EQ(calls[1].fileId, "new-dataset");
    EXPECT_TRUE(jobs::StoredRecords().empty());
}

TEST_F(UploadFileJobEntityTest, TheRecordCarriesTheMadeDatasetOnlyOnceThereIsOne) {
    const std::string plain = UploadFileJobEntity("p", L"f", L"/l", L"n", "", "", -1).toJson();
    EXPECT_EQ(plain.find("createdDatasetId"), std::string::npos);
    std::string made = plain;
    // The last "}}" closes the inner and the outer object, so inserting there makes the member the
    // last one of the inner object: `-1}}` becomes `-1,"createdDatasetId":"ds-7"}}`.
    made.insert(made.rfind("}}"), ",\"createdDatasetId\":\"ds-7\"");
    UploadFileJobEntity rebuilt;
    ASSERT_TRUE(rebuilt.fromJson(made));
    EXPECT_EQ(rebuilt.GetCreatedDatasetId(), "ds-7");
    // The comparison starts at "projectId" and so covers the fields and the added member, but not
    // the id and creation time before them.
    EXPECT_EQ(rebuilt.toJson().substr(rebuilt.toJson().find("\"projectId\"")),
              made.substr(made.find("\"projectId\"")));
    std::string mistyped = plain;
    // The member may be missing, but if it is there it has to be a string; a number fails the
    // whole read.
    mistyped.insert(mistyped.rfind("}}"), ",\"createdDatasetId\":7");
    logging::ClearCapture();
    EXPECT_FALSE(UploadFileJobEntity().fromJson(mistyped));
    EXPECT_EQ(ErrorLines(L"parse vuderuda m_createdDatasetId failed."), 1u);
}

// A job uploads only a regular file inside its own job folder, reached without following a
// link: a stored record that names anything else is not run, stays stored and is reported.
TEST_F(UploadFileJobEntityTest, ARecordWhoseFileIsNoJobCopyIsNotRunAndStaysStored) {
    // The content is compared at the end, to show that the refused jobs neither changed nor
    // removed the file.
    const fs::path secret = CallerFile("secret.txt", "not yours");
    const fs::path elsewhere = m_root.Path() / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "plan.rvt") << "not a copy";
    // Both names have the UUID form, so these folders cannot be refused by name; only the links
    // give them away.
    const std::string linkedFolder = "2d8b3c4e-5f6a-4b7c-9d8e-0f1a2b3c4d5e";
    const std::string linkedCopy = "3e9c4d5f-6a7b-4c8d-8e9f-1a2b3c4d5e6f";
    const fs::path project = m_root.Path() / "LocalDb" / "project-1";
    // This folder is real and holds a link in place of the file, while `linkedFolder` is itself a
    // link to a folder with a real file. The two cases need separate checks on the path.
    fs::create_directories(project / linkedCopy);
    fs::create_symlink(secret, project / linkedCopy / "plan.rvt");
    fs::create_symlink(elsewhere, project / linkedFolder);
    // A genuine copy, so the climbing path in the table ends at a file that would be accepted if
    // it were named directly. It is refused for its form.
    const fs::path copy = JobCopy("project-1", kUuid, "plan.rvt");
    const fs::path cases[] = {
        secret,                                          // an absolute path of the caller's
        project / linkedCopy / "plan.rvt",               // the copy replaced by a link
        project / linkedFolder / "plan.rvt",             // the job folder replaced by a link
        copy.parent_path() / ".." / kUuid / "plan.rvt",  // a path that climbs
        project / kUuid,                                 // a folder, not a file
    };
    jobs::Stop(true);
    StartJobs(true);
    std::vector<std::string> ids;
    for (const fs::path& path : cases) {
        const auto job = FileJob(path);
        ASSERT_TRUE(job->save());
        // Kept in the order of saving, since the refused records are compared with it by position.
        ids.push_back(job->JobId());
    }
    jobs::Stop(true);

    const jobs::StartResult restarted = jobs::Start({LocalDb(), 2, false});
    // Refused records do not make the start fail; they are listed beside an otherwise good result.
    ASSERT_TRUE(restarted.ok);
    EXPECT_EQ(restarted.restored, 0u);
    ASSERT_EQ(restarted.notRestored.size(), std::size(cases));
    for (size_t index = 0; index < std::size(cases); ++index) {
        EXPECT_EQ(restarted.notRestored[index].jobId, ids[index]);
        EXPECT_EQ(restarted.notRestored[index].reason,
                  L"its local file is not a job copy inside its own job folder");
    }
    ASSERT_TRUE(jobs::WaitUntilIdle(kJobWait));
    EXPECT_TRUE(uploads->Calls().empty());
    // The records are kept, so a refused job is not silently lost.
    EXPECT_EQ(jobs::StoredRecords().size(), std::size(cases));
    EXPECT_EQ(ReadAll(secret), "not yours");
    EXPECT_TRUE(fs::exists(elsewhere / "plan.rvt"));
    EXPECT_TRUE(fs::exists(copy));
}

// Checked again when the job runs: a copy swapped for a link after it was queued is not read.
TEST_F(UploadFileJobEntityTest, ACopySwappedForALinkBeforeTheRunIsNotUploaded) {
    const fs::path secret = CallerFile("secret.txt", "not yours");
    const fs::path copy = JobCopy("project-1", kUuid, "plan.rvt");
    // The link is in place before the job is built, yet saving and queuing both succeed. The check
    // that stops it is the one made during the run.
    fs::remove(copy);
    fs::create_symlink(secret, copy);
    const auto job = FileJob(copy);
    RunThroughManager(job);
    EXPECT_TRUE(uploads->Calls().empty());
    EXPECT_EQ(job->GetStatus(), JobStateFailed);
    ASSERT_TRUE(job->Result());
    // The same code as a refused upload, although the recorder shows that no upload was called.
    EXPECT_EQ(job->Result()->code, 10011);
    EXPECT_EQ(ReadAll(secret), "not yours");
}

// Copies that no record names (the store was lost or replaced by an empty file) are reported
// once at start, with their count and folder, and left where they are.
TEST_F(UploadFileJobEntityTest, CopiesWithoutARecordAreReportedAtStartAndKept) {
    jobs::Stop(true);
    const fs::path first = JobCopy("project-1", kUuid, "a.rvt");
    const fs::path second = JobCopy("project-2", "1c7a2b3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d", "b.rvt");
    const fs::path named = JobCopy("project-2", "4fad5e6a-7b8c-4d9e-9fa0-2b3c4d5e6f7a", "c.rvt");
    // Its folder name is no UUID, so this file is not counted as a job copy in either case below.
    const fs::path notACopy = JobCopy("project-2", "not-a-job-folder", "d.rvt");
    StartJobs(true);
    // Only c.rvt gets a record, which leaves a.rvt and b.rvt without one.
    ASSERT_TRUE(FileJob(named)->save());
    jobs::Stop(true);

    // With the record kept, a.rvt and b.rvt are counted, which gives 2. With an empty store c.rvt
    // loses its record and the count is 3. The rows must keep this order, because the second one
    // destroys the record the first relies on.
    const struct {
        const char* name;
        bool emptyStore;
        size_t orphaned;
    } cases[] = {{"one record kept", false, 2}, {"store replaced by an empty file", true, 3}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        if (item.emptyStore) {
            // Opening with trunc and closing at once leaves a file of zero bytes. The manager is
            // stopped at this point in each round, so the store is not in use.
            std::ofstream(m_root.Path() / "LocalDb" / "JobStore.db", std::ios::trunc);
        }
        logging::ClearCapture();
        const jobs::StartResult started = jobs::Start({LocalDb(), 2, true});
        ASSERT_TRUE(started.ok) << utils::toString(started.error);
        EXPECT_EQ(started.orphanedCopies, item.orphaned);
        EXPECT_TRUE(logging::ContainsText(std::to_wstring(item.orphaned) +
                                          L" job copies without a stored record lie in \"" +
                                          LocalDb() + L"\"; left in place"));
        jobs::Stop(true);
        for (const fs::path& path : {first, second, named, notACopy}) {
            EXPECT_TRUE(fs::exists(path)) << path;
        }
    }
}

// A smallest possible job of another class, used as the foreign operand of a comparison and as the
// product of a factory that must not be registered. It borrows the type id of module uploads.
class OtherJob : public LocalDbJobEntity {
public:
    const std::string& GetTypeGuid() const override { return UploadModuleJobTypeId(); }
    bool fromJson(const std::string&) override { return false; }
    std::string toJson() override { return "{}"; }
    bool operator<(const LocalDbJobEntity&) const override { return false; }
    bool Run() override { return false; }
};

TEST_F(UploadFileJobEntityTest, JobsCompareByCreationTimeAndOnlyWithFileJobs) {
    // Made in this order so that `older` gets the earlier creation time; the strict comparison
    // below needs the two times to differ.
    UploadFileJobEntity older;
    UploadFileJobEntity newer;
    EXPECT_TRUE(older < newer);
    EXPECT_FALSE(newer < older);
    // A job of another class is never smaller, and the mismatch is logged. The single captured
    // line also shows that the two comparisons before it logged nothing.
    EXPECT_FALSE(older < OtherJob());
    const auto lines = logging::CapturedLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].message, L"it is not a UploadFileJobEntity object.");
    EXPECT_EQ(lines[0].function, "zel::UploadFileJobEntity::operator <");
    EXPECT_EQ(lines[0].tag, L"[ZELSDK]");
}

TEST_F(UploadFileJobEntityTest, TheRegistryHoldsTheFileJobFactoryAndKeepsTheFirstRegistration) {
    EXPECT_EQ(UploadFileJobTypeId(), "E6FDB37F - 39D1 - 4BDD - A8E6 - 59E881C78190");
    EXPECT_EQ(UploadModuleJobTypeId(), "0F9C4B72 - B885 - BCD8 - 7F1F - 7BE3E9D17403");
    // The spaces around the hyphens belong to the id: 32 digits and four separators of three
    // characters make 44, where a usual UUID has 36. Stored ids have to match this spelling
    // exactly.
    EXPECT_EQ(UploadFileJobTypeId().size(), 44u);
    JobTypeFactoryMap& registry = JobTypeRegistry::Instance();
    // Comparing addresses shows that both ways lead to one map, so a type registered through one
    // is found through the other.
    EXPECT_EQ(&registry, GeneralInstanceCreator::Get()->getInstance(typeid(LocalDbJobEntity)));
    ASSERT_EQ(registry.count(UploadFileJobTypeId()), 1u);
    // A second registration under a known id is refused, so it cannot change which class stored
    // records are rebuilt as.
    EXPECT_FALSE(JobTypeRegistry::Register(registry, UploadFileJobTypeId(),
                                           [] { return std::make_shared<OtherJob>(); }));
    // The factory is called to see which class it really makes. Indexing the map would insert an
    // empty entry for an unknown id, which the count check above rules out.
    EXPECT_NE(std::dynamic_pointer_cast<UploadFileJobEntity>(registry[UploadFileJobTypeId()]()),
              nullptr);
}

TEST_F(UploadFileJobEntityTest, AStoredJobIsRebuiltAfterARestartAndRunsOnce) {
    jobs::Stop(true);
    // Started paused, so the job is stored and queued but has not run when the manager stops.
    StartJobs(true);
    const fs::path copy = JobCopy("project-1", kUuid, "plan.rvt");
    const auto job = FileJob(copy, "", "ds-3", 2);
    ASSERT_TRUE(job->save());
    ASSERT_TRUE(IJobManager::Get()->AddJob(job));
    jobs::Stop(true);

    ASSERT_NO_FATAL_FAILURE(RestartAndRunRestored(1u));
    const std::vector<UploadCall> calls = uploads->Calls();
    // One upload and one binding: the restored job ran, and ran only once.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, "upload");
    EXPECT_EQ(calls[0].localPath, utils::toWstring(copy.string()));
    EXPECT_EQ(calls[1].dsId, "ds-3");
    EXPECT_EQ(calls[1].dsVersion, 2);
    EXPECT_TRUE(jobs::StoredRecords().empty());
    const std::vector<jobs::JobSnapshot> snapshot = jobs::Snapshot();
    ASSERT_EQ(snapshot.size(), 1u);
    // The rebuilt job keeps the id of the one that was submitted, so it can still be followed
    // after a restart.
    EXPECT_EQ(snapshot[0].jobId, job->JobId());
    EXPECT_EQ(snapshot[0].state, JobStateFinished);
    EXPECT_EQ(snapshot[0].type, JobTypeFileUpload);
}

// A run whose record cannot leave the store (the manager stopped without waiting, so the store
// is closed) keeps its private copy: the job runs again at the next start and finds its file.
TEST_F(UploadFileJobEntityTest, ACopyStaysWhileItsRecordStays) {
    jobs::Stop(true);
    StartJobs(true);
    const fs::path copy = JobCopy("project-1", kUuid, "plan.rvt");
    const auto job = FileJob(copy, "", "ds-3", 2);
    ASSERT_TRUE(job->save());
    // Stops without waiting, which closes the store while the record is still in it.
    jobs::Stop(false);

    // Run directly, since the manager is down. The uploads work, but the record cannot be taken
    // out, and that is what must keep the copy alive.
    job->Run();
    EXPECT_TRUE(fs::exists(copy));

    ASSERT_NO_FATAL_FAILURE(RestartAndRunRestored(1u));
    EXPECT_TRUE(jobs::StoredRecords().empty());
    EXPECT_FALSE(fs::exists(copy));
    const std::vector<UploadCall> calls = uploads->Calls();
    // Two calls from the direct run and two from the restored one, all in the same recorder. Index
    // 2 is thus the first call after the restart, and it has to use the same copy.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2].localPath, utils::toWstring(copy.string()));
}

}  // namespace
}  // namespace zel::test

namespace zel {
namespace {

// Jobs rebuilt when the job manager starts run before any host call: the collaboration file
// manager's uploads must already be in place once the library is loaded.
TEST(FileJobUploadsTest, TheCollaborationFileManagerIsInstalledAtLoad) {
    // A plain TEST without the fixture, so this test installs nothing itself before it asks.
    EXPECT_NE(nullptr, FileJobUploads::Get());
}

}  // namespace
}  // namespace zel
