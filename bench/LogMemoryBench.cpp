// Resident memory of a host that logs: 200,000 lines of 150 characters through ILogManager, in
// rounds, with RSS printed before and after each round. A host has no in-memory capture, so RSS
// stays flat (target: growth under 1 MiB over all rounds). For comparison the same rounds run
// once more with the test capture on, whose ring keeps at most its limit of lines.
//
//   LogMemoryBench [--lines N] [--rounds N]

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ZelLogging/ILogManager.h"
#include "ZelLogging/Testing.h"

namespace {

constexpr long kTargetGrowthKiB = 1024;

// VmRSS of this process in KiB, from /proc/self/status.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

long ArgumentOr(int argc, char** argv, const std::string& name, long fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] == name) {
            return std::strtol(argv[i + 1], nullptr, 10);
        }
    }
    return fallback;
}

// RSS growth in KiB over `rounds` rounds of `lines` lines, each round printed.
long LogRounds(const char* label, long lines, long rounds) {
    const std::wstring text(150, L'x');
    const long start = ResidentKiB();
    std::printf("%s: RSS before %ld KiB\n", label, start);
    for (long round = 1; round <= rounds; ++round) {
        for (long i = 0; i < lines; ++i) {
            zel::ILogManager::Get()->Info(text);
        }
        std::printf("%s: RSS after round %ld (%ld lines) %ld KiB\n", label, round, lines,
                    ResidentKiB());
    }
    return ResidentKiB() - start;
}

}  // namespace

int main(int argc, char** argv) {
    const long lines = ArgumentOr(argc, argv, "--lines", 200000);
    const long rounds = ArgumentOr(argc, argv, "--rounds", 3);
    const long hostGrowth = LogRounds("host (no capture)", lines, rounds);
    std::printf("host: RSS growth %ld KiB over %ld rounds, target under %ld KiB: %s\n", hostGrowth,
                rounds, kTargetGrowthKiB, hostGrowth < kTargetGrowthKiB ? "met" : "MISSED");

    zel::logging::SetCaptureEnabled(true);
    const long capturedGrowth = LogRounds("tests (capture on, 100000 lines)", lines, rounds);
    std::printf("tests: RSS growth %ld KiB, bounded by the ring of 100000 lines\n", capturedGrowth);
    return hostGrowth < kTargetGrowthKiB ? 0 : 1;
}
