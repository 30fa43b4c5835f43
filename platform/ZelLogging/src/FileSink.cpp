/*
 * Appends log records, one line each, to an optional file through an spdlog logger. Open prepares
 * a new logger outside the lock and then swaps it in, while Write formats and logs under the same
 * mutex and does nothing when no file is set. SetLogFile and CloseLogFile act on the one
 * process-wide instance.
 */
#include "FileSink.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include "Bedrock/Utils.h"

namespace zel {
namespace logging {

namespace {

// The Z is literal text and is true only because Open asks the formatter for UTC.
constexpr const char* kLinePattern = "%Y-%m-%dT%H:%M:%S.%fZ %l [%t] %v";

// Indexed by the value of LogLevel, so the order must follow that enum.
constexpr spdlog::level::level_enum kSpdlogLevel[] = {
    spdlog::level::info,  // LogLevel::Info
    spdlog::level::warn,  // LogLevel::Warn
    spdlog::level::err,   // LogLevel::Error
};

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    return kSpdlogLevel[static_cast<int>(level)];
}

// A break inside a message would let one call forge further lines in the file.
std::string EscapeLineBreaks(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\r') {
            escaped += "\\r";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string LocationPrefix(const LogRecord& record) {
    return utils::toString(record.tag) + " " + record.file + ":" + std::to_string(record.line) +
           " " + record.function + " ";
}

// The file text of a record: one line, whatever line breaks the message holds.
std::string FormatFileText(const LogRecord& record) {
    const std::string prefix = record.located ? LocationPrefix(record) : std::string();
    // Escaping comes after joining, so breaks in the tag, file or function name are covered too.
    return EscapeLineBreaks(prefix + utils::toString(record.message));
}

}  // namespace

FileSink& FileSink::Get() {
    static FileSink* const sink = new FileSink();
    return *sink;
}

bool FileSink::Open(const std::string& utf8Path, LogLevel minLevel) {
    std::shared_ptr<spdlog::logger> logger;
    try {
        // The false means append: existing content is kept.
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(utf8Path, false);
        // Not registered with spdlog's global registry: a host may use spdlog itself.
        logger = std::make_shared<spdlog::logger>("zel", std::move(sink));
    } catch (const spdlog::spdlog_ex&) {
        // A failed open also drops the previous file, so false always means that no file is set.
        Close();
        return false;
    }
    logger->set_formatter(
        std::make_unique<spdlog::pattern_formatter>(kLinePattern, spdlog::pattern_time_type::utc));
    logger->set_level(ToSpdlog(minLevel));
    // Trace is the lowest level, so each written line is flushed.
    logger->flush_on(spdlog::level::trace);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_logger = std::move(logger);
    return true;
}

void FileSink::Close() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_logger.reset();
}

void FileSink::Write(const LogRecord& record) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Checked before formatting, which spares the text conversion for lines that would be dropped.
    if (!m_logger || !m_logger->should_log(ToSpdlog(record.level))) {
        return;
    }
    const std::string text = FormatFileText(record);
    // Passed as a string view, not as a format string, so braces in a message stay as they are.
    m_logger->log(ToSpdlog(record.level), spdlog::string_view_t(text));
}

bool SetLogFile(const std::string& utf8Path, LogLevel minLevel) {
    return FileSink::Get().Open(utf8Path, minLevel);
}

void CloseLogFile() {
    FileSink::Get().Close();
}

}  // namespace logging
}  // namespace zel
