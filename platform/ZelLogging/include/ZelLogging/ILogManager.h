#pragma once

// The process-wide logger. One call writes one line; messages are kept exactly as passed.

#include <string>

#include "ZelLogging/ZelLoggingExport.h"

namespace zel {

class ZELLOGGING_API ILogManager {
public:
    // Never null; the logger lives until the process ends so that statics may log at exit.
    static ILogManager* Get();

    virtual ~ILogManager();

    virtual void Info(const std::wstring& message) = 0;
    virtual void Warn(const std::wstring& message) = 0;
    virtual void Error(const std::wstring& message) = 0;
    // An error line with its place in the source: file name, line, qualified function name,
    // the message and a tag such as "[ZELSDK]".
    virtual void ErrorAt(const std::string& file, int line, const std::string& function,
                         const std::wstring& message, const std::wstring& tag) = 0;
};

}  // namespace zel
