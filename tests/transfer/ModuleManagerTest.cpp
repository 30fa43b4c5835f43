/*
 * Exercises module uploads against a scripted web service. A submitted job copies the caller's
 * file, asks for a signed address, stores the bytes, registers the result and publishes an event;
 * the tests read each step back from the recorded requests, the events, the job folders and the
 * stored records. The answers have to be scripted before a job is submitted, and the queue has to
 * be idle before results are read. Other tests drive the job entity alone, through its JSON record
 * and its scheduling query, and call the manager's operations without a job.
 */
#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "Bedrock/Control.h"
#include "Bedrock/IZelEventManager.h"
#include "Bedrock/Md5.h"
#include "FileJobTestSupport.h"
#include "IModuleManager.h"
#include "OperationTestSupport.h"
#include "TransferTestSupport.h"
#include "ZelJobManager/Control.h"
#include "ZelJobManager/IJobManager.h"
#include "ZelLogging/Testing.h"
#include "transfer/FileJob/JobTypeRegistry.h"
#include "transfer/FileJob/UploadFileJobEntity.h"
#include "transfer/FileJob/UploadModuleJobEntity.h"
#include "transfer/ModuleManager.h"
#include "zelcompat/StringT.h"

namespace zel::test {
namespace {

namespace fs = std::filesystem;

// The sp, spp and rt parts are the values that Submit passes to the manager, so the path and the
// arguments have to change together.
constexpr const char* kSignPath = "/module/sp/spp/types/rt/files/sign_upload_url";
constexpr const char* kKpfFilesPath = "/module/sp/spp/types/module/kpf_files";
// The id r1 and version 3 come back in the expected event texts as "r1&3".
constexpr const char* kRegistered = R"({"data":[{"success":true,"resource_id":"r1",)"
                                    R"("resource_version":3}]})";

// A missing key or a value that is not a string throws here, so a wrong body fails the test
// instead of being compared as empty text.
std::wstring Text(const web::json::value& object, const wchar_t* key) {
    return fromStringT(object.at(toStringT(key)).as_string());
}

// Records each event with the number of registrations the service had seen when it came.
class WitnessEvents : public IZelEventManager {
public:
    explicit WitnessEvents(ScriptedService& service) : m_service(service) {}

    // The registrations are counted inside the call, while the publisher waits, so the number
    // shows what had reached the service at that moment and not what arrived later.
    bool PublishEvent(int kind, const std::string& text) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back({kind, text, m_service.RequestsTo("POST", kKpfFilesPath).size()});
        return true;
    }

    // For the first job of a test, registrationsSeen is 1 when the event follows the registration
    // and would be 0 if it were published too early.
    struct Event {
        int kind;
        std::string text;
        size_t registrationsSeen;
    };
    // Returns a copy, so the test can walk the events after the lock is released.
    std::vector<Event> Events() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }

private:
    // Held by reference: the service has to outlive this object.
    ScriptedService& m_service;
    std::mutex m_mutex;
    std::vector<Event> m_events;
};

// Runs module jobs with a WitnessEvents in place of the event manager that is otherwise installed,
// so tests can check the order of registration and event.
class ModuleJobTest : public FileJobFixtureOn<SingleAttemptFixture> {
protected:
    // The base set-up comes first because the witness needs its service. The installed pointer is
    // a raw one; the fixture keeps ownership.
    void SetUp() override {
        FileJobFixtureOn<SingleAttemptFixture>::SetUp();
        events_ = std::make_unique<WitnessEvents>(Service());
        bedrock::InstallEventManager(events_.get());
    }
    // The listener goes first, as the tests' listeners capture locals that no longer exist here.
    // The witness stays installed while the base shuts down and is replaced before the fixture's
    // members are destroyed.
    void TearDown() override {
        jobs::SetJobFinishedListener({});
        FileJobFixtureOn<SingleAttemptFixture>::TearDown();
        bedrock::UseRecordingEventManager();
    }

    // The answer gives the file key key-1 and a storage address for the object: "door.kpf" makes
    // the bytes arrive at /storage/door.kpf.
    void ScriptSigning(const std::string& object) {
        Service().Script(
            "POST", kSignPath,
            ScriptedAnswer::Json(200, R"({"code":10000,"data":[{"file_key":"key-1",)"
                                      R"("url_with_signature":)" +
                                          UrlJson(Service().StorageUrl(object)) + "}]}"));
    }

    // The result says whether the job was accepted, not whether the upload worked; that outcome
    // reaches the finished listener. An empty fileName leaves the manager side to derive the name
    // from the file.
    bool Submit(const fs::path& file, const std::wstring& moduleId,
                const std::wstring& fileName = L"") {
        ErrorCode err;
        return IModuleManager::Get()->UploadModuleByJob(L"sp", L"spp", L"rt", L"cat-1",
                                                        SpecialtyType::VEK, moduleId, Wide(file),
                                                        fileName, err);
    }

    // Job folders under the module copies' group that are still there.
    size_t ModuleJobFolders() {
        const fs::path group = m_root.Path() / "LocalDb" / "ModuleJobs";
        // A directory iterator on a missing folder would throw, and a group that was never created
        // holds no jobs.
        if (!fs::exists(group)) {
            return 0;
        }
        // Counts direct entries, without descending; a default-constructed iterator marks the end.
        return static_cast<size_t>(
            std::distance(fs::directory_iterator(group), fs::directory_iterator()));
    }

    std::unique_ptr<WitnessEvents> events_;
};

TEST_F(ModuleJobTest, AJobUploadsACopyRegistersItAndThenPublishesTheEventOnce) {
    ScriptSigning("door.kpf");
    Service().Script("POST", kKpfFilesPath, ScriptedAnswer::Json(200, kRegistered));
    const fs::path file = CallerFile("door.kpf", "module bytes");
    std::vector<JobState> states;
    std::mutex statesMutex;
    // The listener and the test share the list under a mutex, because the job may finish on
    // another thread.
    jobs::SetJobFinishedListener([&](const std::string&, JobState state, const ErrorCode&) {
        std::lock_guard<std::mutex> lock(statesMutex);
        states.push_back(state);
    });

    ASSERT_TRUE(Submit(file, L"mod-1"));
    // The checks below read what the finished job leaves behind, so they have to wait for the
    // queue to empty.
    ASSERT_TRUE(jobs::WaitUntilIdle(kJobWait));

    EXPECT_EQ(Service().StoredObject("/storage/door.kpf"), "module bytes");
    const auto registrations = Service().RequestsTo("POST", kKpfFilesPath);
    ASSERT_EQ(registrations.size(), 1u);
    const auto body = BodyJson(registrations[0]);
    // Submitted as SpecialtyType::VEK, the specialty goes out in lower case.
    EXPECT_EQ(Text(body, L"application_type"), L"vek");
    EXPECT_EQ(Text(body, L"category_id"), L"cat-1");
    const auto entry = body.at(toStringT(L"kpf_files")).as_array().at(0);
    EXPECT_EQ(Text(entry, L"file_key"), L"key-1");
    // No name given: the file's name without extension.
    EXPECT_EQ(Text(entry, L"name"), L"door");
    EXPECT_EQ(Text(entry, L"md5"), utils::toWstring(utils::md5(Wide(file))));

    const auto published = events_->Events();
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0].kind, 4);
    // The text joins the module id with the resource id and version from the registration answer:
    // mod-1, r1 and 3 give "module_mod-1_r1&3".
    EXPECT_EQ(published[0].text, "module_mod-1_r1&3");
    EXPECT_EQ(published[0].registrationsSeen, 1u);
    {
        std::lock_guard<std::mutex> lock(statesMutex);
        EXPECT_EQ(states, std::vector<JobState>{JobStateFinished});
    }
    // The caller's file stays; the job's copy, its folder and its record are gone.
    EXPECT_EQ(ReadAll(file), "module bytes");
    EXPECT_EQ(ModuleJobFolders(), 0u);
    EXPECT_TRUE(jobs::StoredRecords().empty());
}

TEST_F(ModuleJobTest, AFailedJobPublishesNothingAndStillCleansUp) {
    struct Case {
        const char* name;
        ScriptedAnswer signing;
        ScriptedAnswer registration;
        std::wstring messageStart;
    };
    // The trailing underscore is needed because signed is a C++ keyword.
    const std::string signed_ = R"({"code":10000,"data":[{"file_key":"key-1",)"
                                R"("url_with_signature":)" +
                                UrlJson(Service().StorageUrl("m.kpf")) + "}]}";
    // The first case breaks the chain at the signed address, the second after the bytes are
    // stored. In the second, the service's error_code is appended to the fixed prefix, which gives
    // the ending "dup".
    const std::vector<Case> cases = {
        {"signing refused", ScriptedAnswer::Json(503, "{}"), ScriptedAnswer::Json(200, kRegistered),
         L"上传文件失败："},
        {"registration refused", ScriptedAnswer::Json(200, signed_),
         ScriptedAnswer::Json(200, R"({"data":[{"success":false,"error_code":"dup"}]})"),
         L"上传文件失败：dup"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        // Each round relies on a new answer for a path taking the place of the one from the round
        // before.
        Service().Script("POST", kSignPath, item.signing);
        Service().Script("POST", kKpfFilesPath, item.registration);
        std::wstring message;
        std::mutex messageMutex;
        // Setting a listener in each round also drops the previous one, whose captured message and
        // mutex ended with their round.
        jobs::SetJobFinishedListener([&](const std::string&, JobState, const ErrorCode& error) {
            std::lock_guard<std::mutex> lock(messageMutex);
            message = error.GetErrorMessage();
        });
        const fs::path file = CallerFile("m.kpf");
        ASSERT_TRUE(Submit(file, L"mod-2"));
        ASSERT_TRUE(jobs::WaitUntilIdle(kJobWait));

        // The witness keeps events across rounds, so an event from the first case would fail the
        // second one too.
        EXPECT_TRUE(events_->Events().empty());
        {
            std::lock_guard<std::mutex> lock(messageMutex);
            // Searching backwards from position 0 can match at the start alone, so this is a test
            // for a prefix.
            EXPECT_EQ(message.rfind(item.messageStart, 0), 0u) << utils::toString(message);
        }
        EXPECT_TRUE(fs::exists(file));
        EXPECT_EQ(ModuleJobFolders(), 0u);
        EXPECT_TRUE(jobs::StoredRecords().empty());
    }
}

TEST_F(ModuleJobTest, TwoJobsOfOneModuleNeverRunAtOnce) {
    // The first upload's bytes arrive late: a second job of the same module that ran beside it
    // would ask for its signed address before the first one is registered.
    ScriptSigning("slow.kpf");
    Service().Script("PUT", "/storage/slow.kpf",
                     ScriptedAnswer::Empty(200).Delayed(std::chrono::milliseconds(700)));
    // One scripted registration answer serves both jobs.
    Service().Script("POST", kKpfFilesPath, ScriptedAnswer::Json(200, kRegistered));
    ASSERT_TRUE(Submit(CallerFile("a.kpf"), L"same"));
    ASSERT_TRUE(Submit(CallerFile("b.kpf"), L"same"));
    ASSERT_TRUE(jobs::WaitUntilIdle(kJobWait));

    std::vector<std::string> order;
    // The requests are read in the order the service recorded them. Jobs that overlapped would
    // give sign, sign, register, register; the storage uploads are left out because they do not
    // matter for this order.
    for (const auto& request : Service().Requests()) {
        if (request.rawPath == kSignPath || request.rawPath == kKpfFilesPath) {
            order.push_back(request.rawPath == kSignPath ? "sign" : "register");
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"sign", "register", "sign", "register"}));
    EXPECT_EQ(events_->Events().size(), 2u);
}

TEST_F(ModuleJobTest, WithoutAJobManagerNothingIsCopiedOrStored) {
    jobs::Stop(true);
    // Clears earlier lines so that the count below covers this submission alone.
    logging::ClearCapture();
    EXPECT_FALSE(Submit(CallerFile("m.kpf"), L"mod-3"));
    EXPECT_EQ(ErrorLines(L"pMgr is null"), 1u);
    EXPECT_EQ(ModuleJobFolders(), 0u);
    // Started again so that a record the refused submission had stored would show up in the next
    // check.
    StartJobs();
    EXPECT_TRUE(jobs::StoredRecords().empty());
}

TEST_F(ModuleJobTest, AStoredModuleJobIsRebuiltAndRunsAfterARestart) {
    ScriptSigning("r.kpf");
    Service().Script("POST", kKpfFilesPath, ScriptedAnswer::Json(200, kRegistered));
    jobs::Stop(true);
    // With true, the submitted job is expected to stay stored instead of running, which leaves a
    // record for the restart to pick up.
    StartJobs(true);
    ASSERT_TRUE(Submit(CallerFile("r.kpf"), L"mod-4", L"Door A"));
    ASSERT_EQ(jobs::StoredRecords().size(), 1u);
    EXPECT_EQ(jobs::StoredRecords()[0].typeGuid, UploadModuleJobTypeId());
    jobs::Stop(true);
    StartJobs();
    ASSERT_TRUE(jobs::WaitUntilIdle(kJobWait));

    const auto registrations = Service().RequestsTo("POST", kKpfFilesPath);
    ASSERT_EQ(registrations.size(), 1u);
    const auto entry = BodyJson(registrations[0]).at(toStringT(L"kpf_files")).as_array().at(0);
    // The explicit name has to survive the record: if it were lost, the name would fall back to
    // the file's own, "r".
    EXPECT_EQ(Text(entry, L"name"), L"Door A");
    ASSERT_EQ(events_->Events().size(), 1u);
    EXPECT_EQ(events_->Events()[0].text, "module_mod-4_r1&3");
    EXPECT_EQ(ModuleJobFolders(), 0u);
}

// ----- The job on its own ----------------------------------------------------------------

std::shared_ptr<UploadModuleJobEntity> ModuleJobAt(const std::string& moduleId,
                                                   long long createTime) {
    // Built from a record rather than the full constructor, because that lets a test choose the
    // create time. The job id is made of the module id and that time: "m1" and 7 give "job-m17".
    auto job = std::make_shared<UploadModuleJobEntity>();
    const std::string record = JobRecordText(
        "job-" + moduleId + std::to_string(createTime), createTime,
        R"(,"moduleId":")" + moduleId +
            R"(","spaceType":"sp","spaceTypeParameter":"spp","resourceType":"rt",)"
            R"("categoryId":"c","fileName":"","folderId":"","localFilePath":"/x","specialty":"vek")");
    EXPECT_TRUE(job->fromJson(record));
    return job;
}

// IsCanRun looks for a running module job with the same module id and, if there is none, remembers
// a waiting module job for GetPriorityJob. File jobs count in neither list.
TEST(UploadModuleJobEntityTest, IsCanRunRefusesARunningTwinAndNamesTheLatestWaitingJob) {
    const auto self = ModuleJobAt("m1", 7);
    const auto twin = ModuleJobAt("m1", 3);
    const auto other = ModuleJobAt("m2", 4);
    const auto fileJob = std::make_shared<UploadFileJobEntity>("p", L"f", L"/l", L"n", "", "", -1);
    const auto at5 = ModuleJobAt("a", 5);
    const auto at9 = ModuleJobAt("b", 9);
    const auto at9Too = ModuleJobAt("c", 9);
    using Jobs = std::vector<std::shared_ptr<IJobEntity>>;
    struct Case {
        const char* name;
        Jobs running;
        Jobs waiting;
        bool canRun;
        std::shared_ptr<IJobEntity> priority;
    };
    // In the third case the create times are 5, 9 and 9, so the first job with 9 is named. The
    // answer is still true although another job has priority, so a caller has to look at both
    // results.
    const std::vector<Case> cases = {
        {"running twin", {other, twin}, {self}, false, nullptr},
        {"running file job and other module", {fileJob, other}, {self}, true, self},
        {"latest wins, first of equal times", {}, {at5, at9, fileJob, at9Too}, true, at9},
        {"no module job waiting", {}, {fileJob}, true, nullptr},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        // GetPriorityJob reads what IsCanRun left in the object, so each case takes a fresh job.
        // In the table, self merely stands for that job and is swapped for it below.
        const auto job = ModuleJobAt("m1", 7);
        Jobs waiting = item.waiting;
        if (item.priority == self) {
            waiting = {job};
        }
        EXPECT_EQ(job->IsCanRun(item.running, waiting), item.canRun);
        const auto expected = item.priority == self ? job : item.priority;
        EXPECT_EQ(job->GetPriorityJob(), expected);
    }
}

TEST(UploadModuleJobEntityTest, RecordHoldsTheModuleMembersInTheirOrder) {
    UploadModuleJobEntity job(L"模块-1", L"", L"sp", "spp", L"rt", L"cat", L"vek", L"/c/门.kpf",
                              L"门");
    // The text is compared as a whole, so the order of the members is part of what is checked, as
    // is the unescaped non-ASCII text.
    const std::string expected = JobRecordText(
        job.JobId(), job.GetCreateTime(),
        ",\"moduleId\":\"模块-1\",\"spaceType\":\"sp\",\"spaceTypeParameter\":\"spp\","
        "\"resourceType\":\"rt\",\"categoryId\":\"cat\",\"fileName\":\"门\",\"folderId\":\"\","
        "\"localFilePath\":\"/c/门.kpf\",\"specialty\":\"vek\"");
    EXPECT_EQ(job.toJson(), expected);
    UploadModuleJobEntity rebuilt;
    ASSERT_TRUE(rebuilt.fromJson(expected));
    EXPECT_EQ(rebuilt.toJson(), expected);
    EXPECT_EQ(rebuilt.GetType(), JobTypeModuleUpload);
    // GetFolderId answers the module id here, although the record's own folderId member is empty.
    EXPECT_EQ(rebuilt.GetFolderId(), L"模块-1");
    EXPECT_EQ(rebuilt.GetProjectId(), "spp");

    // The first member missing stops the read with its message.
    std::string broken = expected;
    // 14 is the length of resourceType with its two quotes, so exactly the key is replaced and its
    // value stays.
    broken.replace(broken.find("\"resourceType\""), 14, "\"renamed\"");
    logging::ClearCapture();
    UploadModuleJobEntity partial;
    EXPECT_FALSE(partial.fromJson(broken));
    EXPECT_EQ(
        logging::CountLines(logging::LogLevel::Error, L"parse vuderuda m_resourceType failed."),
        1u);
    // Members read before the failure keep their values, so after false the object is half filled
    // and its contents must not be taken as a whole record.
    EXPECT_EQ(partial.GetModuleId(), L"模块-1");
    // Compared with a file job: an error line and false.
    const UploadFileJobEntity file("p", L"f", L"/l", L"n", "", "", -1);
    // The operand order matters: the module job's comparison is the one that checks the other
    // object's type.
    EXPECT_FALSE(job < file);
    EXPECT_EQ(
        logging::CountLines(logging::LogLevel::Error, L"it is not a UploadModuleJobEntity object."),
        1u);
}

// ----- The manager's direct operations ---------------------------------------------------

using ModuleManagerTest = SingleAttemptFixture;

TEST_F(ModuleManagerTest, CategoriesTakeTheSpecialtyNameAndUploadChecksItsLowerCase) {
    // The value 5 lies outside the named specialties and has to behave like Unknown instead of
    // failing.
    const struct {
        SpecialtyType specialty;
        const char* name;
        const char* applicationType;
    } cases[] = {
        {SpecialtyType::VYN, "VYN", "vyn"},
        {SpecialtyType::VDU, "VDU", "vdu"},
        {SpecialtyType::Unknown, "Unknown", "unknown"},
        {static_cast<SpecialtyType>(5), "Unknown", "unknown"},
    };
    // Scripted by prefix because the specialty name in the rest of the path changes with each
    // case.
    Service().ScriptPrefix("GET", "/module/sp/spp/types/rt/category_tree_types/",
                           ScriptedAnswer::Json(200, R"({"data":{"id":"root","name":"R"}})"));
    // The error_code "none" is the service's way of saying yes here: IsCanUpload has to turn it
    // into true.
    Service().Script("PUT", "/module/sp/spp/types/module/kpf_file",
                     ScriptedAnswer::Json(200, R"({"data":{"error_code":"none"}})"));
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        ErrorCode err;
        ModuleCategoryData tree;
        EXPECT_TRUE(
            IModuleManager::Get()->GetCategories(tree, item.specialty, L"rt", L"sp", L"spp", err));
        // Checked before IsCanUpload is called, because that sends another request and Last would
        // then return it.
        EXPECT_EQ(Last().rawPath, std::string("/module/sp/spp/types/rt/category_tree_types/") +
                                      item.name + "/categories");
        EXPECT_EQ(tree.id, L"root");
        EXPECT_TRUE(IModuleManager::Get()->IsCanUpload(item.specialty, L"rt", L"sp", L"spp", L"c",
                                                       L"n", L"uid", L"/missing", err));
        EXPECT_EQ(utils::toString(Text(BodyJson(Last()), L"application_type")),
                  item.applicationType);
    }
}

TEST_F(ModuleManagerTest, AFailedUploadGivesNoModuleAnErrorLineAndTheReason) {
    Service().Script("POST", kSignPath, ScriptedAnswer::Json(403, "{}"));
    TempFolder folder("zel-module");
    const fs::path file = folder.Path() / "m.kpf";
    WriteAll(file, "bytes");
    // UploadModule is called on the concrete class, so the interface pointer is cast down; the
    // assertion stops the test before a null pointer is used.
    auto* manager = dynamic_cast<ModuleManager*>(IModuleManager::Get());
    ASSERT_NE(manager, nullptr);
    ErrorCode err;
    EXPECT_FALSE(manager->UploadModule(Wide(file), L"", L"md5", L"sp", L"spp", L"rt", false, err));
    EXPECT_TRUE(err.HasError());
    // The logged name is UploadModuleByWisp although UploadModule was called, and the whole text
    // has to match.
    EXPECT_EQ(logging::CountLines(logging::LogLevel::Error,
                                  L"[ZELSDK]ModuleManager::UploadModuleByWisp 上传模块文件失败"),
              1u);
}

}  // namespace
}  // namespace zel::test
