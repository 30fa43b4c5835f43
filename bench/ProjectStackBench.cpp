// The cost of the project stack:
// - reading a project list of 10,000 entries (about 10 MB) into payload structs, per MB, beside
//   the bare web::json::value::parse of the same text and a RapidJSON DOM parse of it;
// - one GetProject round trip through the API frame, the retry wrapper, the request core and
//   the reader against the scripted loopback service, beside a bare cpprestsdk GET (body read)
//   of the same answer on one reused client.
// Both ratios are printed after the report.

#include <benchmark/benchmark.h>
#include <cpprest/http_client.h>
#include <rapidjson/document.h>

#include <iostream>
#include <map>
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

void BM_ReadProjectList(benchmark::State& state) {
    const auto text = zel::toStringT(ProjectListText());
    for (auto _ : state) {
        std::vector<zel::http::ZELHTTPPayloadProject> projects;
        zel::ZelPayloadProcessor::CreatePayloadProjectsByJson(web::json::value::parse(text),
                                                              projects);
        benchmark::DoNotOptimize(projects.data());
        if (projects.size() != kProjectCount) {
            state.SkipWithError("the list was not read whole");
            break;
        }
    }
    CountBytes(state);
}

void BM_CpprestParse(benchmark::State& state) {
    const auto text = zel::toStringT(ProjectListText());
    for (auto _ : state) {
        auto value = web::json::value::parse(text);
        benchmark::DoNotOptimize(value);
    }
    CountBytes(state);
}

void BM_RapidJsonParse(benchmark::State& state) {
    const auto& text = ProjectListText();
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(text.c_str(), text.size());
        benchmark::DoNotOptimize(document.IsArray());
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

BENCHMARK(BM_ReadProjectList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CpprestParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJsonParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetProjectFullStack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCpprestGet)->Unit(benchmark::kMicrosecond);

// Prints the console report and keeps each benchmark's seconds per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
                perIteration_[run.run_name.function_name] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
    }

    void PrintRatios() const {
        const double megabytes = static_cast<double>(ProjectListText().size()) / (1024.0 * 1024.0);
        std::cout << "project list: " << kProjectCount << " entries, " << megabytes << " MB\n";
        for (const char* name : {kReaders, kCpprestParse, kRapidJsonParse}) {
            if (const auto found = perIteration_.find(name); found != perIteration_.end()) {
                std::cout << name << ": " << found->second * 1000.0 / megabytes << " ms per MB\n";
            }
        }
        const std::pair<const char*, const char*> ratios[] = {
            {kReaders, kCpprestParse}, {kCpprestParse, kRapidJsonParse}, {kFullStack, kBareGet}};
        for (const auto& [numerator, denominator] : ratios) {
            const auto top = perIteration_.find(numerator);
            const auto bottom = perIteration_.find(denominator);
            if (top != perIteration_.end() && bottom != perIteration_.end() && bottom->second > 0) {
                std::cout << numerator << " / " << denominator << ": "
                          << top->second / bottom->second << "x\n";
            }
        }
    }

private:
    std::map<std::string, double> perIteration_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    Service().Stop();
    benchmark::Shutdown();
    return 0;
}
