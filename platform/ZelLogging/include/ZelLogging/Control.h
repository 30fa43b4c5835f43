#pragma once

// What a host sets on the logger: the log file and its level. The stand-ins report through
// Diagnostic. Library code calls nothing else here.

#include <string>
#include <thread>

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

// ---- Stand-in diagnostics -----------------------------------------------------------------

enum class StandIn { Bedrock, ZelNetwork, ZelJobManager, ZelLogging, ZelCommon, ZelAuth };

// For the stand-ins themselves: an Info line "[<name>] <message>".
ZELLOGGING_API void Diagnostic(StandIn source, const std::wstring& message);

}  // namespace logging
}  // namespace zel
