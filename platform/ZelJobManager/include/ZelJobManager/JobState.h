#pragma once

// Where a job is in its life.

namespace zel {

enum JobState {
    JobStateWaiting = 0,
    JobStateRunning = 1,
    JobStateFinished = 2,
    JobStateFailed = 3,
};

}  // namespace zel
