// The cost of the project stack:
// - reading a project list of 10,000 entries (about 10 MB) from its text into payload structs
//   (parse, then the readers), beside the bare web::json::value::parse of the same text and a
//   RapidJSON DOM parse of it, per MB. Each iteration is one round that measures the three in
//   turn, the order rotating from round to round, so that load from elsewhere on the machine
//   and the allocator's state fall on all three alike; a figure is the median over a fixed
//   number of rounds, a ratio the median of the rounds' ratios, printed with the middle half of
//   them as its spread. A ratio is printed twice: for the builds alone (what its target is for)
//   and with the freeing of what each built timed too, which both sides pay alike and which so
//   narrows the ratio; one untimed round first brings the heap to its working size.
// - one GetProject round trip through the API frame, the retry wrapper, the request core and
//   the reader against a private loopback nginx, beside a bare cpprestsdk GET (body read) of the
//   same answer from it on one reused client with the headers the full stack sends (as the
//   scripted service saw them); the two take turns within each iteration, the order
//   alternating, and the figures are their medians and the median of the rounds' ratios.
// The figures and ratios are printed after the report.

#include <benchmark/benchmark.h>
#include <cpprest/http_client.h>
#include <rapidjson/document.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "Bedrock/Utils.h"
#include "BenchSupport.h"
#include "NginxFixture.h"
#include "ScriptedService.h"
#include "ZelCommon/Control.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/Testing.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkProject.h"
#include "zelcompat/StringT.h"

namespace {

using zel::test::ScriptedAnswer;
using zel::test::ScriptedService;

constexpr int kProjectCount = 10000;
constexpr int kListRounds = 30;
constexpr const char* kProjectList = "BM_ProjectList";
constexpr const char* kRoundTrip = "BM_GetProjectRoundTrip";
constexpr const char* kFullStackCounter = "full_stack_us";
constexpr const char* kBareCounter = "bare_get_us";
constexpr const char* kRoundTripRatio = "full_stack/bare_get";
constexpr const char* kFullStackCpuCounter = "full_stack_cpu_us";
constexpr const char* kBareCpuCounter = "bare_get_cpu_us";
constexpr std::string_view kProjectRoute =
    "/project/v2/projects/3f2a9c1e-5b7d-4e21-9a0c-1d2e3f405061";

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

// The list as the REST SDK takes it and as RapidJSON takes it, converted before any timing.
struct ListTexts {
    utility::string_t native = zel::toStringT(ProjectListText());
    const std::string& utf8 = ProjectListText();
};

// What a measurement built, kept until its build has been timed: freeing it is timed apart.
struct Built {
    web::json::value value;
    std::vector<zel::http::ZELHTTPPayloadProject> projects;
    rapidjson::Document document;
};

// Parse and read, as a caller of the readers does: the answer's text into payload structs.
bool ReadProjectList(const ListTexts& texts, Built& built) {
    built.value = web::json::value::parse(texts.native);
    zel::ZelPayloadProcessor::CreatePayloadProjectsByJson(built.value, built.projects);
    return built.projects.size() == kProjectCount;
}

bool CpprestParse(const ListTexts& texts, Built& built) {
    built.value = web::json::value::parse(texts.native);
    return built.value.is_array() && built.value.size() == kProjectCount;
}

bool RapidJsonParse(const ListTexts& texts, Built& built) {
    built.document.Parse(texts.utf8.c_str(), texts.utf8.size());
    return built.document.IsArray() && built.document.Size() == kProjectCount;
}

// What one round measures; each measurement reports whether it got the whole list.
struct ListMeasure {
    const char* name;
    bool (*run)(const ListTexts& texts, Built& built);
};

constexpr ListMeasure kListMeasures[] = {{"readers", ReadProjectList},
                                         {"cpprest_parse", CpprestParse},
                                         {"rapidjson_parse", RapidJsonParse}};
constexpr size_t kMeasureCount = std::size(kListMeasures);

// Ratios of measures, by index into kListMeasures, with the most each may reach (0: none).
struct ListRatio {
    size_t over;
    size_t under;
    double target;
};
constexpr ListRatio kListRatios[] = {{0, 1, 1.3}, {1, 2, 0.0}};

// The most a GetProject through the whole stack may take against the bare GET.
constexpr double kRoundTripTarget = 1.2;

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The value at `fraction` of the way through the sorted values (0.5: the median).
double Quantile(std::vector<double> values, double fraction) {
    const auto at = values.begin() +
                    static_cast<std::ptrdiff_t>(static_cast<double>(values.size() - 1) * fraction);
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

double Median(std::vector<double> values) {
    return Quantile(std::move(values), 0.5);
}

// The spread of a ratio is the middle half of the rounds' ratios.
constexpr double kLowerQuartile = 0.25;
constexpr double kUpperQuartile = 0.75;
constexpr const char* kLowerSuffix = " q1";
constexpr const char* kUpperSuffix = " q3";

double ListMegabytes() {
    return static_cast<double>(ProjectListText().size()) / (1024.0 * 1024.0);
}

std::string PerMegabyteCounter(const ListMeasure& measure) {
    return std::string(measure.name) + "_ms_per_MB";
}

std::string RatioCounter(const ListRatio& ratio) {
    return std::string(kListMeasures[ratio.over].name) + "/" + kListMeasures[ratio.under].name;
}

// The seconds of one measurement: the build alone, and the build with the freeing of what it
// built, as a caller pays it.
struct ListTiming {
    double build = 0;
    double withFree = 0;
};

// The two ways of timing a ratio: their counters are the ratio's name with this suffix.
constexpr const char* kBuildSuffix = "";
constexpr const char* kWithFreeSuffix = " (frees timed)";

void RatioCounters(benchmark::State& state, const ListRatio& ratio,
                   const std::vector<ListTiming> (&timings)[kMeasureCount], size_t rounds,
                   double ListTiming::*part, const std::string& name) {
    std::vector<double> perRound(rounds);
    for (size_t each = 0; each < rounds; ++each) {
        perRound[each] = timings[ratio.over][each].*part / timings[ratio.under][each].*part;
    }
    state.counters[name + kLowerSuffix] = Quantile(perRound, kLowerQuartile);
    state.counters[name + kUpperSuffix] = Quantile(perRound, kUpperQuartile);
    state.counters[name] = Median(std::move(perRound));
}

void BM_ProjectList(benchmark::State& state) {
    const ListTexts texts;
    for (const auto& measure : kListMeasures) {
        Built built;
        measure.run(texts, built);
    }
    std::vector<ListTiming> timings[kMeasureCount];
    size_t round = 0;
    for (auto _ : state) {
        for (size_t step = 0; step < kMeasureCount; ++step) {
            const size_t index = (round + step) % kMeasureCount;
            auto built = std::make_unique<Built>();
            const auto start = std::chrono::steady_clock::now();
            const bool whole = kListMeasures[index].run(texts, *built);
            const auto builtAt = std::chrono::steady_clock::now();
            built.reset();
            const auto freedAt = std::chrono::steady_clock::now();
            timings[index].push_back({std::chrono::duration<double>(builtAt - start).count(),
                                      std::chrono::duration<double>(freedAt - start).count()});
            if (!whole) {
                state.SkipWithError("the list was not read whole");
                return;
            }
        }
        ++round;
    }
    if (round == 0) {
        return;
    }
    for (size_t index = 0; index < kMeasureCount; ++index) {
        std::vector<double> build;
        for (const auto& timing : timings[index]) {
            build.push_back(timing.build);
        }
        state.counters[PerMegabyteCounter(kListMeasures[index])] =
            Median(build) * 1000.0 / ListMegabytes();
    }
    for (const auto& ratio : kListRatios) {
        RatioCounters(state, ratio, timings, round, &ListTiming::build,
                      RatioCounter(ratio) + kBuildSuffix);
        RatioCounters(state, ratio, timings, round, &ListTiming::withFree,
                      RatioCounter(ratio) + kWithFreeSuffix);
    }
}

const std::string& ProjectAnswer() {
    static const std::string answer = R"({"code":10000,"msg":"ok","data":)" + ProjectJson(1) + "}";
    return answer;
}

// The scripted service shows what the full stack sends, so that the bare GET sends the same.
ScriptedService& Service() {
    static ScriptedService service;
    static const bool scripted = [] {
        service.Script("GET", std::string(kProjectRoute),
                       ScriptedAnswer::Json(200, ProjectAnswer()));
        zel::ZelNetworkControl::ResetToDefaults();
        zel::ZelNetworkControl::RestrictToLoopback(true);
        zel::ZelNetworkControl::SetRetryInterval(0);
        zel::logging::SetStandInDiagnosticsMuted(true);
        zel::logging::SetCaptureLimit(1000);
        return true;
    }();
    (void)scripted;
    return service;
}

// Both contenders of the round trip ask a private nginx, which answers a static file in far less
// time than the scripted service takes: a slow server would hide the client's costs.
zel::test::NginxFixture& Nginx() {
    static zel::test::NginxFixture nginx([] {
        zel::test::NginxOptions options;
        options.contentType = "application/json";
        return options;
    }());
    static const bool written = [] {
        // The route without its leading "/", under the store nginx serves.
        nginx.WriteFile(std::string(kProjectRoute.substr(1)), ProjectAnswer());
        return true;
    }();
    (void)written;
    return nginx;
}

void PointProjectServiceAt(const std::string& baseUrl) {
    zel::config::SetServiceUrl(L"project", zel::utils::toWstring(baseUrl));
}

bool FullStackGet() {
    const std::wstring id = L"3f2a9c1e-5b7d-4e21-9a0c-1d2e3f405061";
    zel::ErrorCode err;
    zel::http::ZELHTTPPayloadProject project;
    const bool loaded =
        zel::ApiImplementationGuard(ZEL_API_SITE("ProjectStackBench::Load"), err, false, [&] {
            return zel::http::SendNormalRequestWithRetry(&zel::ZelWebService::GetProject, false,
                                                         err, id, project);
        });
    return loaded && project.standardProperties.size() == 9;
}

// The bare GET on one reused client, with the headers the full stack sent (but the ones the
// REST SDK sets itself), so both ask the service the same.
class BareGet {
public:
    BareGet() : m_client(zel::toStringT(Nginx().Origin())) {
        PointProjectServiceAt(Service().BaseUrl("project"));
        FullStackGet();
        const auto sent = Service().LastRequest();
        for (const auto& [name, value] : sent ? sent->headers : zel::test::HeaderMap()) {
            if (!kSetByTheClient.count(name)) {
                m_headers.emplace_back(zel::toStringT(name), zel::toStringT(value));
            }
        }
        PointProjectServiceAt(Nginx().Origin() + "/store/project");
    }

    bool operator()() {
        web::http::http_request request(web::http::methods::GET);
        request.set_request_uri(zel::toStringT("/store" + std::string(kProjectRoute)));
        for (const auto& [name, value] : m_headers) {
            request.headers().add(name, value);
        }
        const auto response = m_client.request(request).get();
        const auto body = response.extract_string().get();
        return response.status_code() == 200 && !body.empty();
    }

private:
    const std::set<std::string, zel::test::CaseInsensitiveLess> kSetByTheClient = {
        "Host", "Content-Length", "Connection", "User-Agent"};
    web::http::client::http_client m_client;
    std::vector<std::pair<utility::string_t, utility::string_t>> m_headers;
};

// One round trip through the API frame, the retry wrapper, the request core and the reader,
// and one bare GET, in turns whose order alternates; the medians and the median of the rounds'
// ratios are the figures.
void BM_GetProjectRoundTrip(benchmark::State& state) {
    Service();
    BareGet bare;
    const std::function<bool()> calls[] = {FullStackGet, std::ref(bare)};
    std::vector<double> seconds[2];
    std::vector<double> cpuSeconds[2];
    size_t round = 0;
    for (auto _ : state) {
        for (size_t step = 0; step < 2; ++step) {
            const size_t index = (round + step) % 2;
            const double cpuStart = ProcessCpuSeconds();
            const auto start = std::chrono::steady_clock::now();
            const bool answered = calls[index]();
            seconds[index].push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            cpuSeconds[index].push_back(ProcessCpuSeconds() - cpuStart);
            if (!answered) {
                state.SkipWithError(index == 0 ? "GetProject failed" : "the bare GET failed");
                return;
            }
        }
        ++round;
    }
    if (round == 0) {
        return;
    }
    std::vector<double> perRound(round);
    for (size_t each = 0; each < round; ++each) {
        perRound[each] = seconds[0][each] / seconds[1][each];
    }
    state.counters[kFullStackCounter] = Median(seconds[0]) * 1e6;
    state.counters[kBareCounter] = Median(seconds[1]) * 1e6;
    state.counters[std::string(kRoundTripRatio) + kLowerSuffix] =
        Quantile(perRound, kLowerQuartile);
    state.counters[std::string(kRoundTripRatio) + kUpperSuffix] =
        Quantile(perRound, kUpperQuartile);
    state.counters[kRoundTripRatio] = Median(perRound);
    // The CPU the calls cost this process (all its threads): robust while the machine is busy,
    // when waiting for a pool thread to be scheduled dwarfs the rest of a round trip.
    const double fullCpu = Median(cpuSeconds[0]);
    const double bareCpu = Median(cpuSeconds[1]);
    state.counters[kFullStackCpuCounter] = fullCpu * 1e6;
    state.counters[kBareCpuCounter] = bareCpu * 1e6;
}

BENCHMARK(BM_ProjectList)->Unit(benchmark::kMillisecond)->Iterations(kListRounds);
BENCHMARK(BM_GetProjectRoundTrip)->Unit(benchmark::kMicrosecond);

// Prints the console report and keeps what the figures printed after it need: the list's
// counters and the round trips' wall time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) {
                continue;
            }
            const auto& name = run.run_name.function_name;
            if (name == kProjectList) {
                listCounters_ = run.counters;
            } else if (name == kRoundTrip) {
                roundTripCounters_ = run.counters;
            }
        }
    }

    void PrintRatios() const {
        if (!listCounters_.empty()) {
            std::cout << "project list: " << kProjectCount << " entries, " << ListMegabytes()
                      << " MB (2^20 bytes), median of " << kListRounds
                      << " rounds; builds timed, freeing what they built timed apart\n";
            for (const auto& measure : kListMeasures) {
                std::cout << measure.name << ": "
                          << Counter(listCounters_, PerMegabyteCounter(measure)) << " ms per MB\n";
            }
            for (const auto& ratio : kListRatios) {
                // The target holds for the builds alone; with the frees both sides share a large
                // cost, which narrows the ratio.
                for (const auto* suffix : {kBuildSuffix, kWithFreeSuffix}) {
                    const auto name = RatioCounter(ratio) + suffix;
                    std::cout << name << ": " << Counter(listCounters_, name) << "x ("
                              << Spread(listCounters_, name)
                              << TargetText(suffix == kBuildSuffix ? ratio.target : 0.0) << ")\n";
                }
            }
        }
        if (!roundTripCounters_.empty()) {
            std::cout << "GetProject round trip, full stack and bare GET in turns, medians: "
                      << Counter(roundTripCounters_, kFullStackCounter) << " us and "
                      << Counter(roundTripCounters_, kBareCounter) << " us; " << kRoundTripRatio
                      << ": " << Counter(roundTripCounters_, kRoundTripRatio) << "x ("
                      << Spread(roundTripCounters_, kRoundTripRatio) << TargetText(kRoundTripTarget)
                      << ")\n";
            const double fullCpu = Counter(roundTripCounters_, kFullStackCpuCounter);
            const double bareCpu = Counter(roundTripCounters_, kBareCpuCounter);
            std::cout << "GetProject CPU per call (this process, all threads), medians: " << fullCpu
                      << " us and " << bareCpu
                      << " us; full_stack/bare_get: " << (bareCpu > 0 ? fullCpu / bareCpu : 0.0)
                      << "x\n";
        }
    }

private:
    // "middle half 1.2x to 1.3x" of a ratio's counters.
    static std::string Spread(const benchmark::UserCounters& counters, const std::string& name) {
        std::ostringstream text;
        text << "middle half " << Counter(counters, name + kLowerSuffix) << "x to "
             << Counter(counters, name + kUpperSuffix) << "x";
        return text.str();
    }

    static std::string TargetText(double target) {
        if (target <= 0.0) {
            return "";
        }
        std::ostringstream text;
        text << "; target at most " << target << "x";
        return text.str();
    }

    static double Counter(const benchmark::UserCounters& counters, const std::string& name) {
        const auto found = counters.find(name);
        return found == counters.end() ? 0.0 : found->second.value;
    }

    benchmark::UserCounters listCounters_;
    benchmark::UserCounters roundTripCounters_;
};

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    return zel::bench::RunWithRatios(argc, argv, reporter, Service());
}
