#pragma once

// Where a short continuation runs: on the thread that finished the task it follows.

#include <pplx/pplxtasks.h>

#include "ZelNetwork/ZelNetworkExport.h"

namespace zel::ZelWebService {

// Options for a continuation that runs at once on the thread that finished the task it follows,
// or on the thread that attaches it when that task is done already: each hand-off to another
// pool thread wakes one, which costs a small transfer more than its bytes. Only for a step that
// may run on either thread.
ZELNETWORK_API pplx::task_options OnFinishingThread();

}  // namespace zel::ZelWebService
