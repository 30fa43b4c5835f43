#pragma once

// The optional log file, over spdlog. Off until the host sets a path.

#include <memory>
#include <mutex>
#include <string>

#include "ZelLogging/Control.h"

namespace spdlog {
class logger;
}

namespace zel {
namespace logging {

class FileSink {
public:
    static FileSink& Get();

    bool Open(const std::string& utf8Path, LogLevel minLevel);
    void Close();
    void Write(const LogRecord& record);

private:
    FileSink() = default;

    // Held while writing too, so that nothing reaches a file after Close returns.
    std::mutex m_mutex;
    std::shared_ptr<spdlog::logger> m_logger;
};

}  // namespace logging
}  // namespace zel
