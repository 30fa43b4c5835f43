#pragma once

// The logger behind ILogManager::Get: every call goes to the capture and, when set, the file.

#include "ZelLogging/Control.h"
#include "ZelLogging/ILogManager.h"

namespace zel {
namespace logging {

class LogManager final : public ILogManager {
public:
    void Info(const std::wstring& message) override;
    void Warn(const std::wstring& message) override;
    void Error(const std::wstring& message) override;
    void ErrorAt(const std::string& file, int line, const std::string& function,
                 const std::wstring& message, const std::wstring& tag) override;

private:
    static void Write(LogRecord record);
    static LogRecord Plain(LogLevel level, const std::wstring& message);
};

}  // namespace logging
}  // namespace zel
