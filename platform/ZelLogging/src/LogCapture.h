#pragma once

// In-memory record of every logged call, read by tests through Control.h.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "ZelLogging/Control.h"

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
    void SetDiagnosticsMuted(bool muted);

private:
    LogCapture() = default;
    void TrimToLimit();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<LogRecord> m_lines;
    std::uint64_t m_generation = 0;
    std::size_t m_limit = 100000;
    bool m_diagnosticsMuted = false;
};

}  // namespace logging
}  // namespace zel
