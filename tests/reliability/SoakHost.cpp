/*
 * Takes one host process from its options to an exit status. RunHost points the library at the
 * loopback origin, starts the job manager paused, prints the stored jobs and submits new ones. It
 * then either stops with the jobs still stored, or resumes and waits for idle. The paused start
 * matters: no job may run before the stored names are printed and DatasetRecordWatch has its
 * baseline. Output goes through Print, as the watch has its own thread.
 */
#include "SoakHost.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <regex>
#include <set>
#include <thread>
#include <vector>

#include "Bedrock/Control.h"
#include "Bedrock/Utils.h"
#include "ICollaborationFileManager.h"
#include "ScriptedService.h"
#include "ZelCommon/Control.h"
#include "ZelJobManager/Control.h"
#include "ZelNetwork/Testing.h"

namespace zel::soak {
namespace {

constexpr const char* kProjectId = "soak-project";
constexpr const wchar_t* kFolderId = L"soak-folder";
// Beyond the storage's delay, so a slow answer is never taken for a failure.
constexpr int kHttpTimeoutSeconds = 20;
constexpr int kWorkers = 2;
constexpr std::chrono::milliseconds kRecordPoll{2};

std::mutex g_printMutex;

void Print(const std::string& line) {
    std::lock_guard<std::mutex> lock(g_printMutex);
    std::cout << line << std::endl;
}

// Every service key becomes a path under the one origin, so key "abc" maps to origin + "/abc". The
// first refused setting gives false, and RunHost then returns 3 before the job manager starts.
bool PointAtService(const std::string& origin) {
    ZelNetworkControl::RestrictToLoopback(true);
    ZelNetworkControl::SetRetryInterval(0);
    for (const std::string& key : test::ScriptedService::ServiceKeys()) {
        if (!config::SetServiceUrl(utils::toWstring(key), utils::toWstring(origin + "/" + key))) {
            return false;
        }
    }
    return config::SetHttpTimeout(kHttpTimeoutSeconds);
}

void ReportStored() {
    for (const jobs::StoredRecord& record : jobs::StoredRecords()) {
        Print("stored " + JobNameIn(record.record));
    }
}

void ReportLeft() {
    for (const jobs::StoredRecord& record : jobs::StoredRecords()) {
        Print("left " + JobNameIn(record.record));
    }
}

void Submit(const std::filesystem::path& folder, int count) {
    const std::filesystem::path callers = folder / "caller";
    std::filesystem::create_directories(callers);
    for (int index = 0; index < count; ++index) {
        const std::string name = JobName(index);
        const std::filesystem::path file = callers / (name + ".rvt");
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the upload is queued. The content is the job's name, which JobNameIn can find
        // again in a request body.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << name;
        const bool queued = ICollaborationFileManager::UploadFileByJob(
            kProjectId, kFolderId, utils::toWstring(file.string()));
        Print((queued ? "submitted " : "submit-failed ") + name);
    }
}

// Prints "recorded NAME" once a job run by this process has its new dataset in its record, so
// the soak can kill inside the commit window and never before the record holds the dataset.
class DatasetRecordWatch {
public:
    // Names that already have a dataset go into m_known before the thread starts, so an earlier
    // process's datasets are not printed as new.
    DatasetRecordWatch() : m_known(NamesWithDataset()), m_thread([this] { Watch(); }) {}
    ~DatasetRecordWatch() {
        // Must precede the join, or Watch would never leave its loop.
        m_stop = true;
        m_thread.join();
    }
    DatasetRecordWatch(const DatasetRecordWatch&) = delete;
    DatasetRecordWatch& operator=(const DatasetRecordWatch&) = delete;

private:
    static std::set<std::string> NamesWithDataset() {
        std::set<std::string> names;
        for (const jobs::StoredRecord& record : jobs::StoredRecords()) {
            if (record.record.find("\"createdDatasetId\"") != std::string::npos) {
                names.insert(JobNameIn(record.record));
            }
        }
        return names;
    }

    void Watch() {
        while (!m_stop) {
            for (const std::string& name : NamesWithDataset()) {
                // insert reports true only for a new name, so each is printed once however many
                // polls see it. After construction only this thread touches m_known, so it needs
                // no lock.
                if (m_known.insert(name).second) {
                    Print("recorded " + name);
                }
            }
            std::this_thread::sleep_for(kRecordPoll);
        }
    }

    // Members are initialised in this order; m_thread stays last because Watch uses the other two
    // at once.
    std::set<std::string> m_known;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

void ListenToFinishedJobs() {
    jobs::SetJobFinishedListener([](const std::string& jobId, JobState state, const ErrorCode&) {
        Print("finished " + jobId + " " + std::to_string(static_cast<int>(state)));
    });
}

}  // namespace

std::string JobName(int index) {
    // Index 7 gives soak-job-007. Indexes must stay within 0 to 999, since JobNameIn matches
    // exactly three digits and would cut soak-job-1000 to soak-job-100.
    char name[32];
    std::snprintf(name, sizeof name, "soak-job-%03d", index);
    return name;
}

std::string JobNameIn(const std::string& text) {
    static const std::regex pattern("soak-job-[0-9]{3}");
    std::smatch match;
    return std::regex_search(text, match, pattern) ? match.str() : std::string();
}

int RunHost(const HostOptions& options) {
    if (!PointAtService(options.origin)) {
        Print("bad-service " + options.origin);
        return 3;
    }
    bedrock::SetLocalRoot(utils::toWstring((options.folder / "root").string()));
    jobs::StartOptions start;
    start.workers = kWorkers;
    start.paused = true;
    const jobs::StartResult started = jobs::Start(start);
    if (!started.ok) {
        Print("start-failed " + utils::toString(started.error));
        return 3;
    }
    Print("restored " + std::to_string(started.restored));
    for (const jobs::NotRestoredJob& job : started.notRestored) {
        Print("not-restored " + job.jobId);
    }
    // Comes before Submit, so "stored" lines name only jobs left by earlier processes.
    ReportStored();
    Submit(options.folder, options.submit);
    if (options.hold) {
        jobs::Stop(true);
        Print("held");
        return 0;
    }
    ListenToFinishedJobs();
    bool idle = false;
    {
        // Built before Resume to take its baseline while jobs are paused; the scope's end joins
        // its thread, so no "recorded" line follows "idle".
        const DatasetRecordWatch watch;
        jobs::Resume();
        idle = jobs::WaitUntilIdle(options.idleWait);
    }
    Print(idle ? "idle" : "not-idle");
    // Read before Stop and apart from the idle result: going idle with a record left still returns
    // 1.
    const bool empty = jobs::StoredRecords().empty();
    ReportLeft();
    jobs::Stop(true);
    jobs::SetJobFinishedListener({});
    Print("done");
    return idle && empty ? 0 : 1;
}

}  // namespace zel::soak
