#pragma once

// The stand-ins' own diagnostics: Info lines that begin with a stand-in's bracketed name.

#include <string>

namespace zel {
namespace logging {

bool IsStandInDiagnostic(const std::wstring& message);

}  // namespace logging
}  // namespace zel
