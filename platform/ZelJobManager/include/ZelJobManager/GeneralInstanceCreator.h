#pragma once

// One process-wide table of untyped instances keyed by type, shared by every library, so that
// libraries loaded apart can find each other's registries.

#include <typeinfo>

#include "ZelJobManager/ZelJobManagerExport.h"

namespace zel {

class ZELJOBMANAGER_API GeneralInstanceCreator {
public:
    // Never null; lives until the process ends.
    static GeneralInstanceCreator* Get();

    // Null when nothing is set for the type.
    void* getInstance(const std::type_info& type);
    // Null clears the entry.
    void setInstance(const std::type_info& type, void* instance);

private:
    GeneralInstanceCreator() = default;
};

}  // namespace zel
