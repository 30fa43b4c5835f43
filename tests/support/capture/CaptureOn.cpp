// Linked into every test executable: tests read the log lines, so the capture, off in a host,
// is on before the first test runs.

#include "ZelLogging/Testing.h"

namespace {

const bool kCaptureOn = [] {
    zel::logging::SetCaptureEnabled(true);
    return true;
}();

}  // namespace
