/*
 * Holds copies of log records in a bounded ring while capture is on, and lets tests search them or
 * wait until they meet a condition. Append adds a record, raises m_generation and wakes the
 * waiters; WaitFor compares that counter to learn whether anything changed while its predicate ran
 * unlocked. Changing the limit or the switch rebuilds the ring through Resize. The free functions
 * at the end forward to the one process-wide instance.
 */
#include "LogCapture.h"

#include <algorithm>

namespace zel {
namespace logging {

LogCapture& LogCapture::Get() {
    // Never destroyed: library statics may log while the process exits.
    static LogCapture* const capture = new LogCapture();
    return *capture;
}

void LogCapture::Append(LogRecord record) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Muted diagnostics are dropped on arrival, so unmuting later doesn't bring them back.
        if (!m_enabled || (record.diagnostic && m_diagnosticsMuted)) {
            return;
        }
        // When the ring is full this overwrites the oldest line.
        m_lines.push_back(std::move(record));
        ++m_generation;
    }
    // Notified after the lock is released, so a woken waiter doesn't run straight into a held
    // mutex.
    m_changed.notify_all();
}

// The caller must hold m_mutex. Index 0 is the oldest line.
std::vector<LogRecord> LogCapture::CopyLines() const {
    std::vector<LogRecord> lines;
    lines.reserve(m_lines.size());
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        lines.push_back(m_lines.at(i));
    }
    return lines;
}

std::vector<LogRecord> LogCapture::Snapshot() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return CopyLines();
}

std::size_t LogCapture::Count(LogLevel level, const std::wstring& message) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::size_t count = 0;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const LogRecord& record = m_lines.at(i);
        // The && terms bind tighter than ?:, so a line adds 1 only if both level and message
        // match.
        count += record.level == level && record.message == message ? 1 : 0;
    }
    return count;
}

// An empty fragment matches any line, yet the result is still false when nothing is captured.
bool LogCapture::Contains(const std::wstring& fragment) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines.at(i).message.find(fragment) != std::wstring::npos) {
            return true;
        }
    }
    return false;
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    while (!m_lines.empty()) {
        m_lines.pop_front();
    }
    // Counts as a change, so a WaitFor that was running its predicate meanwhile evaluates it again
    // instead of sleeping.
    ++m_generation;
}

// The predicate runs at least once, even with a zero timeout.
bool LogCapture::WaitFor(const std::function<bool(const std::vector<LogRecord>&)>& predicate,
                         std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // Counter and copy are taken under one lock. If seen is 5 and an Append makes it 6 while
        // the predicate runs, the wait below returns at once and the loop checks the new lines, so
        // no wake-up is lost.
        const std::uint64_t seen = m_generation;
        const std::vector<LogRecord> lines = CopyLines();
        lock.unlock();
        if (predicate(lines)) {
            return true;
        }
        lock.lock();
        // The deadline is checked on its own: steady writers would otherwise keep waking us.
        if (std::chrono::steady_clock::now() >= deadline ||
            !m_changed.wait_until(lock, deadline, [&] { return m_generation != seen; })) {
            return false;
        }
    }
}

void LogCapture::SetLimit(std::size_t maxLines) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // While capture is off this is just remembered; the ring gets the size when capture is
    // switched on.
    m_limit = maxLines;
    Resize();
}

// Switching on when already on keeps the lines, because Resize copies them over.
void LogCapture::SetEnabled(bool enabled) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_enabled = enabled;
    Resize();
    ++m_generation;
}

bool LogCapture::Enabled() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_enabled;
}

void LogCapture::SetDiagnosticsMuted(bool muted) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_diagnosticsMuted = muted;
}

// The caller must hold m_mutex.
void LogCapture::Resize() {
    if (!m_enabled) {
        // A default-constructed ring has no storage, so this assignment frees the memory as well
        // as the lines.
        m_lines = spdlog::details::circular_q<LogRecord>();
        return;
    }
    spdlog::details::circular_q<LogRecord> resized(m_limit);
    const std::size_t kept = std::min(m_lines.size(), m_limit);
    // Starts at the oldest line that still fits: 5 lines and a limit of 3 keep indexes 2, 3 and 4;
    // a limit of 10 keeps all 5.
    for (std::size_t i = m_lines.size() - kept; i < m_lines.size(); ++i) {
        // The ring's push_back takes an rvalue, hence the explicit temporary copy.
        resized.push_back(LogRecord(m_lines.at(i)));
    }
    m_lines = std::move(resized);
}

std::vector<LogRecord> CapturedLines() {
    return LogCapture::Get().Snapshot();
}

std::size_t CountLines(LogLevel level, const std::wstring& message) {
    return LogCapture::Get().Count(level, message);
}

bool ContainsText(const std::wstring& fragment) {
    return LogCapture::Get().Contains(fragment);
}

void ClearCapture() {
    LogCapture::Get().Clear();
}

bool WaitFor(const std::function<bool(const std::vector<LogRecord>&)>& predicate,
             std::chrono::milliseconds timeout) {
    return LogCapture::Get().WaitFor(predicate, timeout);
}

bool WaitForLine(const std::function<bool(const LogRecord&)>& predicate,
                 std::chrono::milliseconds timeout) {
    return LogCapture::Get().WaitFor(
        [&](const std::vector<LogRecord>& lines) {
            // Each check goes over the whole copy again, so a line captured before the call counts
            // too.
            return std::any_of(lines.begin(), lines.end(), predicate);
        },
        timeout);
}

void SetCaptureLimit(std::size_t maxLines) {
    LogCapture::Get().SetLimit(maxLines);
}

void SetCaptureEnabled(bool enabled) {
    LogCapture::Get().SetEnabled(enabled);
}

bool CaptureEnabled() {
    return LogCapture::Get().Enabled();
}

void SetStandInDiagnosticsMuted(bool muted) {
    LogCapture::Get().SetDiagnosticsMuted(muted);
}

}  // namespace logging
}  // namespace zel
