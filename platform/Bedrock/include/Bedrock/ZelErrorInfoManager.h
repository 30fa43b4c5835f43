#pragma once

// The process-wide last error: the text and kind of the most recent failure that a caller chose
// to record (the retry wrapper does so when it gives up). Safe to use from any thread.

#include <mutex>
#include <string>

#include "Bedrock/BedrockExport.h"

namespace zel {

// Kinds of recorded error. Callers pass plain ints as well, so the store takes an int.
enum ErrorType : int {
    ErrorType_None = 0,
    ErrorType_Connection = 6,
};

class BEDROCK_API ZelErrorInfoManager {
public:
    static ZelErrorInfoManager& getInstance();

    void SetLastError(const std::wstring& text, int type);
    // False (outs untouched) when nothing has been recorded since the last clear.
    bool GetLastError(std::wstring& text, int& type) const;
    void ClearLastError();

    ZelErrorInfoManager(const ZelErrorInfoManager&) = delete;
    ZelErrorInfoManager& operator=(const ZelErrorInfoManager&) = delete;

private:
    ZelErrorInfoManager();
    ~ZelErrorInfoManager();

    mutable std::mutex m_mutex;
    bool m_hasError = false;
    std::wstring m_text;
    int m_type = ErrorType_None;
};

}  // namespace zel
