#include "ZelLogging/ILogManager.h"

#include "LogManager.h"

namespace zel {

ILogManager::~ILogManager() = default;

ILogManager* ILogManager::Get() {
    // Never destroyed: library statics may log while the process exits.
    static ILogManager* const manager = new logging::LogManager();
    return manager;
}

}  // namespace zel
