/*
 * Turns each logging call into a LogRecord and passes it, on the caller's thread, to the file sink
 * and then to the capture. Each of the two filters for itself, so a line may reach one and not the
 * other.
 */
#include "LogManager.h"

#include "FileSink.h"
#include "LogCapture.h"
#include "StandInDiagnostic.h"

namespace zel {
namespace logging {

void LogManager::Info(const std::wstring& message) {
    LogRecord record = Plain(LogLevel::Info, message);
    record.diagnostic = IsStandInDiagnostic(message);
    Write(std::move(record));
}

void LogManager::Warn(const std::wstring& message) {
    Write(Plain(LogLevel::Warn, message));
}

void LogManager::Error(const std::wstring& message) {
    Write(Plain(LogLevel::Error, message));
}

void LogManager::ErrorAt(const std::string& file, int line, const std::string& function,
                         const std::wstring& message, const std::wstring& tag) {
    LogRecord record = Plain(LogLevel::Error, message);
    record.located = true;
    record.file = file;
    record.line = line;
    record.function = function;
    record.tag = tag;
    Write(std::move(record));
}

LogRecord LogManager::Plain(LogLevel level, const std::wstring& message) {
    LogRecord record;
    record.level = level;
    record.message = message;
    record.thread = std::this_thread::get_id();
    return record;
}

void LogManager::Write(LogRecord record) {
    // The file goes first because the capture then takes the record by move.
    FileSink::Get().Write(record);
    LogCapture::Get().Append(std::move(record));
}

}  // namespace logging
}  // namespace zel
