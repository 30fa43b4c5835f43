// Byte transfers against curl on the same loopback nginx and the same disk: a download of one
// large file streamed to a path (GetFileByStreamModeAsync) beside `curl -o FILE`, into memory
// (GetFileAsync) beside `curl -o /dev/null`, and its upload (PutFileAsync of the bytes already in
// memory, no gzip) beside `curl -T` of the file from the page cache. curl is timed by its own
// `time_total`, so its process start is not counted against it. The contenders take turns round
// by round, the one to go first rotating; each figure is the median with the spread (slowest to
// fastest run) beside it, the speed against curl the median of the rounds' ratios with theirs,
// the CPU seconds (user + system) and the peak memory the transfer added to this process (not
// measured for curl: a child's high-water mark starts from its parent's). Then the peak of a
// row of streamed downloads, which must not grow with their number.
//
//   TransferBench [--size-mib N] [--runs N (downloads, 5)] [--upload-runs N (9)] [--repeat N]

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
#include "CurlRun.h"
#include "NginxFixture.h"
#include "ProcessMeasures.h"
#include "TempFolder.h"
#include "TransferBenchSupport.h"
#include "ZelCommon/Control.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/Testing.h"
#include "ZelNetwork/ZelWebServiceUtils.h"
#include "webservice/NetworkProject.h"

namespace {

namespace fs = std::filesystem;
using zel::bench::CpuSeconds;
using zel::bench::ResetPeak;
using zel::bench::StatusKiB;

constexpr auto kTransferTimeout = std::chrono::minutes(5);
constexpr double kMiB = 1024.0 * 1024.0;

struct Sample {
    double seconds = 0;
    double cpuSeconds = 0;
    double peakMiB = 0;
};

// The median and the spread of one contender's runs.
struct Summary {
    Sample median;
    double fastestSeconds = 0;
    double slowestSeconds = 0;
    std::vector<double> roundSeconds;  // in round order, for the ratios of pairs
};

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

// One curl transfer with these arguments; its time is the `time_total` it reports.
Sample MeasureCurl(std::vector<std::string> args) {
    const auto timing = zel::bench::CurlTimeTotal(std::move(args));
    Sample sample;
    sample.seconds = timing.seconds;
    sample.cpuSeconds = timing.cpuSeconds;
    return sample;
}

Summary Summarise(const std::vector<Sample>& samples) {
    const auto sorted = [&](auto member) {
        std::vector<double> values;
        for (const auto& s : samples) {
            values.push_back(s.*member);
        }
        std::sort(values.begin(), values.end());
        return values;
    };
    const auto seconds = sorted(&Sample::seconds);
    Summary summary;
    summary.median = {seconds[seconds.size() / 2], sorted(&Sample::cpuSeconds)[samples.size() / 2],
                      sorted(&Sample::peakMiB)[samples.size() / 2]};
    summary.fastestSeconds = seconds.front();
    summary.slowestSeconds = seconds.back();
    for (const auto& s : samples) {
        summary.roundSeconds.push_back(s.seconds);
    }
    return summary;
}

// Runs the contenders in turn, `runs` rounds, the one to go first rotating: taking turns keeps
// page-cache writeback and the load of a busy machine from falling on one contender only.
std::vector<Summary> Rounds(int runs, const std::vector<std::function<Sample()>>& contenders) {
    std::vector<std::vector<Sample>> samples(contenders.size());
    for (int round = 0; round < runs; ++round) {
        for (size_t step = 0; step < contenders.size(); ++step) {
            const size_t i = (static_cast<size_t>(round) + step) % contenders.size();
            samples[i].push_back(contenders[i]());
        }
    }
    std::vector<Summary> summaries;
    for (const auto& each : samples) {
        summaries.push_back(Summarise(each));
    }
    return summaries;
}

void ExpectSize(const fs::path& path, uintmax_t size) {
    if (!fs::exists(path) || fs::file_size(path) != size) {
        throw std::runtime_error("wrong size of " + path.string());
    }
}

// One row of the table. `baseline` is curl's row for the ratio; a row without one is curl's.
struct Row {
    std::string name;
    const Summary* figures;
    const Summary* baseline;
    double minimumRatio;  // the speed target against curl
    double peakBoundMiB;  // the memory target; 0 for none
    std::string target;   // the target as printed
};

void PrintRow(const Row& row, double mib) {
    const Summary& f = *row.figures;
    std::printf("%-36s %8.1f %7.1f-%-7.1f", row.name.c_str(), mib / f.median.seconds,
                mib / f.slowestSeconds, mib / f.fastestSeconds);
    if (!row.baseline) {
        std::printf(" %17s %7.3f %9s\n", "-", f.median.cpuSeconds, "-");
        return;
    }
    // Speed against curl's in the same round (curl's time / the contender's), over the rounds.
    std::vector<double> ratios;
    for (size_t i = 0; i < f.roundSeconds.size(); ++i) {
        ratios.push_back(row.baseline->roundSeconds[i] / f.roundSeconds[i]);
    }
    const auto ratio = zel::bench::Spread(ratios);
    const bool met = ratio.median >= row.minimumRatio &&
                     (row.peakBoundMiB == 0 || f.median.peakMiB <= row.peakBoundMiB);
    std::printf(" %5.2f (%4.2f-%4.2f) %7.3f %9.1f  %-32s %s\n", ratio.median, ratio.low, ratio.high,
                f.median.cpuSeconds, f.median.peakMiB, row.target.c_str(), met ? "met" : "NOT MET");
}

void PrintTable(const std::vector<Row>& rows, uintmax_t bytes) {
    std::printf("%-36s %8s %-15s %-17s %7s %9s  %s\n", "transfer", "MB/s", " spread MB/s",
                " x curl (spread)", "CPU s", "peak MiB", "target");
    for (const auto& row : rows) {
        PrintRow(row, bytes / kMiB);
    }
}

int Usage() {
    std::cerr << "usage: TransferBench [--size-mib N] [--runs N] [--upload-runs N] [--repeat N]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    uintmax_t sizeMiB = 256;
    int runs = 5;
    int uploadRuns = 9;
    int repeat = 10;
    for (int i = 1; i < argc; i += 2) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            return Usage();
        }
        if (option == "--size-mib") {
            sizeMiB = std::max<uintmax_t>(1, std::strtoull(argv[i + 1], nullptr, 10));
        } else if (option == "--runs") {
            runs = std::max(1, std::atoi(argv[i + 1]));
        } else if (option == "--upload-runs") {
            uploadRuns = std::max(1, std::atoi(argv[i + 1]));
        } else if (option == "--repeat") {
            repeat = std::max(1, std::atoi(argv[i + 1]));
        } else {
            return Usage();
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

        const auto streamOnce = [&] {
            auto waiter = std::make_shared<StepWaiter>();
            auto context = std::make_shared<zel::ZelCallbackContext>();
            context->handler = waiter;
            context->propagate = true;
            zel::ErrorCode err;
            zel::ZelWebService::GetFileByStreamModeAsync(
                err, zel::utils::toWstring(url), zel::utils::toWstring(target.string()), context);
            if (waiter->Wait() != 200 || !context->propagate) {
                throw std::runtime_error("the streamed download failed");
            }
        };
        // First, while nothing has run: a row of streamed downloads, the peak after the first
        // and after the last. What one leaves held must not add up over many.
        ResetPeak();
        const long fresh = StatusKiB("VmRSS");
        const auto addedMiB = [fresh] { return std::max(0L, StatusKiB("VmHWM") - fresh) / 1024.0; };
        streamOnce();
        const double firstPeakMiB = addedMiB();
        for (int i = 1; i < repeat; ++i) {
            streamOnce();
        }
        const double rowPeakMiB = addedMiB();

        const std::function<Sample()> curlToFile = [&] {
            fs::remove(target);
            auto sample = MeasureCurl({"-o", target.string(), url});
            ExpectSize(target, bytes);
            return sample;
        };
        const std::function<Sample()> streamed = [&] {
            fs::remove(target);
            auto sample = MeasureInProcess(streamOnce);
            ExpectSize(target, bytes);
            return sample;
        };
        const std::function<Sample()> curlToNowhere = [&] {
            return MeasureCurl({"-o", "/dev/null", url});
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
        const auto downloads = Rounds(runs, {curlToFile, streamed, curlToNowhere, inMemory});

        const std::function<Sample()> curlUpload = [&] {
            return MeasureCurl({"-o", "/dev/null", "-T", source.string(), uploadUrl});
        };
        // The bytes are in memory before the upload, as curl's file is in the page cache: the
        // upload's time is the PUT alone.
        std::string content;
        if (!zel::ZelWebServiceUtils::ReadFileContentGeneric(zel::utils::toWstring(source.string()),
                                                             content)) {
            throw std::runtime_error("the file cannot be read");
        }
        const auto data = std::make_shared<const std::string>(std::move(content));
        // `put` starts the upload with the handler's context.
        const auto measureUpload =
            [&](const std::function<void(const std::shared_ptr<zel::ZelCallbackContext>&)>& put) {
                return MeasureInProcess([&] {
                    auto waiter = std::make_shared<StepWaiter>();
                    auto context = std::make_shared<zel::ZelCallbackContext>();
                    context->handler = waiter;
                    put(context);
                    // nginx answers a stored PUT with 201 or 204, which the library counts as a
                    // failed step; the bytes are stored all the same.
                    const int status = waiter->Wait();
                    if (status != 201 && status != 204 && status != 200) {
                        throw std::runtime_error("the upload failed");
                    }
                });
            };
        // The bytes shared with the library, and the caller's own string, which it copies.
        const std::function<Sample()> upload = [&] {
            return measureUpload([&](const auto& context) {
                zel::ErrorCode err;
                zel::ZelWebService::PutFileAsync(err, uploadUrl, data, context, false);
            });
        };
        const std::function<Sample()> uploadCopied = [&] {
            return measureUpload([&](const auto& context) {
                zel::ErrorCode err;
                zel::ZelWebService::PutFileAsync(err, uploadUrl, *data, context, false);
            });
        };
        const auto uploads = Rounds(uploadRuns, {curlUpload, upload, uploadCopied});
        ExpectSize(nginx.StorePath("upload.bin"), bytes);

        const double mib = bytes / kMiB;
        // The bytes once and the widened text (one wchar_t per byte) once, plus 10%.
        const double inMemoryBound = mib * (1 + sizeof(wchar_t)) * 1.1;
        char inMemoryTarget[64];
        std::snprintf(inMemoryTarget, sizeof(inMemoryTarget), ">= 0.10x, peak <= %.0f MiB",
                      inMemoryBound);
        std::printf(
            "%ju MiB with nginx on 127.0.0.1, %d interleaved rounds (uploads %d): median and "
            "spread (slowest to fastest)\n",
            sizeMiB, runs, uploadRuns);
        PrintTable(
            {{"curl -o FILE", &downloads[0], nullptr, 0, 0, ""},
             {"GetFileByStreamModeAsync", &downloads[1], &downloads[0], 0.95, 64,
              ">= 0.95x, peak < 64 MiB"},
             {"curl -o /dev/null", &downloads[2], nullptr, 0, 0, ""},
             {"GetFileAsync (into memory)", &downloads[3], &downloads[2], 0.10, inMemoryBound,
              inMemoryTarget},
             {"curl -T (upload)", &uploads[0], nullptr, 0, 0, ""},
             {"PutFileAsync, bytes in memory", &uploads[1], &uploads[0], 0.90, 0, ">= 0.90x"},
             {"PutFileAsync, caller's string", &uploads[2], &uploads[0], 0.90, 0, ">= 0.90x"}},
            bytes);
        std::printf(
            "%d streamed downloads in a row, first in the process: peak %.1f MiB (after "
            "the first: %.1f MiB); target < 64 MiB: %s\n",
            repeat, rowPeakMiB, firstPeakMiB, rowPeakMiB < 64 ? "met" : "NOT MET");
    } catch (const std::exception& e) {
        std::cerr << "TransferBench: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
