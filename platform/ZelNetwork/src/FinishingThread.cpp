#include "ZelNetwork/FinishingThread.h"

namespace zel::ZelWebService {
namespace {

// Runs each task at once on the thread that schedules it.
struct FinishingThreadScheduler : pplx::scheduler_interface {
    void schedule(pplx::TaskProc_t proc, void* parameter) override { proc(parameter); }
};

}  // namespace

pplx::task_options OnFinishingThread() {
    // Never destroyed: a chain may still finish while the process exits.
    static auto* const scheduler = new FinishingThreadScheduler();
    return pplx::task_options(pplx::scheduler_ptr(scheduler));
}

}  // namespace zel::ZelWebService
