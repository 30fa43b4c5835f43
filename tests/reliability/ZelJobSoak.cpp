// zel_job_soak: restarts of the job manager under SIGKILL, against a scripted loopback service.
//
//   zel_job_soak soak [--folder DIR] [--jobs N] [--kills K] [--delay-ms MS] [--seed S]
//                     [--host-seconds S]
//   zel_job_soak twin [--folder DIR] [--jobs N] [--delay-ms MS] [--host-seconds S]
//   zel_job_soak host --origin URL --folder DIR [--submit N] [--hold 0|1] [--idle-seconds S]
//
// soak runs the service and a row of host processes on one job store (see SoakDriver.h) and
// prints the counts of lost and doubled jobs; exit status 0 when both are zero. twin starts a
// second host on the store while the first one runs its jobs and checks that every job made
// its dataset once (see SoakDriver.h). host is one of those processes (see SoakHost.h). Exit
// status 2 for bad arguments.

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>

#include "SoakDriver.h"
#include "SoakHost.h"

namespace {

constexpr long kMostJobs = 999;
constexpr long kMostKills = 1000;
constexpr long kMostMilliseconds = 10000;
constexpr long kMostSeconds = 3600;

std::optional<long> Number(const std::string& text, long least, long most) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || value < least || value > most) {
        return std::nullopt;
    }
    return value;
}

using Setter = std::function<bool(const std::string& value)>;

Setter Count(long least, long most, const std::function<void(long)>& set) {
    return [=](const std::string& value) {
        const auto number = Number(value, least, most);
        if (number) {
            set(*number);
        }
        return number.has_value();
    };
}

Setter Folder(std::filesystem::path& folder) {
    return [&folder](const std::string& value) {
        folder = value;
        return !value.empty();
    };
}

// Every flag takes one value; false for an unknown flag or a bad value.
bool Parse(int argc, char** argv, const std::map<std::string, Setter>& flags) {
    for (int index = 2; index < argc; index += 2) {
        const auto flag = flags.find(argv[index]);
        if (flag == flags.end() || index + 1 >= argc || !flag->second(argv[index + 1])) {
            return false;
        }
    }
    return true;
}

int Soak(int argc, char** argv) {
    zel::soak::SoakOptions options;
    const std::map<std::string, Setter> flags = {
        {"--folder", Folder(options.folder)},
        {"--jobs",
         Count(1, kMostJobs, [&](long value) { options.jobs = static_cast<int>(value); })},
        {"--kills",
         Count(0, kMostKills, [&](long value) { options.kills = static_cast<int>(value); })},
        {"--delay-ms",
         Count(1, kMostMilliseconds,
               [&](long value) { options.storageDelay = std::chrono::milliseconds(value); })},
        {"--seed", Count(0, kMostSeconds * 1000000,
                         [&](long value) { options.seed = static_cast<uint32_t>(value); })},
        {"--host-seconds",
         Count(1, kMostSeconds,
               [&](long value) { options.hostWait = std::chrono::seconds(value); })},
    };
    if (!Parse(argc, argv, flags)) {
        return 2;
    }
    return zel::soak::RunSoak(options);
}

int Twin(int argc, char** argv) {
    zel::soak::SoakOptions options;
    const std::map<std::string, Setter> flags = {
        {"--folder", Folder(options.folder)},
        {"--jobs",
         Count(1, kMostJobs, [&](long value) { options.jobs = static_cast<int>(value); })},
        {"--delay-ms",
         Count(1, kMostMilliseconds,
               [&](long value) { options.storageDelay = std::chrono::milliseconds(value); })},
        {"--host-seconds",
         Count(1, kMostSeconds,
               [&](long value) { options.hostWait = std::chrono::seconds(value); })},
    };
    if (!Parse(argc, argv, flags)) {
        return 2;
    }
    return zel::soak::RunTwin(options);
}

int Host(int argc, char** argv) {
    zel::soak::HostOptions options;
    const std::map<std::string, Setter> flags = {
        {"--origin",
         [&](const std::string& value) {
             options.origin = value;
             return value.rfind("http://127.0.0.1:", 0) == 0;
         }},
        {"--folder", Folder(options.folder)},
        {"--submit",
         Count(0, kMostJobs, [&](long value) { options.submit = static_cast<int>(value); })},
        {"--hold", Count(0, 1, [&](long value) { options.hold = value == 1; })},
        {"--idle-seconds",
         Count(1, kMostSeconds,
               [&](long value) { options.idleWait = std::chrono::seconds(value); })},
    };
    if (!Parse(argc, argv, flags) || options.origin.empty() || options.folder.empty()) {
        return 2;
    }
    return zel::soak::RunHost(options);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const int result = mode == "soak"   ? Soak(argc, argv)
                       : mode == "twin" ? Twin(argc, argv)
                       : mode == "host" ? Host(argc, argv)
                                        : 2;
    if (result == 2) {
        std::cerr << "usage: zel_job_soak soak [--folder DIR] [--jobs N] [--kills K] "
                     "[--delay-ms MS] [--seed S] [--host-seconds S]\n"
                     "       zel_job_soak twin [--folder DIR] [--jobs N] [--delay-ms MS] "
                     "[--host-seconds S]\n"
                     "       zel_job_soak host --origin URL --folder DIR [--submit N] "
                     "[--hold 0|1] [--idle-seconds S]\n";
    }
    return result;
}
