#pragma once

// What a benchmark reads of its own process: CPU time, memory size and its high-water mark.

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace zel::bench {

// User and system seconds of RUSAGE_SELF or RUSAGE_CHILDREN.
inline double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto toSeconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
}

struct ProcessUsage {
    double cpuSeconds = 0;
    long contextSwitches = 0;  // voluntary and involuntary
};

inline ProcessUsage Usage(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return {CpuSeconds(who), usage.ru_nvcsw + usage.ru_nivcsw};
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
inline long StatusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
        }
    }
    return 0;
}

// Starts a new peak: the kernel's high-water mark is set back to the present size.
inline void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace zel::bench
