// The cost of the project stack:
// - reading a project list of 10,000 entries (about 10 MB) into payload structs, per MB, beside
//   the bare web::json::value::parse of the same text and a RapidJSON DOM parse of it;
// - one GetProject round trip through the API frame, the retry wrapper, the request core and
//   the reader against the scripted loopback service, beside a bare cpprestsdk GET (body read)
//   of the same answer on one reused client.
// The ratios are printed after the report. The list benchmarks run a fixed number of
// iterations, repeated, after one untimed pass that brings the heap to its working size; their
// figures are the median over the repetitions of the calling thread's CPU time, all their work
// being on that thread, so that other load on the machine inflates them less than wall time.
// The round trips, whose work is spread over threads, are compared by wall time.

#include <benchmark/benchmark.h>
#include <cpprest/http_client.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "Bedrock/Utils.h"
#include "ScriptedService.h"
#include "ZelCommon/Control.h"
#include "ZelLogging/Control.h"
#include "ZelNetwork/Control.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkProject.h"
#include "zelcompat/StringT.h"

namespace {

using zel::test::ScriptedAnswer;
using zel::test::ScriptedService;

constexpr int kProjectCount = 10000;
constexpr int kListIterations = 10;
constexpr int kListRepetitions = 5;
constexpr const char* kReaders = "BM_ReadProjectList";
constexpr const char* kCpprestParse = "BM_CpprestParse";
constexpr const char* kRapidJsonParse = "BM_RapidJsonParse";
constexpr const char* kFullStack = "BM_GetProjectFullStack";
constexpr const char* kBareGet = "BM_BareCpprestGet";
constexpr const char* kProjectRoute = "/project/v2/projects/3f2a9c1e-5b7d-4e21-9a0c-1d2e3f405061";

std::string ProjectJson(int index) {
    const std::string n = std::to_string(index);
    return R"({"id":"3f2a9c1e-5b7d-4e21-9a0c-)" + std::string(12 - n.size(), '0') + n +
           R"(","name":"滨江商务中心第)" + n +
           R"(期","description":"综合体施工图协同，含地下室与裙房)" +
           R"(","owner":"u-1001","creationTime":"2026-03-14T09:30:00Z","status":"Ongoing",)" +
           R"("gridType":"TYPE_ONE","size":)" + std::to_string(52428800 + index) +
           R"(,"standardProperties":[)"
           R"({"propertyId":"projectCode","valueType":"String","stringValue":"ZJ-2026-)" +
           n +
           R"("},)"
           R"({"propertyId":"floorCount","valueType":"Integer","intValue":32},)"
           R"({"propertyId":"grossFloorArea","valueType":"Long","intValue":1250000},)"
           R"({"propertyId":"buildingHeight","valueType":"Double","doubleValue":99.5},)"
           R"({"propertyId":"startDate","valueType":"DateTime","stringValue":"2026-03-15T08:00:00Z"},)"
           R"({"propertyId":"isPrefabricated","valueType":"Boolean","stringValue":"true"},)"
           R"({"propertyId":"regionCode","valueType":"Code","stringValue":"330106"},)"
           R"({"propertyId":"structureType","valueType":"Enum","stringValue":"框架-核心筒"},)"
           R"({"propertyId":"fireRating","valueType":"EnumValue","stringValue":"一级"}]})";
}

const std::string& ProjectListText() {
    static const std::string text = [] {
        std::string list = "[";
        for (int i = 0; i < kProjectCount; ++i) {
            list += (i ? "," : "") + ProjectJson(i);
        }
        return list + "]";
    }();
    return text;
}

void CountBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(ProjectListText().size()));
}

// Parse and read, as a caller of the readers does: the answer's text into payload structs.
size_t ReadProjectList(const utility::string_t& text) {
    std::vector<zel::http::ZELHTTPPayloadProject> projects;
    zel::ZelPayloadProcessor::CreatePayloadProjectsByJson(web::json::value::parse(text), projects);
    benchmark::DoNotOptimize(projects.data());
    return projects.size();
}

void BM_ReadProjectList(benchmark::State& state) {
    const auto text = zel::toStringT(ProjectListText());
    ReadProjectList(text);
    for (auto _ : state) {
        if (ReadProjectList(text) != kProjectCount) {
            state.SkipWithError("the list was not read whole");
            break;
        }
    }
    CountBytes(state);
}

bool CpprestParse(const utility::string_t& text) {
    auto value = web::json::value::parse(text);
    benchmark::DoNotOptimize(value);
    return value.is_array() && value.size() == kProjectCount;
}

void BM_CpprestParse(benchmark::State& state) {
    const auto text = zel::toStringT(ProjectListText());
    CpprestParse(text);
    for (auto _ : state) {
        if (!CpprestParse(text)) {
            state.SkipWithError("the list was not parsed whole");
            break;
        }
    }
    CountBytes(state);
}

bool RapidJsonParse(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    return document.IsArray() && document.Size() == kProjectCount;
}

void BM_RapidJsonParse(benchmark::State& state) {
    const auto& text = ProjectListText();
    RapidJsonParse(text);
    for (auto _ : state) {
        if (!RapidJsonParse(text)) {
            state.SkipWithError("the list was not parsed whole");
            break;
        }
    }
    CountBytes(state);
}

ScriptedService& Service() {
    static ScriptedService service;
    static const bool scripted = [] {
        service.Script("GET", kProjectRoute,
                       ScriptedAnswer::Json(
                           200, R"({"code":10000,"msg":"ok","data":)" + ProjectJson(1) + "}"));
        zel::ZelNetworkControl::ResetToDefaults();
        zel::ZelNetworkControl::RestrictToLoopback(true);
        zel::ZelNetworkControl::SetRetryInterval(0);
        zel::logging::SetStandInDiagnosticsMuted(true);
        zel::logging::SetCaptureLimit(1000);
        zel::config::SetServiceUrl(L"project", zel::utils::toWstring(service.BaseUrl("project")));
        return true;
    }();
    (void)scripted;
    return service;
}

// Keeps the service's request log from growing over a long run.
void TrimLog() {
    if (Service().RequestCount() > 5000) {
        Service().ClearRequests();
    }
}

void BM_GetProjectFullStack(benchmark::State& state) {
    Service();
    const std::wstring id = L"3f2a9c1e-5b7d-4e21-9a0c-1d2e3f405061";
    for (auto _ : state) {
        zel::ErrorCode err;
        zel::http::ZELHTTPPayloadProject project;
        const bool loaded =
            zel::ApiImplementationGuard(ZEL_API_SITE("ProjectStackBench::Load"), err, false, [&] {
                return zel::http::SendNormalRequestWithRetry(&zel::ZelWebService::GetProject, false,
                                                             err, id, project);
            });
        if (!loaded || project.standardProperties.size() != 9) {
            state.SkipWithError("GetProject failed");
            break;
        }
        TrimLog();
    }
}

void BM_BareCpprestGet(benchmark::State& state) {
    web::http::client::http_client client(zel::toStringT(Service().Origin()));
    for (auto _ : state) {
        const auto response = client.request(web::http::methods::GET, kProjectRoute).get();
        const auto body = response.extract_string().get();
        if (response.status_code() != 200 || body.empty()) {
            state.SkipWithError("the GET failed");
            break;
        }
        TrimLog();
    }
}

void ListBenchmarkShape(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)
        ->Iterations(kListIterations)
        ->Repetitions(kListRepetitions);
}

BENCHMARK(BM_ReadProjectList)->Apply(ListBenchmarkShape);
BENCHMARK(BM_CpprestParse)->Apply(ListBenchmarkShape);
BENCHMARK(BM_RapidJsonParse)->Apply(ListBenchmarkShape);
BENCHMARK(BM_GetProjectFullStack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCpprestGet)->Unit(benchmark::kMicrosecond);

// Which clock a benchmark's figure is read from (see the top of this file).
enum class Clock { ThreadCpu, Wall };

// Prints the console report and keeps each benchmark's seconds per iteration, one sample per
// repetition, for the figures and ratios printed after it.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
                const auto iterations = static_cast<double>(run.iterations);
                auto& samples = samples_[run.run_name.function_name];
                samples.cpu.push_back(run.cpu_accumulated_time / iterations);
                samples.wall.push_back(run.real_accumulated_time / iterations);
            }
        }
    }

    void PrintRatios() const {
        const double megabytes = static_cast<double>(ProjectListText().size()) / (1024.0 * 1024.0);
        std::cout << "project list: " << kProjectCount << " entries, " << megabytes
                  << " MB (2^20 bytes); " << kListIterations << " iterations x " << kListRepetitions
                  << " repetitions, median thread CPU time\n";
        for (const char* name : {kReaders, kCpprestParse, kRapidJsonParse}) {
            if (const auto seconds = Median(name, Clock::ThreadCpu)) {
                std::cout << name << ": " << *seconds * 1000.0 / megabytes << " ms per MB\n";
            }
        }
        const Ratio ratios[] = {{kReaders, kCpprestParse, Clock::ThreadCpu},
                                {kCpprestParse, kRapidJsonParse, Clock::ThreadCpu},
                                {kFullStack, kBareGet, Clock::Wall}};
        for (const auto& ratio : ratios) {
            const auto top = Median(ratio.numerator, ratio.clock);
            const auto bottom = Median(ratio.denominator, ratio.clock);
            if (top && bottom && *bottom > 0) {
                std::cout << ratio.numerator << " / " << ratio.denominator << ": " << *top / *bottom
                          << "x\n";
            }
        }
    }

private:
    struct Samples {
        std::vector<double> cpu;
        std::vector<double> wall;
    };

    struct Ratio {
        const char* numerator;
        const char* denominator;
        Clock clock;
    };

    std::optional<double> Median(const std::string& name, Clock clock) const {
        const auto found = samples_.find(name);
        if (found == samples_.end()) {
            return std::nullopt;
        }
        auto values = clock == Clock::ThreadCpu ? found->second.cpu : found->second.wall;
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        return *middle;
    }

    std::map<std::string, Samples> samples_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // The allocator adapts its thresholds to the largest blocks freed so far; one read of the
    // list before any benchmark puts every benchmark, in whatever order, on the same footing.
    ReadProjectList(zel::toStringT(ProjectListText()));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    Service().Stop();
    benchmark::Shutdown();
    return 0;
}
