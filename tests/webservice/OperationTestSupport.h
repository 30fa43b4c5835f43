#pragma once

// Small readers shared by the operation tests: what a request sent, what a failure left in the
// ErrorCode, and what the library logged.

#include <memory>
#include <string>
#include <vector>

#include <cpprest/json.h>

#include "Bedrock/ErrorCode.h"
#include "RecordedRequest.h"
#include "ZelLogging/Control.h"
#include "zelcompat/StringT.h"

namespace zel::test {

inline web::json::value JsonOf(const std::string& text) {
    return web::json::value::parse(toStringT(text));
}

// The JSON body a request carried.
inline web::json::value BodyJson(const RecordedRequest& request) {
    return JsonOf(request.Payload());
}

template <typename Category>
std::shared_ptr<Category> HeldCategory(const ErrorCode& err) {
    return std::dynamic_pointer_cast<Category>(err.GetCategory());
}

// The library's own error lines since the capture was last cleared (stand-in diagnostics left
// out).
inline std::vector<std::wstring> ErrorLines() {
    std::vector<std::wstring> lines;
    for (const auto& record : logging::CapturedLines()) {
        if (record.level == logging::LogLevel::Error && !record.diagnostic) {
            lines.push_back(record.message);
        }
    }
    return lines;
}

// Whether any captured line, diagnostics and ErrorAt fields included, holds `fragment`.
inline bool AnyLogLineHolds(const std::wstring& fragment) {
    for (const auto& record : logging::CapturedLines()) {
        if (record.message.find(fragment) != std::wstring::npos ||
            record.tag.find(fragment) != std::wstring::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace zel::test
