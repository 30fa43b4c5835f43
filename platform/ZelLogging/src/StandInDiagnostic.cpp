#include "StandInDiagnostic.h"

#include <algorithm>
#include <iterator>

#include "ZelLogging/Control.h"
#include "ZelLogging/ILogManager.h"

namespace zel {
namespace logging {

namespace {

// Indexed by StandIn.
constexpr const wchar_t* kPrefixes[] = {
    L"[Bedrock]",    L"[ZelNetwork]", L"[ZelJobManager]",
    L"[ZelLogging]", L"[ZelCommon]",  L"[ZelAuth]",
};

// A text shorter than the prefix simply compares unequal; starting at position 0 can't throw.
bool StartsWith(const std::wstring& text, const std::wstring& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

bool IsStandInDiagnostic(const std::wstring& message) {
    return std::any_of(std::begin(kPrefixes), std::end(kPrefixes),
                       [&](const wchar_t* prefix) { return StartsWith(message, prefix); });
}

void Diagnostic(StandIn source, const std::wstring& message) {
    // StandIn::ZelAuth has the value 5, so "x" is logged as "[ZelAuth] x".
    ILogManager::Get()->Info(std::wstring(kPrefixes[static_cast<int>(source)]) + L" " + message);
}

}  // namespace logging
}  // namespace zel
