/*
 * Exercises template downloads and template upload jobs against a scripted web service. A download
 * reads the sample file list of a data set, chooses the common library or the project's document
 * store by the source named there, fetches an address and the bytes, and leaves a file in the
 * templates folder that later downloads reuse. An upload job copies the caller's file, stores it
 * through a signed address and registers it with the project. Tests script the answers first, then
 * wait for the future or for an idle queue before they look at requests, folders and records.
 * Direct manager calls and the specialty name mapping are covered at the end.
 */
#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "Bedrock/Control.h"
#include "FileJobTestSupport.h"
#include "ITemplateManager.h"
#include "OperationTestSupport.h"
#include "TransferTestSupport.h"
#include "ZelJobManager/Control.h"
#include "ZelLogging/Testing.h"
#include "project/SpecialtyTypeName.h"
#include "transfer/TemplateManager.h"
#include "zelcompat/StringT.h"

namespace zel::test {
namespace {

namespace fs = std::filesystem;

// The d1 in the path is the data set id that the tests pass to DownloadTemplateFile.
constexpr const char* kSampleList = "/structure/structural/dataset/d1/sample/file/list";
constexpr const char* kResources = "/structure/structural/common/template/resources";
constexpr const char* kResourceUrl = "/structure/structural/common/template/resources/url";
// The doc-9 in the path is the uri that the sample file list gives for a project template.
constexpr const char* kWispAuthority = "/project/file/doc/doc-9/download/url";
constexpr const char* kTemplateBytes = "template bytes, all of them";

// Builds a list with a single sample file. UrlJson supplies the quotes around each value, so
// callers pass plain text, and an omitted uri is sent as an empty string, not left out.
std::string SampleList(const std::string& templateId, const std::string& type,
                       const std::string& from, const std::string& uri = "") {
    return R"({"data":[{"id":"sf1","templateId":)" + UrlJson(templateId) + R"(,"type":)" +
           UrlJson(type) + R"(,"samplePlateFrom":)" + UrlJson(from) + R"(,"uri":)" + UrlJson(uri) +
           "}]}";
}

// Points the local root at a temporary folder, so the templates folder of each test starts out
// missing and can be listed in full.
class TemplateDownloadTest : public SingleAttemptFixture {
protected:
    void SetUp() override {
        SingleAttemptFixture::SetUp();
        bedrock::SetLocalRoot(Wide(root_.Path()));
    }
    // The local folders are reset after the base has shut down and before root_ is destroyed and
    // its folder goes with it.
    void TearDown() override {
        SingleAttemptFixture::TearDown();
        bedrock::ResetLocalFolders();
    }

    fs::path Templates() const { return root_.Path() / "Templates"; }

    // Every entry of the templates folder, by name.
    std::vector<std::string> TemplateFiles() const {
        std::vector<std::string> names;
        // A folder that was not created counts as empty, so the failure tests hold whether or not
        // the download got as far as creating it.
        if (fs::exists(Templates())) {
            for (const auto& entry : fs::directory_iterator(Templates())) {
                names.push_back(entry.path().filename().string());
            }
        }
        // The order of directory iteration is unspecified; sorting makes lists comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    // A common template T1 whose file resource 42 lies in the storage.
    void ScriptCommon(ScriptedAnswer storage = ScriptedAnswer::Bytes(200, kTemplateBytes)) {
        // The answers form a chain: the list names template T1, the resource list gives the file
        // id 42, the third request gives the storage address and the last one the bytes. T1 and 42
        // together make the local name T1-42.rvt.
        Service().Script("GET", kSampleList,
                         ScriptedAnswer::Json(200, SampleList("T1", "RVT", "From_Common")));
        Service().Script("GET", kResources,
                         ScriptedAnswer::Json(200, R"({"data":[{"id":42,"name":"a.rvt"}]})"));
        Service().Script(
            "GET", kResourceUrl,
            ScriptedAnswer::Json(
                200, R"({"data":)" + UrlJson(Service().StorageUrl("t1.rvt", "sig=s")) + "}"));
        // The storage answer is the part a test can replace, to drop the connection or to delay
        // the bytes.
        Service().Script("GET", "/storage/t1.rvt", std::move(storage));
    }

    // Runs one download to its end and gives its result; the call's own error object is not handed
    // on, so tests judge by the PromiseData.
    PromiseData Download() {
        ErrorCode err;
        auto future = ITemplateManager::Get()->DownloadTemplateFile(L"d1", L"p1", err);
        EXPECT_TRUE(future.valid());
        const auto result = Await(future);
        EXPECT_TRUE(result) << "the download did not end";
        // If the wait ran out, a default result is returned instead of reading an empty optional;
        // the expectation above has already marked the test as failed.
        return result.value_or(PromiseData());
    }

    TempFolder root_{"zel-templates"};
};

TEST_F(TemplateDownloadTest, ACommonTemplateIsStoredUnderItsIdsAndFoundTheSecondTime) {
    ScriptCommon();
    const PromiseData first = Download();
    const fs::path expected = Templates() / "T1-42.rvt";
    EXPECT_TRUE(first.success);
    EXPECT_EQ(first.code, 200);
    // On success the message carries the full local path; on failure the same member carries the
    // reason.
    EXPECT_EQ(first.message, Wide(expected));
    EXPECT_EQ(ReadAll(expected), kTemplateBytes);
    // The whole folder is compared, so a temporary file left beside the finished one would fail
    // this too.
    EXPECT_EQ(TemplateFiles(), std::vector<std::string>{"T1-42.rvt"});

    const PromiseData second = Download();
    EXPECT_TRUE(second.success);
    EXPECT_EQ(second.message, Wide(expected));
    // The file list is asked again (its id names the file); the address and the bytes are not.
    EXPECT_EQ(Service().RequestsTo("GET", kResources).size(), 2u);
    EXPECT_EQ(Service().RequestsTo("GET", kResourceUrl).size(), 1u);
    EXPECT_EQ(Service().RequestsTo("GET", "/storage/t1.rvt").size(), 1u);
}

TEST_F(TemplateDownloadTest, AFailedDownloadLeavesNoFileThatALaterDownloadWouldTake) {
    ScriptCommon(ScriptedAnswer::Dropped());
    const PromiseData failed = Download();
    EXPECT_FALSE(failed.success);
    // The connection was dropped and no HTTP status came, so 400 is the download's own failure
    // code.
    EXPECT_EQ(failed.code, 400);
    // A partial file must not stay under the final name: a later download that finds T1-42.rvt
    // takes it without fetching the bytes.
    EXPECT_TRUE(TemplateFiles().empty());

    // Replaces the dropped answer, so the second attempt can show that the failure left nothing in
    // its way.
    Service().Script("GET", "/storage/t1.rvt", ScriptedAnswer::Bytes(200, kTemplateBytes));
    const PromiseData retried = Download();
    EXPECT_TRUE(retried.success);
    EXPECT_EQ(ReadAll(Templates() / "T1-42.rvt"), kTemplateBytes);
    EXPECT_EQ(TemplateFiles(), std::vector<std::string>{"T1-42.rvt"});
}

TEST_F(TemplateDownloadTest, TwoDownloadsOfOneTemplateAtOnceBothGetTheWholeFile) {
    // Slow bytes, so both downloads miss the file and fetch it side by side.
    ScriptCommon(
        ScriptedAnswer::Bytes(200, kTemplateBytes).Delayed(std::chrono::milliseconds(300)));
    // Each call gets its own error object, because both downloads are under way at once.
    ErrorCode firstError;
    ErrorCode secondError;
    auto first = ITemplateManager::Get()->DownloadTemplateFile(L"d1", L"p1", firstError);
    auto second = ITemplateManager::Get()->DownloadTemplateFile(L"d1", L"p1", secondError);
    // Futures cannot be copied, so the loop goes over pointers to them.
    for (auto* future : {&first, &second}) {
        const auto result = Await(*future);
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->success);
        EXPECT_EQ(result->message, Wide(Templates() / "T1-42.rvt"));
    }
    EXPECT_EQ(ReadAll(Templates() / "T1-42.rvt"), kTemplateBytes);
    // One entry means that the two writers ended on the same name and left no working files
    // behind.
    EXPECT_EQ(TemplateFiles(), std::vector<std::string>{"T1-42.rvt"});
}

TEST_F(TemplateDownloadTest, AProjectTemplateComesFromTheDocumentStoreVersionOne) {
    // A project template has an empty template id and is found through its uri, doc-9, instead.
    Service().Script("GET", kSampleList,
                     ScriptedAnswer::Json(200, SampleList("", "DWG", "From_Customize", "doc-9")));
    Service().Script("POST", kWispAuthority,
                     ScriptedAnswer::Json(200, R"({"code":10000,"data":{"fileUrlWithSAS":)" +
                                                   UrlJson(Service().StorageUrl("d9.dwg")) + "}}"));
    Service().Script("GET", "/storage/d9.dwg", ScriptedAnswer::Bytes(200, kTemplateBytes));
    const PromiseData result = Download();
    EXPECT_TRUE(result.success);
    // The name is the uri plus the type in lower case: doc-9 and DWG give doc-9.dwg. Both come
    // from the sample file list, which is why the second download needs no other request.
    EXPECT_EQ(result.message, Wide(Templates() / "doc-9.dwg"));
    EXPECT_EQ(ReadAll(Templates() / "doc-9.dwg"), kTemplateBytes);
    const auto asked = Service().RequestsTo("POST", kWispAuthority);
    ASSERT_EQ(asked.size(), 1u);
    // The version is asked for explicitly, and the document store's address request has to carry
    // it as a query parameter.
    EXPECT_EQ(asked[0].QueryParam("version"), "1");

    // Found locally the second time: no request beyond the sample-file list.
    Service().ClearRequests();
    EXPECT_TRUE(Download().success);
    EXPECT_EQ(Service().RequestCount(), 1u);
}

TEST_F(TemplateDownloadTest, EachFailureGivesItsReasonWithCode400) {
    struct Case {
        const char* name;
        ScriptedAnswer list;
        std::wstring message;  // empty: the web operation's own error message
        bool logged;
    };
    // The source is compared with exact letter case, so "from_common" counts as neither source
    // although its template id is valid. A missing sample file and an unknown source are reported
    // to the caller without an error line; the other cases log their reason too.
    const std::vector<Case> cases = {
        {"no sample file", ScriptedAnswer::Json(200, R"({"data":[]})"), L"工作单元没有配置样本。",
         false},
        {"listing failed", ScriptedAnswer::Json(500, "{}"), L"", true},
        {"project template without uri",
         ScriptedAnswer::Json(200, SampleList("", "DWG", "From_Customize")), L"样板文件的uri为空",
         true},
        {"source in other letter case",
         ScriptedAnswer::Json(200, SampleList("T1", "RVT", "from_common")),
         L"样板来源异常：既不是公共库又不是项目库。", false},
        {"document store refuses",
         ScriptedAnswer::Json(200, SampleList("", "DWG", "From_Customize", "doc-9")),
         L"样板文件从Wisp下载失败", true},
    };
    // Reached by the last case, where the list is good and the document store is what fails.
    Service().Script("POST", kWispAuthority, ScriptedAnswer::Json(404, "{}"));
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        Service().Script("GET", kSampleList, item.list);
        // Cleared in each round, so that the count below belongs to this case.
        logging::ClearCapture();
        const PromiseData result = Download();
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.code, 400);
        if (!item.message.empty()) {
            EXPECT_EQ(result.message, item.message);
        } else {
            EXPECT_FALSE(result.message.empty());
        }
        // The logged line is looked up by the message the caller received, so both have to carry
        // the same text.
        EXPECT_EQ(logging::CountLines(logging::LogLevel::Error, result.message),
                  item.logged ? 1u : 0u);
        EXPECT_TRUE(TemplateFiles().empty());
    }
}

TEST_F(TemplateDownloadTest, NamesFromTheServiceThatCouldLeaveTheFolderAreRefused) {
    struct Case {
        const char* name;
        std::string list;
    };
    // Each row spoils one part that goes into the local file name. The NUL case gives the length 3
    // explicitly, since a string built from the bare literal would end after "a".
    const std::vector<Case> cases = {
        {"template id climbs", SampleList("../../evil", "RVT", "From_Common")},
        {"template id with a separator", SampleList("a/b", "RVT", "From_Common")},
        {"type with a backslash", SampleList("T1", "..\\x", "From_Common")},
        {"type with a drive colon", SampleList("T1", "c:rvt", "From_Common")},
        {"uri climbs", SampleList("", "DWG", "From_Customize", "../../../etc/x")},
        {"uri is a dot", SampleList("", "", "From_Customize", ".")},
        {"uri with NUL", SampleList("", "DWG", "From_Customize", std::string("a\0b", 3))},
    };
    // The other answers are scripted as usable ones, so a failure comes from the name and not from
    // a missing answer.
    ScriptCommon();
    Service().Script("POST", kWispAuthority, ScriptedAnswer::Json(200, "{}"));
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        Service().Script("GET", kSampleList, ScriptedAnswer::Json(200, item.list));
        Service().ClearRequests();
        const PromiseData result = Download();
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.code, 400);
        // The refusal has to come before an address is asked for, whichever of the two sources the
        // template has.
        EXPECT_TRUE(Service().RequestsTo("GET", kResourceUrl).empty());
        EXPECT_TRUE(Service().RequestsTo("POST", kWispAuthority).empty());
        EXPECT_TRUE(TemplateFiles().empty());
    }
    // Nothing was written beside the templates folder either.
    std::vector<std::string> rootEntries;
    for (const auto& entry : fs::directory_iterator(root_.Path())) {
        rootEntries.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(std::count(rootEntries.begin(), rootEntries.end(), "evil"), 0);
}

TEST_F(TemplateDownloadTest, AnErrorTheCallerAlreadyHoldsIsLoggedAndTheDownloadRuns) {
    ScriptCommon();
    ErrorCode err;
    // The error is set before the call. It must not be taken for a failure of this download, so
    // the result below is still a success.
    err.Assign(1, std::make_shared<GenericError>(L"earlier"));
    auto future = ITemplateManager::Get()->DownloadTemplateFile(L"d1", L"p1", err);
    ASSERT_TRUE(future.valid());
    const auto result = Await(future);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->success);
    EXPECT_TRUE(AnyLogLineHolds(L"earlier"));
}

// ----- Template upload jobs ----------------------------------------------------------------

constexpr const char* kUploadAddress = "/project/file/doc/upload/url/with/filename";
// The p1 in the path is the project id that Submit passes.
constexpr const char* kPlatePath = "/structure/customize/project/p1/sample/plate";

// Scripts the three web steps of a template job and checks the registration they lead to. It
// differs from the module jobs in asking for the address by GET and in filing job folders under
// the project id.
class TemplateUploadTest : public FileJobFixtureOn<SingleAttemptFixture> {
protected:
    // The file id doc-7 and the length 12 in the storage answer are what ExpectRegistered later
    // looks for as uri and size. A test passes its own registration answer to make just the last
    // step fail.
    void ScriptUpload(ScriptedAnswer registration = ScriptedAnswer::Json(200, "{}")) {
        Service().Script(
            "GET", kUploadAddress,
            ScriptedAnswer::Json(200, R"({"code":10000,"data":{"fileOSSPath":"r/plate.rvt",)"
                                      R"("fileUrlWithSAS":)" +
                                          UrlJson(Service().StorageUrl("plate.rvt")) + "}}"));
        Service().Script("PUT", "/storage/plate.rvt",
                         ScriptedAnswer::Json(
                             200, R"({"data":{"fileId":"doc-7","versionIndex":1,"length":12}})"));
        Service().Script("POST", kPlatePath, std::move(registration));
    }

    // Returns whether the job was accepted; how it ended has to be read from the listener or the
    // requests. The default specialty is VQRE.
    bool Submit(const fs::path& file, SpecialtyType specialty = SpecialtyType::VQRE) {
        ErrorCode err;
        return ITemplateManager::Get()->UploadTemplateByJob(L"标准层 A", L"p1", Wide(file),
                                                            specialty, err);
    }

    size_t JobFolders() {
        // The group folder is named after the project id, p1.
        const fs::path group = m_root.Path() / "LocalDb" / "p1";
        return fs::exists(group) ? static_cast<size_t>(std::distance(fs::directory_iterator(group),
                                                                     fs::directory_iterator()))
                                 : 0;
    }

    // The assertion inside returns from this helper alone, so the calling test goes on with its
    // later checks even when the registration is missing.
    void ExpectRegistered(const std::wstring& specialty) {
        const auto registrations = Service().RequestsTo("POST", kPlatePath);
        ASSERT_EQ(registrations.size(), 1u);
        const auto body = BodyJson(registrations[0]);
        // The uri is the file id from the storage answer, not the fileOSSPath that came with the
        // address.
        EXPECT_EQ(fromStringT(body.at(toStringT(L"uri")).as_string()), L"doc-7");
        EXPECT_EQ(fromStringT(body.at(toStringT(L"name")).as_string()), L"标准层 A");
        // The specialty is sent by its upper-case name here, while module registrations use lower
        // case.
        EXPECT_EQ(fromStringT(body.at(toStringT(L"specialty")).as_string()), specialty);
        EXPECT_EQ(body.at(toStringT(L"size")).as_number().to_int64(), 12);
    }
};

TEST_F(TemplateUploadTest, AJobUploadsACopyAndRegistersItAsTheProjectsTemplate) {
    ScriptUpload();
    // The text is 12 bytes long, the same as the length in the scripted storage answer.
    const fs::path file = CallerFile("plate.rvt", "plate bytes!");
    ASSERT_TRUE(Submit(file));
    ASSERT_TRUE(jobs::WaitUntilIdle(kJobWait));

    const auto asked = Service().RequestsTo("GET", kUploadAddress);
    ASSERT_EQ(asked.size(), 1u);
    // The upload address is asked for by the file's name; the template's own title appears in the
    // registration.
    EXPECT_EQ(asked[0].QueryParam("fileName"), "plate.rvt");
    EXPECT_EQ(Service().StoredObject("/storage/plate.rvt"), "plate bytes!");
    ExpectRegistered(L"VQRE");
    // The collaboration file manager's uploads are not what template jobs run.
    EXPECT_TRUE(uploads->Calls().empty());
    EXPECT_EQ(ReadAll(file), "plate bytes!");
    EXPECT_EQ(JobFolders(), 0u);
    EXPECT_TRUE(jobs::StoredRecords().empty());
}

TEST_F(TemplateUploadTest, ATemplateJobStoredBeforeARestartIsRebuiltAsATemplateJob) {
    ScriptUpload();
    jobs::Stop(true);
    StartJobs(true);
    // VDU differs from Submit's default, so a rebuilt job that had lost its specialty would be
    // noticed.
    ASSERT_TRUE(Submit(CallerFile("plate.rvt"), SpecialtyType::VDU));
    // The job is still stored at this point, which shows that it has not run before the restart.
    ASSERT_EQ(jobs::StoredRecords().size(), 1u);
    jobs::Stop(true);

    StartJobs();
    ASSERT_TRUE(jobs::WaitUntilIdle(kJobWait));
    ExpectRegistered(L"VDU");
    EXPECT_TRUE(uploads->Calls().empty());
    EXPECT_EQ(JobFolders(), 0u);
    EXPECT_TRUE(jobs::StoredRecords().empty());
}

TEST_F(TemplateUploadTest, AFailedRegistrationFailsTheJobWithTheReasonAndCleansUp) {
    // The bytes are stored as usual and the job fails at its last step, after the upload itself
    // has worked.
    ScriptUpload(ScriptedAnswer::Json(500, "{}"));
    std::wstring message;
    std::mutex messageMutex;
    jobs::SetJobFinishedListener([&](const std::string&, JobState state, const ErrorCode& error) {
        std::lock_guard<std::mutex> lock(messageMutex);
        // A job that ended in another state leaves "not failed", so the prefix check below covers
        // the state as well as the reason.
        message = state == JobStateFailed ? error.GetErrorMessage() : L"not failed";
    });
    const fs::path file = CallerFile("plate.rvt");
    ASSERT_TRUE(Submit(file));
    ASSERT_TRUE(jobs::WaitUntilIdle(kJobWait));
    // The listener captures message and its mutex by reference, so it is removed before they go
    // out of scope.
    jobs::SetJobFinishedListener({});
    {
        std::lock_guard<std::mutex> lock(messageMutex);
        EXPECT_EQ(message.rfind(L"上传文件失败：", 0), 0u) << utils::toString(message);
    }
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(JobFolders(), 0u);
    EXPECT_TRUE(jobs::StoredRecords().empty());
}

TEST_F(TemplateUploadTest, WithoutAJobManagerNothingIsCopiedOrStored) {
    jobs::Stop(true);
    // Earlier lines are dropped so that the single expected error line is the one from this
    // submission.
    logging::ClearCapture();
    EXPECT_FALSE(Submit(CallerFile("plate.rvt")));
    EXPECT_EQ(ErrorLines(L"pMgr is null"), 1u);
    EXPECT_EQ(JobFolders(), 0u);
}

TEST_F(TemplateUploadTest, AnUploadResultWithoutALengthStillNamesTheFile) {
    Service().Script(
        "GET", kUploadAddress,
        ScriptedAnswer::Json(200, R"({"code":10000,"data":{"fileOSSPath":"r/plate.rvt",)"
                                  R"("fileUrlWithSAS":)" +
                                      UrlJson(Service().StorageUrl("plate.rvt")) + "}}"));
    // The file id alone decides whether a file comes back: with it the other members may be
    // missing, and without it the result is null even though version and length are there.
    const struct {
        const char* name;
        std::string answer;
        bool file;
    } cases[] = {
        {"no length", R"({"data":{"fileId":"doc-7"}})", true},
        {"no file id", R"({"data":{"versionIndex":1,"length":3}})", false},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        Service().Script("PUT", "/storage/plate.rvt", ScriptedAnswer::Json(200, item.answer));
        ErrorCode err;
        // Called directly on the manager, without a job, so the returned file can be examined.
        const auto file = TemplateManager::Instance()->UploadTemplateByWisp(
            Wide(CallerFile("plate.rvt")), L"", err);
        EXPECT_EQ(file != nullptr, item.file);
        if (file) {
            EXPECT_EQ(file->GetFileId(), "doc-7");
            // The answer holds neither length nor version, so these are the defaults: 0 for the
            // length and -1 for the version index.
            EXPECT_EQ(file->GetLength(), 0);
            EXPECT_EQ(file->GetVersionIndex(), -1);
        }
    }
}

TEST_F(TemplateUploadTest, ListingsAppendAndTheNameQueryAnswersTheServicesBoolean) {
    Service().Script("GET", "/structure/customize/project/p1/sample/plates",
                     ScriptedAnswer::Json(200, R"({"data":[{"id":"a","name":"A"}]})"));
    Service().Script("GET", "/structure/customize/project/p1/sample/plate/name/exist",
                     ScriptedAnswer::Json(200, R"({"data":true})"));
    ErrorCode err;
    std::vector<TemplateInfo> templates;
    EXPECT_TRUE(ITemplateManager::Get()->GetAllTemplatesOfProject(L"p1", templates, err));
    // The same vector is passed again and is not cleared: one entry per call makes two, with the
    // second at index 1.
    EXPECT_TRUE(ITemplateManager::Get()->GetAllTemplatesOfProject(L"p1", templates, err));
    ASSERT_EQ(templates.size(), 2u);
    EXPECT_EQ(templates[1].name, L"A");
    EXPECT_TRUE(ITemplateManager::Get()->IsTemplateExistedInProject(L"A", L"p1", err));
    // Last is the name query here, since it was the latest request sent.
    EXPECT_EQ(Last().QueryParam("name"), "A");
}

TEST(SpecialtyTypeNameTest, EveryKindHasItsNameAndOthersAreUnknown) {
    // The types are plain integers because 5 and -1 have no enumerator; they have to map to
    // "Unknown" like 0 does.
    const struct {
        int type;
        const wchar_t* name;
    } cases[] = {{0, L"Unknown"}, {1, L"VYN"},     {2, L"VEK"},     {3, L"VQRE"},
                 {4, L"VDU"},     {5, L"Unknown"}, {-1, L"Unknown"}};
    for (const auto& item : cases) {
        const auto type = static_cast<SpecialtyType>(item.type);
        EXPECT_EQ(GetSpecialtyTypeName(type), item.name) << item.type;
        // The way back is checked for 0 to 4 alone: 5 and -1 are named "Unknown", and that name
        // leads to 0.
        if (item.type >= 0 && item.type <= 4) {
            EXPECT_EQ(SpecialtyTypeOfName(item.name), type);
        }
    }
    // Names are matched with exact letter case, so the lower-case form that module uploads send
    // cannot be turned back into a specialty here.
    EXPECT_EQ(SpecialtyTypeOfName(L"vyn"), SpecialtyType::Unknown);
}

}  // namespace
}  // namespace zel::test
