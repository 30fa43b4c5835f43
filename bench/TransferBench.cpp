// Byte transfers against curl on the same loopback nginx and the same disk: a download of one
// large file streamed to a path (GetFileByStreamModeAsync) and into memory (GetFileAsync)
// beside `curl -o`, and its upload (PutFileAsync, plain) beside `curl -T`. Each figure is the
// median of several runs: MB/s, the ratio to curl, CPU seconds (user + system) and the peak
// memory the transfer added to its process (not measured for curl: a child's high-water mark
// starts from its parent's).
//
//   TransferBench [--size-mib N] [--runs N]

#include <spawn.h>
#include <sys/resource.h>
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
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Bedrock/Callback.h"
#include "Bedrock/Control.h"
#include "Bedrock/Utils.h"
#include "NginxFixture.h"
#include "TempFolder.h"
#include "ZelCommon/Control.h"
#include "ZelLogging/Control.h"
#include "ZelNetwork/Control.h"
#include "webservice/NetworkProject.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr auto kTransferTimeout = std::chrono::minutes(5);

struct Sample {
    double seconds = 0;
    double cpuSeconds = 0;
    double peakMiB = 0;
};

struct Figures {
    std::string name;
    Sample median;
};

double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto toSeconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
        }
    }
    return 0;
}

// Starts a new peak: the kernel's high-water mark is set back to the present size.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The completion of one step, for the benchmark to wait on.
class StepWaiter : public zel::IZelFileCallback {
public:
    using zel::IZelFileCallback::on_complete;

    void on_complete(int status, const std::wstring&, const std::string&,
                     std::shared_ptr<zel::ZelCallbackContext>, zel::ErrorCode&) override {
        m_done.set_value(status);
    }
    void on_complete(int status, const std::wstring&, const std::vector<unsigned char>& bytes,
                     const std::string&, std::shared_ptr<zel::ZelCallbackContext>,
                     zel::ErrorCode&) override {
        m_received = bytes.size();
        m_done.set_value(status);
    }

    int Wait() {
        auto done = m_done.get_future();
        if (done.wait_for(kTransferTimeout) != std::future_status::ready) {
            throw std::runtime_error("the transfer did not finish in time");
        }
        return done.get();
    }
    size_t Received() const { return m_received; }

private:
    std::promise<int> m_done;
    size_t m_received = 0;
};

// Runs one transfer of the library in this process.
Sample MeasureInProcess(const std::function<void()>& transfer) {
    ResetPeak();
    const long before = StatusKiB("VmRSS");
    const double cpuBefore = CpuSeconds(RUSAGE_SELF);
    const auto start = std::chrono::steady_clock::now();
    transfer();
    Sample sample;
    sample.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    sample.cpuSeconds = CpuSeconds(RUSAGE_SELF) - cpuBefore;
    sample.peakMiB = std::max(0L, StatusKiB("VmHWM") - before) / 1024.0;
    return sample;
}

// Runs curl with these arguments as a child process.
Sample MeasureCurl(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("curl"));
    for (const auto& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    const double cpuBefore = CpuSeconds(RUSAGE_CHILDREN);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) {
        throw std::runtime_error("curl cannot be started");
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Sample sample;
    sample.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    sample.cpuSeconds = CpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("curl failed");
    }
    return sample;
}

Sample Median(std::vector<Sample> samples) {
    const auto middle = [&](auto member) {
        std::vector<double> values;
        for (const auto& s : samples) {
            values.push_back(s.*member);
        }
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    return {middle(&Sample::seconds), middle(&Sample::cpuSeconds), middle(&Sample::peakMiB)};
}

// Runs the contenders in turn, `runs` rounds, and gives each one's median: taking turns keeps
// page-cache writeback and other load from falling on one contender only.
std::vector<Sample> Rounds(int runs, const std::vector<std::function<Sample()>>& contenders) {
    std::vector<std::vector<Sample>> samples(contenders.size());
    for (int round = 0; round < runs; ++round) {
        for (size_t i = 0; i < contenders.size(); ++i) {
            samples[i].push_back(contenders[i]());
        }
    }
    std::vector<Sample> medians;
    for (auto& each : samples) {
        medians.push_back(Median(std::move(each)));
    }
    return medians;
}

void ExpectSize(const fs::path& path, uintmax_t size) {
    if (!fs::exists(path) || fs::file_size(path) != size) {
        throw std::runtime_error("wrong size of " + path.string());
    }
}

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Print(const std::vector<Figures>& figures, uintmax_t bytes, const Sample& downloadCurl,
           const Sample& uploadCurl) {
    const double mib = bytes / (1024.0 * 1024.0);
    std::printf("%-34s %9s %8s %9s %11s\n", "transfer", "MB/s", "x curl", "CPU s", "peak MiB");
    for (const auto& f : figures) {
        const bool upload = f.name.find("upload") != std::string::npos ||
                            f.name.find("PutFile") != std::string::npos;
        const auto& curl = upload ? uploadCurl : downloadCurl;
        char peak[32] = "-";
        if (f.name.rfind("curl", 0) != 0) {
            std::snprintf(peak, sizeof(peak), "%.1f", f.median.peakMiB);
        }
        std::printf("%-34s %9.1f %8.2f %9.3f %11s\n", f.name.c_str(), mib / f.median.seconds,
                    curl.seconds / f.median.seconds, f.median.cpuSeconds, peak);
    }
    std::printf(
        "targets: streamed download >= 0.80x curl with peak < 64 MiB; upload >= 0.80x curl\n");
}

}  // namespace

int main(int argc, char** argv) {
    uintmax_t sizeMiB = 256;
    int runs = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--size-mib") {
            sizeMiB = std::strtoull(argv[i + 1], nullptr, 10);
        } else if (option == "--runs") {
            runs = std::max(1, std::atoi(argv[i + 1]));
        }
    }
    const uintmax_t bytes = sizeMiB << 20;
    try {
        if (!zel::test::NginxFixture::Available()) {
            std::cerr << "nginx is not installed\n";
            return 1;
        }
        zel::test::TempFolder work("zel-transfer-bench");
        // The temporary folder on the destination's file system, so the final move is a rename.
        zel::bedrock::SetLocalRoot(zel::utils::toWstring((work.Path() / "root").string()));
        zel::config::SetHttpTimeout(120);
        zel::ZelNetworkControl::RestrictToLoopback(true);
        zel::logging::SetStandInDiagnosticsMuted(true);
        zel::logging::SetCaptureLimit(1000);

        zel::test::NginxOptions options;
        options.requiredSignature = "bench-signature";
        zel::test::NginxFixture nginx(options);
        nginx.CreateFile("bench.bin", bytes);
        const auto source = nginx.StorePath("bench.bin");
        const std::string url = nginx.Url("bench.bin");
        const std::string uploadUrl = nginx.Url("upload.bin");
        const auto target = work.Path() / "download.bin";

        const std::function<Sample()> curlDownload = [&] {
            fs::remove(target);
            auto sample = MeasureCurl({"-s", "-o", target.string(), url});
            ExpectSize(target, bytes);
            return sample;
        };
        const std::function<Sample()> streamed = [&] {
            fs::remove(target);
            auto sample = MeasureInProcess([&] {
                auto waiter = std::make_shared<StepWaiter>();
                auto context = std::make_shared<zel::ZelCallbackContext>();
                context->handler = waiter;
                context->propagate = true;
                zel::ErrorCode err;
                zel::ZelWebService::GetFileByStreamModeAsync(err, zel::utils::toWstring(url),
                                                             zel::utils::toWstring(target.string()),
                                                             context);
                if (waiter->Wait() != 200 || !context->propagate) {
                    throw std::runtime_error("the streamed download failed");
                }
            });
            ExpectSize(target, bytes);
            return sample;
        };
        const std::function<Sample()> inMemory = [&] {
            return MeasureInProcess([&] {
                auto waiter = std::make_shared<StepWaiter>();
                auto context = std::make_shared<zel::ZelCallbackContext>();
                context->handler = waiter;
                context->propagate = true;
                zel::ErrorCode err;
                zel::ZelWebService::GetFileAsync(err, zel::utils::toWstring(url), context);
                if (waiter->Wait() != 200 || waiter->Received() != bytes) {
                    throw std::runtime_error("the download into memory failed");
                }
            });
        };
        const auto downloads = Rounds(runs, {curlDownload, streamed, inMemory});

        const std::string data = ReadWhole(source);
        const std::function<Sample()> curlUpload = [&] {
            return MeasureCurl({"-s", "-f", "-o", "/dev/null", "-T", source.string(), uploadUrl});
        };
        const std::function<Sample()> upload = [&] {
            return MeasureInProcess([&] {
                auto waiter = std::make_shared<StepWaiter>();
                auto context = std::make_shared<zel::ZelCallbackContext>();
                context->handler = waiter;
                zel::ErrorCode err;
                zel::ZelWebService::PutFileAsync(err, uploadUrl, data, context, false);
                // nginx answers a stored PUT with 201 or 204, which the library counts as a
                // failed step; the bytes are stored all the same.
                const int status = waiter->Wait();
                if (status != 201 && status != 204 && status != 200) {
                    throw std::runtime_error("the upload failed");
                }
            });
        };
        const auto uploads = Rounds(runs, {curlUpload, upload});
        ExpectSize(nginx.StorePath("upload.bin"), bytes);

        std::printf("%ju MiB from nginx on 127.0.0.1, median of %d runs\n", sizeMiB, runs);
        Print({{"curl -o", downloads[0]},
               {"GetFileByStreamModeAsync", downloads[1]},
               {"GetFileAsync", downloads[2]},
               {"curl -T (upload)", uploads[0]},
               {"PutFileAsync (upload)", uploads[1]}},
              bytes, downloads[0], uploads[0]);
    } catch (const std::exception& e) {
        std::cerr << "TransferBench: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
