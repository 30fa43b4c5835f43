#pragma once

// Measures elapsed time under a key: begin, end, then read the delta. Safe from any thread.

#include <chrono>
#include <string>

#include "ZelLogging/ZelLoggingExport.h"

namespace zel {

class ZELLOGGING_API TimeCostingHelper {
public:
    // Never null; lives until the process ends.
    static TimeCostingHelper* instance();

    TimeCostingHelper(const TimeCostingHelper&) = delete;
    TimeCostingHelper& operator=(const TimeCostingHelper&) = delete;

    // Starts (or restarts) the measurement of `key`; a previous end mark is dropped.
    void begin(const std::string& key);
    // Marks the end of the measurement of `key`; ignored when `key` was never begun.
    void end(const std::string& key);
    // The time between begin and end of `key`; zero when either mark is missing.
    std::chrono::nanoseconds getDelta(const std::string& key) const;

private:
    TimeCostingHelper() = default;
};

}  // namespace zel
