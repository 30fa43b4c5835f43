#pragma once

#include <string>

namespace zel::network {

// One "[ZelNetwork]" Info line (muted from ZelLogging's Control). Never an error line: the
// library's tests count its own error lines.
void LogDiagnostic(const std::wstring& text);

}  // namespace zel::network
