// zel_scripted_service: the scripted loopback service as a program, for demos and manual runs.
//
//   zel_scripted_service ANSWERS_FOLDER [--url-file PATH] [--max-seconds N]
//
// Serves the sample answers of ANSWERS_FOLDER/manifest.json (format in ScriptManifest.h) on
// 127.0.0.1 at a port of its own choosing. Prints the service's origin, http://127.0.0.1:PORT,
// as the first line on stdout; every service key lives under it (ORIGIN/project, ORIGIN/module,
// ...). With --url-file the origin is also written to PATH (whole, by rename, so a script
// polling for the file never reads half of it). Runs until SIGTERM or SIGINT, or for at most
// N seconds (default 600). Exit status 0 after a stop, 2 for bad arguments or answers.

#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include "ScriptManifest.h"
#include "ScriptedService.h"

namespace {

constexpr long kDefaultMaxSeconds = 600;
constexpr long kLongestMaxSeconds = 7 * 24 * 3600;

struct Arguments {
    std::filesystem::path folder;
    std::optional<std::filesystem::path> urlFile;
    long maxSeconds = kDefaultMaxSeconds;
};

std::optional<long> ParseSeconds(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || value <= 0 || value > kLongestMaxSeconds) {
        return std::nullopt;
    }
    return value;
}

std::optional<Arguments> ParseArguments(int argc, char** argv) {
    Arguments args;
    bool haveFolder = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--url-file" && hasValue) {
            args.urlFile = argv[++i];
        } else if (arg == "--max-seconds" && hasValue) {
            const auto seconds = ParseSeconds(argv[++i]);
            if (!seconds) {
                return std::nullopt;
            }
            args.maxSeconds = *seconds;
        } else if (!haveFolder && arg.rfind("--", 0) != 0) {
            args.folder = arg;
            haveFolder = true;
        } else {
            return std::nullopt;
        }
    }
    return haveFolder ? std::optional<Arguments>(args) : std::nullopt;
}

void WriteUrlFile(const std::filesystem::path& path, const std::string& origin) {
    const std::filesystem::path partial = path.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::trunc);
        out << origin << "\n";
        if (!out.flush()) {
            throw std::runtime_error("cannot write " + partial.string());
        }
    }
    std::filesystem::rename(partial, path);
}

// Blocked in every thread (the service's threads inherit the mask), taken here synchronously.
sigset_t StopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

// The signal that asked for the stop, or 0 when the lifetime ran out.
int WaitForStop(const sigset_t& signals, long maxSeconds) {
    timespec remaining{maxSeconds, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(maxSeconds);
    for (;;) {
        const int signal = sigtimedwait(&signals, nullptr, &remaining);
        if (signal > 0) {
            return signal;
        }
        const auto left = deadline - std::chrono::steady_clock::now();
        if (errno != EINTR || left <= std::chrono::nanoseconds(0)) {
            return 0;
        }
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
        remaining = {static_cast<time_t>(seconds.count()),
                     static_cast<long>((left - seconds).count())};
    }
}

int Run(const Arguments& args, const sigset_t& signals) {
    zel::test::ScriptedService service;
    const std::size_t routes = zel::test::LoadScriptManifest(args.folder, service);
    std::cout << service.Origin() << std::endl;
    if (args.urlFile) {
        WriteUrlFile(*args.urlFile, service.Origin());
    }
    std::cerr << "zel_scripted_service: " << routes << " routes from " << args.folder.string()
              << ", stopping after " << args.maxSeconds << " s or on SIGTERM/SIGINT" << std::endl;
    const int signal = WaitForStop(signals, args.maxSeconds);
    service.Stop();
    std::cerr << "zel_scripted_service: " << (signal > 0 ? "stopped by signal" : "lifetime over")
              << " after " << service.RequestCount() << " requests" << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto args = ParseArguments(argc, argv);
    if (!args) {
        std::cerr << "usage: zel_scripted_service ANSWERS_FOLDER [--url-file PATH] "
                     "[--max-seconds N]\n";
        return 2;
    }
    const sigset_t signals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    try {
        return Run(*args, signals);
    } catch (const std::exception& e) {
        std::cerr << "zel_scripted_service: " << e.what() << std::endl;
        return 2;
    }
}
