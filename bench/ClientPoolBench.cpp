// Per-request cost of a small GET through the network layer against the scripted loopback
// service: the pooled client (connections kept alive) against a fresh client per call, and both
// against curl's own time per request on the same endpoint (one curl process, one kept-alive
// connection, its -w %{time_total} per transfer; process start is not counted).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Bedrock/Utils.h"
#include "BenchSupport.h"
#include "ScriptedService.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/Testing.h"
#include "ZelNetwork/ZelWebService.h"

namespace {

using zel::test::ScriptedAnswer;
using zel::test::ScriptedService;

// The library reaches this same route as the service's "project" base URL plus kRelativePath, so
// the two paths must change together.
constexpr const char* kRoute = "/project/bench/ping";
constexpr const wchar_t* kRelativePath = L"/bench/ping";
constexpr const char* kBody = R"({"code":10000,"msg":"ok","data":{"id":"p1","name":"bench"}})";
constexpr int kCurlBatch = 200;  // requests per curl process
// These names must equal the benchmark functions' names, since RatioReporter looks its figures up
// by them; after a rename on one side alone, the ratio is silently left out.
constexpr const char* kPooled = "BM_PooledClient";
constexpr const char* kFresh = "BM_FreshClientPerCall";
constexpr const char* kCurl = "BM_CurlPerRequest";

// The service starts on the first call, and the second static's initializer scripts the route
// exactly once, however often this is called.
ScriptedService& Service() {
    static ScriptedService service;
    static const bool scripted = [] {
        service.Script("GET", kRoute, ScriptedAnswer::Json(200, kBody));
        return true;
    }();
    (void)scripted;
    return service;
}

// Runs at the start of each client benchmark function, ahead of the timed loop. The reset comes
// first so that it cannot undo the settings after it.
void Prepare() {
    zel::ZelNetworkControl::ResetToDefaults();
    zel::ZelNetworkControl::RestrictToLoopback(true);
    zel::logging::SetStandInDiagnosticsMuted(true);
    zel::logging::SetCaptureLimit(1000);
}

// One GET through CreateClient and ExecuteRequest, body read; false on any failure.
bool GetOnce(const std::wstring& baseUrl) {
    auto client = zel::ZelWebService::CreateClient(baseUrl);
    auto request = zel::ZelWebService::CreateRequest(web::http::methods::GET, kRelativePath,
                                                     web::json::value());
    zel::ErrorCode err;
    auto response = zel::ZelWebService::ExecuteRequest(client, request, err);
    // Waiting for the whole body keeps its transfer inside the measured time; an answer other than
    // 200 fails without its body being read.
    return response.status_code() == 200 && response.extract_string().get() == kBody;
}

void RunClientBenchmark(benchmark::State& state, bool freshClient) {
    Prepare();
    const std::wstring baseUrl = zel::utils::toWstring(Service().BaseUrl("project"));
    for (auto _ : state) {
        // Emptying the pool is part of the timed iteration, so its cost counts towards the
        // fresh-client figure.
        if (freshClient) {
            zel::ZelNetworkControl::ClearClientPool();
        }
        if (!GetOnce(baseUrl)) {
            state.SkipWithError("the GET failed");
            break;
        }
        zel::bench::TrimRequestLog(Service());
    }
}

void BM_PooledClient(benchmark::State& state) {
    RunClientBenchmark(state, false);
}
void BM_FreshClientPerCall(benchmark::State& state) {
    RunClientBenchmark(state, true);
}

// Seconds per transfer as curl measured them, kCurlBatch transfers over one connection.
std::vector<double> CurlTimes(const std::string& url) {
    // The bodies go to /dev/null, so the pipe carries only the timings, one per line.
    std::string command = "curl -s --max-time 30 -w '%{time_total}\\n'";
    for (int i = 0; i < kCurlBatch; ++i) {
        command += " -o /dev/null '" + url + "'";
    }
    std::vector<double> times;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return times;
    }
    double seconds = 0;
    // Ends at the batch size or at the first thing that is not a number, so the list can be short,
    // or empty when curl cannot be run.
    while (times.size() < static_cast<std::size_t>(kCurlBatch) &&
           std::fscanf(pipe, "%lf", &seconds) == 1) {
        times.push_back(seconds);
    }
    pclose(pipe);
    return times;
}

void BM_CurlPerRequest(benchmark::State& state) {
    const std::string url = Service().Origin() + kRoute;
    std::vector<double> times;
    std::size_t next = 0;
    for (auto _ : state) {
        // True on the first pass (0 == 0) and whenever a batch is used up: with full batches of
        // 200, 450 iterations run curl at iterations 0, 200 and 400.
        if (next == times.size()) {
            times = CurlTimes(url);
            next = 0;
            if (times.empty()) {
                state.SkipWithError("curl gave no timings (is it installed?)");
                break;
            }
        }
        // With UseManualTime this value replaces the loop's own clock, which keeps curl's process
        // start out of the figure.
        state.SetIterationTime(times[next++]);
        zel::bench::TrimRequestLog(Service());
    }
}

BENCHMARK(BM_PooledClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreshClientPerCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CurlPerRequest)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Prints the console report and keeps each benchmark's seconds per request for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            // Aggregate rows, failed runs and runs without iterations are passed over; the last
            // also avoids a division by zero.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
                // The function name lacks suffixes such as "/manual_time", so it matches the
                // constants above. The accumulated time is in seconds whatever the display unit:
                // 0.05 s over 200 iterations stores 0.00025.
                perRequest_[run.run_name.function_name] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
    }

    void PrintRatios() const {
        const std::pair<const char*, const char*> ratios[] = {
            {kPooled, kCurl}, {kFresh, kCurl}, {kFresh, kPooled}};
        for (const auto& [numerator, denominator] : ratios) {
            const auto top = perRequest_.find(numerator);
            const auto bottom = perRequest_.find(denominator);
            // A benchmark that was filtered out or failed has no entry, and its ratios are
            // skipped.
            if (top != perRequest_.end() && bottom != perRequest_.end() && bottom->second > 0) {
                std::cout << numerator << " / " << denominator
                          << " per request: " << top->second / bottom->second << "x\n";
            }
        }
    }

private:
    std::map<std::string, double> perRequest_;
};

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    return zel::bench::RunWithRatios(argc, argv, reporter, Service());
}
