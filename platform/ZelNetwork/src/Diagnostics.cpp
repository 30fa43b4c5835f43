/*
 * Passes diagnostic text to the logging module under the ZelNetwork tag.
 */
#include "Diagnostics.h"

#include "ZelLogging/Control.h"

namespace zel::network {

void LogDiagnostic(const std::wstring& text) {
    logging::Diagnostic(logging::StandIn::ZelNetwork, text);
}

}  // namespace zel::network
