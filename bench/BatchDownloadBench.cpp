// HttpClient::downloadBatchFiles (one authority request, then six streamed downloads at a time
// into the file cache) of files from a loopback nginx, beside `curl --parallel --parallel-max 6`
// fetching the same URLs in the same run. Rounds alternate between the two; each figure is the
// median wall time of the rounds with the spread (lowest to highest). The library is timed from
// the call to the ready future, curl from its start to its exit.
//
//   BatchDownloadBench [--files N] [--size-mib N] [--runs N]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Bedrock/Control.h"
#include "Bedrock/Utils.h"
#include "HttpClientTransfer.h"
#include "NginxFixture.h"
#include "ScriptedService.h"
#include "TempFolder.h"
#include "TransferBenchSupport.h"
#include "ZelCommon/Control.h"
#include "ZelLogging/Control.h"
#include "ZelNetwork/Control.h"

namespace {

namespace fs = std::filesystem;
using zel::bench::Spread;

constexpr auto kBatchTimeout = std::chrono::minutes(5);
constexpr double kTarget = 0.9;
const char* const kDataset = "bench-dataset";

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::string JsonText(const std::string& text) {
    return "\"" + text + "\"";
}

// The authority answer naming one nginx URL per seed "bench/<name>".
std::string AuthorityAnswer(const zel::test::NginxFixture& nginx,
                            const std::vector<std::string>& names) {
    std::string data;
    for (const auto& name : names) {
        data += (data.empty() ? "" : ",") + std::string(R"({"datasetFilePath":)") +
                JsonText("bench/" + name) + R"(,"datasetFilePathWithSAS":)" +
                JsonText(nginx.Url(name)) + "}";
    }
    return R"({"code":10000,"data":[)" + data + "]}";
}

// One batch of the library; the future must hold a success.
double RunLibrary(const std::vector<std::string>& seeds, const fs::path& datasetFolder) {
    fs::remove_all(datasetFolder);
    zel::ErrorCode err;
    const auto start = std::chrono::steady_clock::now();
    auto future = zel::HttpClient::downloadBatchFiles(err, "bench", kDataset, seeds, nullptr);
    if (future.wait_for(kBatchTimeout) != std::future_status::ready) {
        throw std::runtime_error("the batch did not finish in time");
    }
    const auto result = future.get();
    const double seconds = Seconds(start);
    if (!result.success) {
        throw std::runtime_error("the batch failed with code " + std::to_string(result.code));
    }
    return seconds;
}

// curl fetching every URL of its configuration file, six at a time.
double RunCurl(const fs::path& config, const fs::path& outputFolder) {
    fs::remove_all(outputFolder);
    fs::create_directories(outputFolder);
    const std::string command =
        "curl -s -f --parallel --parallel-max 6 -K '" + config.string() + "' >/dev/null 2>&1";
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("curl failed: " + command);
    }
    return Seconds(start);
}

void WriteCurlConfig(const fs::path& config, const zel::test::NginxFixture& nginx,
                     const std::vector<std::string>& names, const fs::path& outputFolder) {
    std::ofstream out(config, std::ios::trunc);
    for (const auto& name : names) {
        out << "url = \"" << nginx.Url(name) << "\"\n"
            << "output = \"" << (outputFolder / name).string() << "\"\n";
    }
}

void CheckPlaced(const fs::path& folder, const std::vector<std::string>& names, uintmax_t bytes) {
    for (const auto& name : names) {
        if (!fs::exists(folder / name) || fs::file_size(folder / name) != bytes) {
            throw std::runtime_error("missing or short file: " + (folder / name).string());
        }
    }
}

int Option(int argc, char** argv, const std::string& name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] == name) {
            return std::max(1, std::atoi(argv[i + 1]));
        }
    }
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const int files = Option(argc, argv, "--files", 100);
    const int sizeMiB = Option(argc, argv, "--size-mib", 1);
    const int runs = Option(argc, argv, "--runs", 5);
    const uintmax_t bytes = static_cast<uintmax_t>(sizeMiB) << 20;
    try {
        zel::test::TempFolder work("zel-batch-bench");
        const auto signedNginx = zel::bench::SignedNginx();
        auto& nginx = *signedNginx;
        std::vector<std::string> names;
        std::vector<std::string> seeds;
        for (int i = 0; i < files; ++i) {
            names.push_back("f" + std::to_string(i) + ".bin");
            seeds.push_back("bench/" + names.back());
            nginx.CreateFile(names.back(), bytes);
        }

        zel::test::ScriptedServiceOptions serviceOptions;
        serviceOptions.maxRecordedRequests = 0;
        zel::test::ScriptedService service(serviceOptions);
        service.Script("POST", std::string("/project/datasets/") + kDataset + "/blockFiles/readSAS",
                       zel::test::ScriptedAnswer::Json(200, AuthorityAnswer(nginx, names)));

        zel::bench::PointLibraryAt(service.Origin(), work.Path() / "root");
        const auto datasetFolder = work.Path() / "root" / "FileCache" / kDataset;
        const auto curlFolder = work.Path() / "curl";
        const auto config = work.Path() / "curl.config";
        WriteCurlConfig(config, nginx, names, curlFolder);

        std::vector<double> curlTimes;
        std::vector<double> libraryTimes;
        for (int round = 0; round < runs; ++round) {
            curlTimes.push_back(RunCurl(config, curlFolder));
            libraryTimes.push_back(RunLibrary(seeds, datasetFolder));
        }
        CheckPlaced(curlFolder, names, bytes);
        CheckPlaced(datasetFolder / "bench", names, bytes);

        const auto curl = Spread(curlTimes);
        const auto library = Spread(libraryTimes);
        const double mib = static_cast<double>(files) * sizeMiB;
        std::printf(
            "%d files of %d MiB on 127.0.0.1, 6 at a time, median of %d interleaved "
            "rounds (spread)\n",
            files, sizeMiB, runs);
        std::printf("%-34s %7.3f s (%.3f..%.3f) %8.1f MiB/s\n", "curl --parallel --parallel-max 6",
                    curl.median, curl.low, curl.high, mib / curl.median);
        std::printf("%-34s %7.3f s (%.3f..%.3f) %8.1f MiB/s  %.2fx curl\n",
                    "HttpClient::downloadBatchFiles", library.median, library.low, library.high,
                    mib / library.median, curl.median / library.median);
        std::printf("%-34s >= %.2fx curl\n", "  target", kTarget);
        service.Stop();
    } catch (const std::exception& e) {
        std::cerr << "BatchDownloadBench: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
