#pragma once

// What a host or a test sets and reads on the logger: the log file, the in-memory capture of
// every line, the muting of the stand-ins' own diagnostics and timing overrides.
// Library code never calls these.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ZelLogging/ZelLoggingExport.h"

namespace zel {
namespace logging {

enum class LogLevel { Info, Warn, Error };

// One logged call, as the caller passed it.
struct LogRecord {
    LogLevel level = LogLevel::Info;
    std::wstring message;
    // True for ErrorAt lines; file, line, function and tag are set only then.
    bool located = false;
    std::string file;
    int line = 0;
    std::string function;
    std::wstring tag;
    // True for a stand-in's own diagnostic (an Info line starting with a stand-in's prefix).
    bool diagnostic = false;
    std::thread::id thread;
};

// ---- Log file (off until set) -------------------------------------------------------------

// Appends every line at or above `minLevel` to the file at `utf8Path` (folders are created),
// flushed per line; replaces any previous file. False (and no file) when it cannot be opened.
ZELLOGGING_API bool SetLogFile(const std::string& utf8Path, LogLevel minLevel = LogLevel::Info);
ZELLOGGING_API void CloseLogFile();

// ---- Capture (on from the start, from every thread) ---------------------------------------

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
// The capture keeps at most this many lines, dropping the oldest (default 100000), so a
// long-running host does not grow without end.
ZELLOGGING_API void SetCaptureLimit(std::size_t maxLines);

// ---- Stand-in diagnostics -----------------------------------------------------------------

enum class StandIn { Bedrock, ZelNetwork, ZelJobManager, ZelLogging, ZelCommon, ZelAuth };

// For the stand-ins themselves: an Info line "[<name>] <message>".
ZELLOGGING_API void Diagnostic(StandIn source, const std::wstring& message);
// While muted, stand-in diagnostics are left out of the capture (the log file keeps them).
ZELLOGGING_API void SetStandInDiagnosticsMuted(bool muted);

// ---- Timing -------------------------------------------------------------------------------

// From now on TimeCostingHelper::getDelta(key) reports `delta`, whatever was measured.
ZELLOGGING_API void SetDeltaOverride(const std::string& key, std::chrono::nanoseconds delta);
ZELLOGGING_API void ClearDeltaOverrides();

}  // namespace logging
}  // namespace zel
