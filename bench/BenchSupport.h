#pragma once

// What the benchmark programs share: keeping the loopback service's request log bounded over a
// long run, and a main that prints the reporter's ratios after the runs.

#include <benchmark/benchmark.h>

#include "ScriptedService.h"

namespace zel::bench {

// The service counts requests anyway; its log of them need not grow without end.
inline void TrimRequestLog(test::ScriptedService& service) {
    if (service.RequestCount() > 5000) {
        service.ClearRequests();
    }
}

// Runs the benchmarks selected on the command line through `reporter`, prints its ratios and
// stops the service.
template <typename Reporter>
int RunWithRatios(int argc, char** argv, Reporter& reporter, test::ScriptedService& service) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    service.Stop();
    benchmark::Shutdown();
    return 0;
}

}  // namespace zel::bench
