// The transfer functions of HttpClient against curl in the same run: HttpClient::downloadFile
// (download authority, then the body into memory and onto disk) from a loopback nginx beside
// `curl -o`, and HttpClient::uploadFile (the file read whole, upload authority, then the PUT)
// to the scripted storage beside `curl -T` of the same file. The scripted service runs in a
// child process, so the peak memory measured here is the library's alone.
//
// Rounds alternate between the contenders; each figure is the median of the rounds with the
// spread (lowest to highest). curl is timed by its own time_total, the library from the call
// to the ready future. Peak memory is the process's high-water mark above its size before the
// transfer, as a multiple of the file.
//
//   HttpClientTransferBench [--size-mib N] [--runs N]

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Bedrock/Control.h"
#include "Bedrock/Utils.h"
#include "HttpClientTransfer.h"
#include "NginxFixture.h"
#include "ProcessMeasures.h"
#include "ScriptedService.h"
#include "TempFolder.h"
#include "TransferBenchSupport.h"
#include "ZelCommon/Control.h"
#include "ZelLogging/Control.h"
#include "ZelNetwork/Control.h"

namespace {

namespace fs = std::filesystem;
using zel::bench::Figures;
using zel::bench::Spread;

constexpr auto kTransferTimeout = std::chrono::minutes(5);
const char* const kSignature = "sig=bench-signature";

struct Sample {
    double seconds = 0;
    double cpuSeconds = 0;
    double peakMiB = -1;  // not measured for curl
};

// One transfer of the library: the function's future, waited for, must hold a success.
Sample MeasureLibrary(const std::function<std::future<zel::PromiseData>()>& transfer) {
    zel::bench::ResetPeak();
    const long before = zel::bench::StatusKiB("VmRSS");
    const double cpuBefore = zel::bench::CpuSeconds(RUSAGE_SELF);
    const auto start = std::chrono::steady_clock::now();
    auto future = transfer();
    if (future.wait_for(kTransferTimeout) != std::future_status::ready) {
        throw std::runtime_error("the transfer did not finish in time");
    }
    const auto result = future.get();
    Sample sample;
    sample.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    sample.cpuSeconds = zel::bench::CpuSeconds(RUSAGE_SELF) - cpuBefore;
    sample.peakMiB = std::max(0L, zel::bench::StatusKiB("VmHWM") - before) / 1024.0;
    if (!result.success) {
        throw std::runtime_error("the transfer failed with code " + std::to_string(result.code));
    }
    return sample;
}

// curl with these arguments, timed by its own time_total.
Sample MeasureCurl(const std::string& arguments) {
    const double cpuBefore = zel::bench::CpuSeconds(RUSAGE_CHILDREN);
    const std::string command = "curl -s -f -w '%{time_total}' " + arguments;
    FILE* out = popen(command.c_str(), "r");
    if (!out) {
        throw std::runtime_error("curl cannot be started");
    }
    Sample sample;
    if (std::fscanf(out, "%lf", &sample.seconds) != 1) {
        sample.seconds = 0;
    }
    if (pclose(out) != 0 || sample.seconds <= 0) {
        throw std::runtime_error("curl failed: " + command);
    }
    sample.cpuSeconds = zel::bench::CpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
    return sample;
}

struct Contender {
    std::string name;
    std::function<Sample()> run;
    std::vector<Sample> samples;

    Figures Of(double Sample::*member) const {
        std::vector<double> values;
        for (const auto& s : samples) {
            values.push_back(s.*member);
        }
        return Spread(values);
    }
};

// `runs` rounds, each running every contender once, in turn.
void RunRounds(int runs, std::vector<Contender>& contenders) {
    for (int round = 0; round < runs; ++round) {
        for (auto& contender : contenders) {
            contender.samples.push_back(contender.run());
        }
    }
}

void PrintPair(const Contender& curl, const Contender& library, double mib, double speedTarget,
               double peakTarget) {
    const auto curlTime = curl.Of(&Sample::seconds);
    for (const auto* c : {&curl, &library}) {
        const auto time = c->Of(&Sample::seconds);
        const auto cpu = c->Of(&Sample::cpuSeconds);
        std::printf("%-28s %8.1f MiB/s (%.1f..%.1f) %6.2fx curl  CPU %.3f s", c->name.c_str(),
                    mib / time.median, mib / time.high, mib / time.low,
                    curlTime.median / time.median, cpu.median);
        if (c == &library) {
            const auto peak = c->Of(&Sample::peakMiB);
            std::printf("  peak %.0f MiB = %.2fx the file (%.2f..%.2f)", peak.median,
                        peak.median / mib, peak.low / mib, peak.high / mib);
        }
        std::printf("\n");
    }
    std::printf("%-28s >= %.2fx curl, peak < %.1fx the file\n", "  target", speedTarget,
                peakTarget);
}

// The scripted service in a child process, told to stop when the parent closes the pipe. It
// answers the two authority requests: the download with the nginx address, the upload with
// its own storage address.
class ServiceProcess {
public:
    ServiceProcess(const std::string& downloadUrl, uintmax_t maxBody) {
        int toChild[2];
        int toParent[2];
        if (pipe(toChild) != 0 || pipe(toParent) != 0) {
            throw std::runtime_error("no pipe");
        }
        m_pid = fork();
        if (m_pid < 0) {
            throw std::runtime_error("no fork");
        }
        if (m_pid == 0) {
            close(toChild[1]);
            close(toParent[0]);
            RunChild(downloadUrl, maxBody, toChild[0], toParent[1]);
        }
        close(toChild[0]);
        close(toParent[1]);
        m_stop = toChild[1];
        char buffer[256] = {};
        const ssize_t got = read(toParent[0], buffer, sizeof(buffer) - 1);
        close(toParent[0]);
        if (got <= 0) {
            throw std::runtime_error("the service did not start");
        }
        m_origin.assign(buffer, static_cast<size_t>(got));
    }

    ~ServiceProcess() {
        close(m_stop);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }

    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    const std::string& Origin() const { return m_origin; }
    std::string UploadUrl() const { return m_origin + "/storage/up.bin?" + kSignature; }

private:
    [[noreturn]] static void RunChild(const std::string& downloadUrl, uintmax_t maxBody, int stop,
                                      int report) {
        int code = 0;
        try {
            zel::test::ScriptedServiceOptions options;
            options.maxRequestBytes = maxBody;
            options.maxRecordedRequests = 0;
            zel::test::ScriptedService service(options);
            service.Script("POST", "/project/file/read",
                           zel::test::ScriptedAnswer::Json(
                               200, R"({"fileUrlWithSAS":")" + downloadUrl + "\"}"));
            service.Script("PUT", "/project/file/new",
                           zel::test::ScriptedAnswer::Json(
                               200, R"({"fileOSSPath":"bench/up.bin","fileUrlWithSAS":")" +
                                        service.StorageUrl("up.bin", kSignature) + "\"}"));
            const auto origin = service.Origin();
            if (write(report, origin.data(), origin.size()) < 0) {
                code = 1;
            }
            close(report);
            char byte = 0;
            while (read(stop, &byte, 1) > 0) {
            }
            service.Stop();
        } catch (const std::exception& e) {
            std::cerr << "service: " << e.what() << "\n";
            code = 1;
        }
        _exit(code);
    }

    pid_t m_pid = -1;
    int m_stop = -1;
    std::string m_origin;
};

}  // namespace

int main(int argc, char** argv) {
    uintmax_t sizeMiB = 256;
    int runs = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--size-mib") {
            sizeMiB = std::max<uintmax_t>(1, std::strtoull(argv[i + 1], nullptr, 10));
        } else if (option == "--runs") {
            runs = std::max(1, std::atoi(argv[i + 1]));
        }
    }
    const uintmax_t bytes = sizeMiB << 20;
    try {
        zel::test::TempFolder work("zel-httpclient-bench");
        const auto signedNginx = zel::bench::SignedNginx();
        auto& nginx = *signedNginx;
        nginx.CreateFile("bench.bin", bytes);
        const auto source = nginx.StorePath("bench.bin");
        // Before any thread of this process starts.
        ServiceProcess service(nginx.Url("bench.bin"), bytes + (1 << 20));

        zel::bench::PointLibraryAt(service.Origin(), work.Path() / "root");
        const auto target = work.Path() / "download.bin";
        const auto wideTarget = zel::utils::toWstring(target.string());
        const auto wideSource = zel::utils::toWstring(source.string());

        std::vector<Contender> downloads = {
            {"curl -o",
             [&] {
                 fs::remove(target);
                 return MeasureCurl("-o " + target.string() + " '" + nginx.Url("bench.bin") + "'");
             },
             {}},
            {"HttpClient::downloadFile",
             [&] {
                 fs::remove(target);
                 return MeasureLibrary([&] {
                     zel::ErrorCode err;
                     return zel::HttpClient::downloadFile(L"bench/bench.bin", wideTarget, err);
                 });
             },
             {}},
        };
        RunRounds(runs, downloads);
        if (fs::file_size(target) != bytes) {
            throw std::runtime_error("the download has the wrong size");
        }
        std::vector<Contender> uploads = {
            {"curl -T",
             [&] {
                 return MeasureCurl("-o /dev/null -T " + source.string() + " '" +
                                    service.UploadUrl() + "'");
             },
             {}},
            {"HttpClient::uploadFile",
             [&] {
                 return MeasureLibrary([&] {
                     zel::ErrorCode err;
                     return zel::HttpClient::uploadFile(err, wideSource, L"up.bin", L"bench",
                                                        false);
                 });
             },
             {}},
        };
        RunRounds(runs, uploads);

        const double mib = static_cast<double>(sizeMiB);
        std::printf("%ju MiB on 127.0.0.1, median of %d interleaved rounds (spread)\n", sizeMiB,
                    runs);
        PrintPair(downloads[0], downloads[1], mib, 0.1, 5.5);
        PrintPair(uploads[0], uploads[1], mib, 0.9, 1.5);
    } catch (const std::exception& e) {
        std::cerr << "HttpClientTransferBench: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
