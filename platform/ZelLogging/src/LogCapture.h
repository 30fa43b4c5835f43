#pragma once

// In-memory record of every logged call, read by tests through Testing.h. Off by default; once
// on, the newest lines are kept in spdlog's ring buffer (the one behind its ringbuffer sink, which
// itself keeps only formatted text and borrowed source locations).

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include <spdlog/common.h>
#include <spdlog/details/circular_q.h>

#include "ZelLogging/Testing.h"

namespace zel {
namespace logging {

class LogCapture {
public:
    static LogCapture& Get();

    void Append(LogRecord record);
    std::vector<LogRecord> Snapshot() const;
    std::size_t Count(LogLevel level, const std::wstring& message) const;
    bool Contains(const std::wstring& fragment) const;
    void Clear();
    bool WaitFor(const std::function<bool(const std::vector<LogRecord>&)>& predicate,
                 std::chrono::milliseconds timeout);
    void SetLimit(std::size_t maxLines);
    void SetEnabled(bool enabled);
    bool Enabled() const;
    void SetDiagnosticsMuted(bool muted);

private:
    LogCapture() = default;
    std::vector<LogRecord> CopyLines() const;
    // A ring of m_limit lines holding the newest of the current ones; an empty one while off.
    void Resize();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    spdlog::details::circular_q<LogRecord> m_lines;
    std::uint64_t m_generation = 0;
    std::size_t m_limit = 100000;
    bool m_diagnosticsMuted = false;
    bool m_enabled = false;
};

}  // namespace logging
}  // namespace zel
