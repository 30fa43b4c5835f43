#pragma once

#include <chrono>
#include <functional>

namespace zel::network {

// Runs jobs after a delay on one thread of ZelNetwork's own, so that a retry wait never holds a
// thread of the REST SDK's task pool. Jobs run one at a time, in order of their due time. With a
// sleeper set (Control.h) the delay is handed to it on that thread and the job runs at once.
void ScheduleAfter(std::chrono::seconds delay, std::function<void()> job);

}  // namespace zel::network
