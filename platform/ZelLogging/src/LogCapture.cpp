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
        if (record.diagnostic && m_diagnosticsMuted) {
            return;
        }
        m_lines.push_back(std::move(record));
        TrimToLimit();
        ++m_generation;
    }
    m_changed.notify_all();
}

std::vector<LogRecord> LogCapture::Snapshot() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::vector<LogRecord>(m_lines.begin(), m_lines.end());
}

std::size_t LogCapture::Count(LogLevel level, const std::wstring& message) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<std::size_t>(
        std::count_if(m_lines.begin(), m_lines.end(), [&](const LogRecord& record) {
            return record.level == level && record.message == message;
        }));
}

bool LogCapture::Contains(const std::wstring& fragment) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const LogRecord& record) {
        return record.message.find(fragment) != std::wstring::npos;
    });
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
    ++m_generation;
}

bool LogCapture::WaitFor(const std::function<bool(const std::vector<LogRecord>&)>& predicate,
                         std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        const std::uint64_t seen = m_generation;
        const std::vector<LogRecord> lines(m_lines.begin(), m_lines.end());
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
    m_limit = maxLines;
    TrimToLimit();
}

void LogCapture::SetDiagnosticsMuted(bool muted) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_diagnosticsMuted = muted;
}

void LogCapture::TrimToLimit() {
    while (m_lines.size() > m_limit) {
        m_lines.pop_front();
    }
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
            return std::any_of(lines.begin(), lines.end(), predicate);
        },
        timeout);
}

void SetCaptureLimit(std::size_t maxLines) {
    LogCapture::Get().SetLimit(maxLines);
}

void SetStandInDiagnosticsMuted(bool muted) {
    LogCapture::Get().SetDiagnosticsMuted(muted);
}

}  // namespace logging
}  // namespace zel
