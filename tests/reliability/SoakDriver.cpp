/*
 * Starts host processes from its own executable against a scripted service and judges, from the
 * requests received and the lines the hosts printed, whether every job was completed without loss
 * or doubling. Soak kills one host after another on the same folder, by turns during an upload and
 * in the commit window, lets a last one run to its end and tallies the epochs. Twin has one host
 * store the jobs, a second run them, and a third start beside it, which must be refused. Both
 * reach their hosts through HostProcess and return 0 for success and 1 for failure.
 */
#include "SoakDriver.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ScriptedService.h"
#include "SoakHost.h"
#include "SoakTally.h"
#include "TempFolder.h"

namespace zel::soak {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Pause between two looks at a process, a file or the request count.
constexpr auto kPoll = 10ms;
// A killed host's last bytes are in once the service has heard nothing for this long.
constexpr auto kQuiet = 300ms;
// Upper bound for Settle when requests keep arriving: ten quiet periods of 300 ms.
constexpr auto kLongestSettle = 3s;
// Longest wait for a host's uploads to get under way before it is killed.
constexpr auto kLongestWaitForUploads = 30s;
// Must stay the path of the storage URL that ScriptService hands out for soak.bin, since uploads
// are both answered and counted here.
constexpr const char* kStoragePath = "/storage/soak.bin";
// A POST to this path is what the tallies count as a completed job.
constexpr const char* kDatasetPath = "/project/v2/dataSets";
// Contains ds-soak, the id given in the scripted dataset answer; the two have to change together.
constexpr const char* kVersionPath = "/project/dataset/ds-soak/doc/version";
// A commit-window kill lands at least this long before the version's answer.
constexpr auto kWindowMargin = 100ms;
// When this runs out the host is killed anyway, recorded or not.
constexpr auto kLongestWaitForRecord = 10s;

// The answers form the chain a job walks through: an upload URL, the storage PUT, the dataset, the
// version. The storage and version answers are delayed, which opens the two periods the kills aim
// at.
void ScriptService(test::ScriptedService& service, std::chrono::milliseconds storageDelay) {
    using test::ScriptedAnswer;
    service.Script(
        "GET", "/project/file/doc/upload/url/with/filename",
        ScriptedAnswer::Json(200, R"({"code":10000,"data":{"fileOSSPath":"remote/soak.bin",)"
                                  R"("fileUrlWithSAS":")" +
                                      service.StorageUrl("soak.bin") + "\"}}"));
    service.Script(
        "PUT", kStoragePath,
        ScriptedAnswer::Json(200, R"({"data":{"fileId":"doc-soak","versionIndex":1,"length":12}})")
            .Delayed(storageDelay));
    service.Script("POST", kDatasetPath,
                   ScriptedAnswer::Json(200, R"({"code":10000,"data":{"id":"ds-soak"}})"));
    // As slow as the storage: the commit window, between the dataset's answer and the end of
    // the run, stays open long enough to be hit.
    service.Script(
        "PUT", kVersionPath,
        ScriptedAnswer::Json(200, R"({"data":{"id":12,"version":2}})").Delayed(storageDelay));
}

std::string SelfPath() {
    char path[4096];
    // readlink writes no terminating zero, so the string is built from the returned length. A
    // failure gives an empty string.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

// A host process with its stdout and stderr in files.
class HostProcess {
public:
    static std::optional<HostProcess> Spawn(const std::vector<std::string>& args,
                                            const std::filesystem::path& out,
                                            const std::filesystem::path& err) {
        // Built before the fork: in a process with several threads, the child may use only
        // async-signal-safe calls until execv, which rules out allocating there. The pointers
        // refer to the strings in args, which outlive the call.
        std::vector<char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        const pid_t pid = ::fork();
        if (pid < 0) {
            // Reports a failed fork only. A child that cannot open its files or start the program
            // still yields a HostProcess, whose status tells it.
            return std::nullopt;
        }
        if (pid == 0) {
            // Truncated on opening, so a report left in a kept folder by an earlier run is not
            // read as this host's.
            const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // Exit status 126 means the output could not be redirected, 127 that execv failed.
            // _exit is used so that the child does not run the parent's exit handlers or flush its
            // copied buffers.
            if (outFd < 0 || errFd < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0) {
                ::_exit(126);
            }
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        return HostProcess(pid);
    }

    // The exit status once the process has ended, without waiting.
    std::optional<int> Ended() {
        int status = 0;
        // waitpid gives 0 while the process runs and -1 once it has been reaped. The status is
        // therefore delivered once; a later call returns nullopt again.
        if (::waitpid(m_pid, &status, WNOHANG) != m_pid) {
            return std::nullopt;
        }
        m_reaped = true;
        // Death by a signal is folded into one number as shells do it: SIGKILL, signal 9, gives
        // 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // Looks before it checks the deadline, so even a zero timeout notices a process that has
    // already ended. On nullopt the process is still running and the caller has to kill it.
    std::optional<int> WaitEnd(std::chrono::milliseconds timeout) {
        const auto deadline = Clock::now() + timeout;
        for (;;) {
            if (const auto status = Ended()) {
                return status;
            }
            if (Clock::now() >= deadline) {
                return std::nullopt;
            }
            std::this_thread::sleep_for(kPoll);
        }
    }

    void Kill() {
        // A reaped pid may belong to another process by now, so it must not be signalled. SIGKILL
        // gives the host no chance to clean up, and the waiting waitpid ensures that it is gone on
        // return.
        if (!m_reaped) {
            ::kill(m_pid, SIGKILL);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
            m_reaped = true;
        }
    }

private:
    explicit HostProcess(pid_t pid) : m_pid(pid) {}

    pid_t m_pid;
    // Set when waitpid has collected the process; from then on m_pid must not be used for a
    // signal.
    bool m_reaped = false;
};

// begin is a request count taken earlier and compared with the sequence numbers, so requests of
// former hosts to the same path are left out.
size_t RequestsSince(const test::ScriptedService& service, const char* method, const char* path,
                     size_t begin) {
    size_t count = 0;
    for (const test::RecordedRequest& request : service.RequestsTo(method, path)) {
        count += request.sequence >= begin ? 1 : 0;
    }
    return count;
}

// False when the host ended first or the requests never came.
bool WaitForRequests(const test::ScriptedService& service, const char* method, const char* path,
                     size_t begin, size_t count, HostProcess& host) {
    const auto deadline = Clock::now() + kLongestWaitForUploads;
    // The count is checked before the host, so a host that sent enough requests and then ended
    // still gives true.
    while (RequestsSince(service, method, path, begin) < count) {
        if (host.Ended() || Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

// The request count once the service has been quiet for a while: everything a dead host sent
// is counted in its own epoch.
size_t Settle(const test::ScriptedService& service) {
    const auto deadline = Clock::now() + kLongestSettle;
    size_t count = service.RequestCount();
    auto quietSince = Clock::now();
    while (Clock::now() - quietSince < kQuiet && Clock::now() < deadline) {
        std::this_thread::sleep_for(kPoll);
        const size_t now = service.RequestCount();
        if (now != count) {
            count = now;
            // Every new request starts the quiet period again. The result is returned after 300 ms
            // without one, or after 3 s at the latest.
            quietSince = Clock::now();
        }
    }
    return count;
}

// What a host printed about itself, one entry per line of the form "word value".
struct HostReport {
    size_t restored = 0;
    std::vector<std::string> submitted;
    std::set<std::string> stored;
    std::set<std::string> left;
};

HostReport ReadReport(const std::filesystem::path& out) {
    HostReport report;
    // A missing file reads as an empty one and gives an empty report. Lines with other first
    // words, such as "recorded", are skipped.
    std::ifstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string what;
        std::string value;
        words >> what >> value;
        if (what == "restored") {
            report.restored = std::stoul(value);
        } else if (what == "submitted") {
            report.submitted.push_back(value);
        } else if (what == "stored") {
            report.stored.insert(value);
        } else if (what == "left") {
            report.left.insert(value);
        }
    }
    return report;
}

// How many whole lines of the host's output begin with `word`.
size_t LinesStarting(const std::filesystem::path& out, const std::string& word) {
    std::ifstream in(out);
    std::string line;
    size_t count = 0;
    while (std::getline(in, line)) {
        count += line.rfind(word, 0) == 0 ? 1 : 0;
    }
    return count;
}

void CountRequests(const test::ScriptedService& service, size_t begin, size_t end,
                   EpochRecord& epoch) {
    for (const test::RecordedRequest& request : service.Requests()) {
        // The range includes begin and excludes end, so epochs that share a boundary never count a
        // request twice.
        if (request.sequence < begin || request.sequence >= end) {
            continue;
        }
        const std::string name = JobNameIn(request.Payload());
        // The version request is a PUT as well, so the method alone does not identify an upload;
        // the path has to match too.
        if (request.method == "PUT" && request.rawPath == kStoragePath) {
            ++epoch.uploads[name];
        } else if (request.method == "POST" && request.rawPath == kDatasetPath) {
            ++epoch.completed[name];
        }
    }
}

size_t Total(const std::map<std::string, size_t>& counts) {
    size_t total = 0;
    for (const auto& [name, count] : counts) {
        total += count;
    }
    return total;
}

// Runs the epochs one after another on one folder and one service. Each host finds what the killed
// one before it left in the store, and the records in m_epochs are judged together at the end.
class Soak {
public:
    Soak(const SoakOptions& options, std::filesystem::path folder)
        : m_options(options), m_folder(std::move(folder)), m_random(options.seed) {
        test::ScriptedServiceOptions serviceOptions;
        // The verdict is drawn from the recorded requests, so this cap has to stay above the
        // number a whole run can send.
        serviceOptions.maxRecordedRequests = 1000000;
        m_service = std::make_unique<test::ScriptedService>(serviceOptions);
        ScriptService(*m_service, options.storageDelay);
    }

    int Run() {
        bool sound = true;
        // There is one epoch more than there are kills. With 3 kills, epochs 0 to 2 are killed and
        // epoch 3 runs to its end. An epoch that misbehaves ends the loop.
        for (int epoch = 0; epoch <= m_options.kills && sound; ++epoch) {
            sound = RunEpoch(epoch, epoch < m_options.kills);
        }
        m_service->Stop();
        return Verdict(sound);
    }

private:
    std::vector<std::string> HostArgs(int epoch) const {
        // Jobs are submitted in epoch 0 alone. The later hosts submit 0 and have to work from what
        // they restore out of the folder.
        return {SelfPath(),       "host",
                "--origin",       m_service->Origin(),
                "--folder",       m_folder.string(),
                "--submit",       std::to_string(epoch == 0 ? m_options.jobs : 0),
                "--idle-seconds", std::to_string(m_options.hostWait.count())};
    }

    // The first kill lands while an upload waits for its answer, at a point the seed picks;
    // later ones anywhere from there to past the answer.
    std::chrono::milliseconds KillDelay(int epoch) {
        const auto delay = m_options.storageDelay.count();
        if (epoch == 0) {
            // With seed 5 and a storage delay of 400 ms this is 485 % 400 = 85 ms, below the delay
            // whatever the seed.
            return std::chrono::milliseconds((m_options.seed * 97L) % delay);
        }
        // With a storage delay of 400 ms the draw is from 0 to 600 ms, so some kills come after
        // the upload's answer was due.
        std::uniform_int_distribution<long> spread(0, delay + 200);
        return std::chrono::milliseconds(spread(m_random));
    }

    bool Kill(int epoch, size_t begin, HostProcess& host, const std::filesystem::path& out) {
        // Even epochs kill during an upload, odd ones in the commit window: with 4 kills, 0 and 2
        // are of the first kind, 1 and 3 of the second.
        return epoch % 2 == 0 ? KillMidUpload(epoch, begin, host, out)
                              : KillInCommitWindow(epoch, begin, host, out);
    }

    // Kills the host mid-upload; false when the host ended before uploads got under way.
    bool KillMidUpload(int epoch, size_t begin, HostProcess& host,
                       const std::filesystem::path& out) {
        // Alternates between one and two uploads to wait for: epoch 0 waits for 1, epoch 2 for 2,
        // epoch 4 for 1 again.
        const size_t target = 1 + static_cast<size_t>((epoch / 2) % 2);
        if (!WaitForRequests(*m_service, "PUT", kStoragePath, begin, target, host)) {
            return Stalled(epoch, host, "uploads");
        }
        const auto delay = KillDelay(epoch);
        std::this_thread::sleep_for(delay);
        KillOnceDatasetsRecorded(host, begin, out);
        // Counts by the chosen delay: one at or past the storage delay is not reported as a kill
        // during an upload.
        m_midUploadKills += delay < m_options.storageDelay ? 1 : 0;
        return true;
    }

    // Kills the host once every dataset it asked for since `begin` is in its job's record: a
    // kill between the service making a dataset and the job recording it cannot be told from a
    // lost answer (the service takes no idempotency key), so the job would rightly ask again.
    void KillOnceDatasetsRecorded(HostProcess& host, size_t begin,
                                  const std::filesystem::path& out) {
        const auto deadline = Clock::now() + kLongestWaitForRecord;
        // Two datasets requested and one "recorded" line means that one job has yet to write its
        // record, so the kill waits. The request count is read anew each time, since more jobs may
        // ask meanwhile.
        while (Clock::now() < deadline &&
               LinesStarting(out, "recorded ") <
                   RequestsSince(*m_service, "POST", kDatasetPath, begin)) {
            // Polls five times as often as the other loops, every 2 ms, to keep the gap between
            // the last record and the kill short.
            std::this_thread::sleep_for(kPoll / 5);
        }
        host.Kill();
    }

    // Kills the host after a job's dataset was made and before its version's answer, while
    // the job's record is still stored.
    bool KillInCommitWindow(int epoch, size_t begin, HostProcess& host,
                            const std::filesystem::path& out) {
        if (!WaitForRequests(*m_service, "POST", kDatasetPath, begin, 1, host)) {
            return Stalled(epoch, host, "a dataset");
        }
        // After the dataset's answer, before its version's answer.
        const long latest = std::max<long>(0, (m_options.storageDelay - kWindowMargin).count());
        // With a storage delay of 400 ms the wait is drawn from 0 to 300 ms. A delay below the 100
        // ms margin would turn negative, so it is held at 0.
        std::uniform_int_distribution<long> spread(0, latest);
        std::this_thread::sleep_for(std::chrono::milliseconds(spread(m_random)));
        KillOnceDatasetsRecorded(host, begin, out);
        ++m_windowKills;
        return true;
    }

    bool Stalled(int epoch, HostProcess& host, const char* awaited) {
        // Has no effect on a host that WaitForRequests already saw end, and stops one that is
        // still running. The false returned below ends the soak.
        host.Kill();
        std::cout << "epoch " << epoch << ": the host ended or stalled before " << awaited
                  << std::endl;
        return false;
    }

    bool AwaitLastHost(int epoch, HostProcess& host) {
        // The host is told to wait hostWait itself through --idle-seconds, so the driver has to
        // allow more than that before it calls the host stuck.
        const auto status = host.WaitEnd(m_options.hostWait + 30s);
        if (!status) {
            host.Kill();
        }
        // An empty optional is unequal to 0 as well, so this covers both a host that failed and
        // one that did not end.
        if (status != 0) {
            std::cout << "epoch " << epoch << ": the last host "
                      << (status ? "exited with " + std::to_string(*status) : "did not end")
                      << std::endl;
        }
        return status == 0;
    }

    bool RunEpoch(int epoch, bool kill) {
        // Waits for the previous host's last bytes, so that they stay out of this epoch's range.
        const size_t begin = Settle(*m_service);
        const auto out = m_folder / ("host-" + std::to_string(epoch) + ".out");
        const auto err = m_folder / ("host-" + std::to_string(epoch) + ".err");
        auto host = HostProcess::Spawn(HostArgs(epoch), out, err);
        if (!host) {
            std::cout << "epoch " << epoch << ": cannot start a host" << std::endl;
            return false;
        }
        const bool behaved = kill ? Kill(epoch, begin, *host, out) : AwaitLastHost(epoch, *host);
        // The end is taken and the report read after the host is gone, so neither can grow any
        // more. The epoch is recorded even when it misbehaved, for the verdict to print.
        const size_t end = Settle(*m_service);
        Record(epoch, kill, begin, end, ReadReport(out));
        return behaved;
    }

    void Record(int epoch, bool killed, size_t begin, size_t end, const HostReport& report) {
        EpochRecord record;
        record.killed = killed;
        record.storedAtStart = report.stored;
        record.leftAtEnd = report.left;
        CountRequests(*m_service, begin, end, record);
        if (epoch == 0) {
            // Later hosts submit nothing, and their empty lists must not replace this one.
            m_submitted = report.submitted;
        }
        m_restored.push_back(report.restored);
        std::cout << "epoch " << epoch << ": restored " << report.restored << ", uploads "
                  << Total(record.uploads) << ", datasets " << Total(record.completed)
                  << (killed ? ", killed" : ", ran to the end") << std::endl;
        m_epochs.push_back(std::move(record));
    }

    int Verdict(bool sound) const {
        // The tally compares every submitted job with the records of all epochs; jobs found lost
        // or doubled are listed with their counts.
        const Tally tally = TallyEpochs(m_submitted, m_epochs);
        for (const auto& [name, verdict] : tally.jobs) {
            if (verdict.lost || verdict.doubled) {
                std::cout << name << ": uploads " << verdict.uploads << " (allowed "
                          << verdict.allowed << "), datasets " << verdict.datasets
                          << (verdict.lost ? ", lost" : "") << (verdict.doubled ? ", doubled" : "")
                          << std::endl;
            }
        }
        // Without this a first host that submitted too few jobs could pass, since a job that was
        // never submitted cannot be lost.
        const bool allSubmitted = m_submitted.size() == static_cast<size_t>(m_options.jobs);
        // After a kill the next host must have rebuilt the jobs left in the store.
        const bool rebuilt = m_options.kills == 0 || (m_restored.size() > 1 && m_restored[1] > 0);
        std::cout << "soak: jobs " << m_submitted.size() << ", kills " << m_options.kills << " ("
                  << m_midUploadKills << " while an upload awaited its answer, " << m_windowKills
                  << " in the commit window), interrupted runs " << tally.interrupted
                  << ", second datasets " << tally.secondDatasets << ", lost " << tally.lost
                  << ", doubled " << tally.doubled << std::endl;
        const bool ok = sound && allSubmitted && rebuilt && tally.lost == 0 && tally.doubled == 0;
        if (!ok) {
            std::cout << "soak failed; host output in " << m_folder.string() << std::endl;
        }
        return ok ? 0 : 1;
    }

    SoakOptions m_options;
    std::filesystem::path m_folder;
    // Seeded from the options, so the same seed draws the same sequence of delays.
    std::mt19937 m_random;
    std::unique_ptr<test::ScriptedService> m_service;
    std::vector<std::string> m_submitted;
    std::vector<EpochRecord> m_epochs;
    // One entry per epoch in order, so entry 1 belongs to the host that followed the first kill.
    std::vector<size_t> m_restored;
    // This count and m_windowKills feed the printed summary and have no part in the result.
    int m_midUploadKills = 0;
    int m_windowKills = 0;
};

// Whether the host has printed a line that begins with `word` within kLongestWaitForUploads.
bool WaitForLine(const std::filesystem::path& out, const std::string& word, HostProcess& host) {
    const auto deadline = Clock::now() + kLongestWaitForUploads;
    while (Clock::now() < deadline) {
        // The file is opened and read from the start at every look, because the host is still
        // writing to it.
        std::ifstream in(out);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind(word, 0) == 0) {
                return true;
            }
        }
        if (host.Ended()) {
            return false;
        }
        std::this_thread::sleep_for(kPoll);
    }
    return false;
}

std::string FirstLineStarting(const std::filesystem::path& out, const std::string& word) {
    std::ifstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(word, 0) == 0) {
            return line;
        }
    }
    return {};
}

// Checks that two hosts cannot work on one store. A first host stores the jobs without running
// them, then an owner runs them while another host tries to start on the same folder.
class Twin {
public:
    Twin(const SoakOptions& options, std::filesystem::path folder)
        : m_options(options), m_folder(std::move(folder)) {
        test::ScriptedServiceOptions serviceOptions;
        serviceOptions.maxRecordedRequests = 1000000;
        m_service = std::make_unique<test::ScriptedService>(serviceOptions);
        ScriptService(*m_service, options.storageDelay);
    }

    int Run() {
        // The second phase is skipped when the jobs were not stored, as the owner would have
        // nothing to restore.
        const bool ran = SubmitHeld() && RunBeside();
        m_service->Stop();
        return Verdict(ran);
    }

private:
    std::vector<std::string> HostArgs(int submit, bool hold) const {
        return {SelfPath(),       "host",
                "--origin",       m_service->Origin(),
                "--folder",       m_folder.string(),
                "--submit",       std::to_string(submit),
                "--hold",         hold ? "1" : "0",
                "--idle-seconds", std::to_string(m_options.hostWait.count())};
    }

    // The name gives each host its own output files in the shared folder, which are read back
    // through Out.
    std::optional<HostProcess> Spawn(const std::string& name, int submit, bool hold) const {
        return HostProcess::Spawn(HostArgs(submit, hold), Out(name), m_folder / (name + ".err"));
    }

    // The host's exit status, -1 when it was not started or had to be killed.
    int EndOf(std::optional<HostProcess>& host) const {
        if (!host) {
            return -1;
        }
        const auto status = host->WaitEnd(m_options.hostWait + 30s);
        // Does nothing when WaitEnd saw the host end; after a timeout it stops the host, so none
        // is left running.
        host->Kill();
        return status.value_or(-1);
    }

    std::filesystem::path Out(const std::string& name) const { return m_folder / (name + ".out"); }

    // The jobs are stored, none has run.
    bool SubmitHeld() {
        auto host = Spawn("submitter", m_options.jobs, true);
        const int status = EndOf(host);
        m_submitted = ReadReport(Out("submitter")).submitted;
        if (status != 0 || m_submitted.size() != static_cast<size_t>(m_options.jobs)) {
            std::cout << "twin: the submitting host failed" << std::endl;
            return false;
        }
        return true;
    }

    // The owner runs the stored jobs; a second host starts on the store while the owner holds
    // it (it has reported what it restored) and must be refused.
    bool RunBeside() {
        auto owner = Spawn("owner", 0, false);
        // The "restored" line shows that the owner has opened the store. Starting the other host
        // sooner could let it take the store first.
        if (!owner || !WaitForLine(Out("owner"), "restored", *owner)) {
            std::cout << "twin: the owning host did not start" << std::endl;
            return false;
        }
        auto second = Spawn("second", 0, false);
        // The second host is awaited before the owner, and its end is expected to be quick, as it
        // should be refused at the start.
        const int secondStatus = EndOf(second);
        const int ownerStatus = EndOf(owner);
        m_refusal = FirstLineStarting(Out("second"), "start-failed");
        const HostReport report = ReadReport(Out("owner"));
        m_ownerRestored = report.restored;
        m_left = report.left;
        std::cout << "twin: owner exited " << ownerStatus << " after restoring " << m_ownerRestored
                  << ", second exited " << secondStatus << ": " << m_refusal << std::endl;
        // 3 is the status this test expects from a host that was refused the store; any other end,
        // even a clean 0, fails the run.
        return ownerStatus == 0 && secondStatus == 3;
    }

    int Verdict(bool ran) const {
        EpochRecord all;
        // The whole run is counted as one epoch, whichever host sent a request, so a job run by
        // two hosts shows two datasets.
        CountRequests(*m_service, 0, m_service->RequestCount(), all);
        size_t doubled = 0;
        size_t lost = 0;
        for (const std::string& name : m_submitted) {
            const auto found = all.completed.find(name);
            const size_t datasets = found == all.completed.end() ? 0 : found->second;
            doubled += datasets > 1 ? 1 : 0;
            // A job is lost when it made no dataset, and also when it made one but the owner still
            // lists it as left at the end.
            lost += datasets == 0 || m_left.count(name) > 0 ? 1 : 0;
            if (datasets != 1) {
                std::cout << name << ": datasets " << datasets << std::endl;
            }
        }
        // The refusal names the store.
        const bool named = m_refusal.find("JobStore.db") != std::string::npos &&
                           m_refusal.find("in use by another process") != std::string::npos;
        const bool ok =
            ran && named && m_ownerRestored == m_submitted.size() && lost == 0 && doubled == 0;
        std::cout << "twin: jobs " << m_submitted.size() << ", second host refused "
                  << (named ? "naming the store" : "NOT as expected") << ", lost " << lost
                  << ", doubled " << doubled << std::endl;
        if (!ok) {
            std::cout << "twin failed; host output in " << m_folder.string() << std::endl;
        }
        return ok ? 0 : 1;
    }

    SoakOptions m_options;
    std::filesystem::path m_folder;
    std::unique_ptr<test::ScriptedService> m_service;
    std::vector<std::string> m_submitted;
    std::string m_refusal;
    size_t m_ownerRestored = 0;
    std::set<std::string> m_left;
};

// The soak's folder: the given one, kept, or a temporary one removed afterwards.
template <typename Run>
int InFolder(const SoakOptions& options, const char* prefix) {
    if (!options.folder.empty()) {
        std::filesystem::create_directories(options.folder);
        // Run is the template parameter, Soak or Twin, and the second Run its method. The folder
        // is not removed on this path.
        return Run(options, options.folder).Run();
    }
    // Removed when this object goes out of scope, after the run is over and its service stopped.
    test::TempFolder folder(prefix);
    const int result = Run(options, folder.Path()).Run();
    if (result != 0) {
        // The failure message printed by the run points to host output in this folder, which is
        // gone once the function returns.
        std::cout << "(the temporary folder is removed; pass --folder to keep it)" << std::endl;
    }
    return result;
}

}  // namespace

int RunTwin(const SoakOptions& options) {
    return InFolder<Twin>(options, "zel-job-twin");
}

int RunSoak(const SoakOptions& options) {
    return InFolder<Soak>(options, "zel-job-soak");
}

}  // namespace zel::soak
