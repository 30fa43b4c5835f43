#pragma once

// What tests set and read on the logger: the in-memory capture of every line, the muting of the
// stand-ins' own diagnostics in it, and timing overrides. Not installed with the package: a host
// keeps no lines in memory.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ZelLogging/Control.h"
#include "ZelLogging/ZelLoggingExport.h"

namespace zel {
namespace logging {

// ---- Capture (off until switched on; then from every thread) ------------------------------

// Switches the capture on or off. Off drops what was captured and the memory for it. Test
// executables switch it on before their first test (tests/support/CaptureOn.cpp).
ZELLOGGING_API void SetCaptureEnabled(bool enabled);
ZELLOGGING_API bool CaptureEnabled();
// A copy of the captured lines, oldest first.
ZELLOGGING_API std::vector<LogRecord> CapturedLines();
// Captured lines of `level` whose message equals `message` exactly.
ZELLOGGING_API std::size_t CountLines(LogLevel level, const std::wstring& message);
// Whether any captured message contains `fragment`.
ZELLOGGING_API bool ContainsText(const std::wstring& fragment);
ZELLOGGING_API void ClearCapture();
// Waits until `predicate` holds for the captured lines, at most `timeout`. The predicate runs
// on a copy, outside any lock, so it may log. Returns its last result.
ZELLOGGING_API bool WaitFor(const std::function<bool(const std::vector<LogRecord>&)>& predicate,
                            std::chrono::milliseconds timeout);
// Waits until some captured line satisfies `predicate`, at most `timeout`.
ZELLOGGING_API bool WaitForLine(const std::function<bool(const LogRecord&)>& predicate,
                                std::chrono::milliseconds timeout);
// The capture keeps at most this many lines, dropping the oldest (default 100000).
ZELLOGGING_API void SetCaptureLimit(std::size_t maxLines);

// While muted, stand-in diagnostics are left out of the capture (the log file keeps them).
ZELLOGGING_API void SetStandInDiagnosticsMuted(bool muted);

// ---- Timing -------------------------------------------------------------------------------

// From now on TimeCostingHelper::getDelta(key) reports `delta`, whatever was measured.
ZELLOGGING_API void SetDeltaOverride(const std::string& key, std::chrono::nanoseconds delta);
ZELLOGGING_API void ClearDeltaOverrides();

}  // namespace logging
}  // namespace zel
