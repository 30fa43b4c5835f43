// Loads the library named by its one argument into a process that has not loaded it, and tells
// by its exit status whether the load installed the library's bridge and the exit removed it
// (ProbeStatus). Run by ZelBridgeLoadTest.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

#include "Bedrock/IZelBridge.h"

namespace {

enum ProbeStatus : int {
    kInstalledAndRemoved = 0,
    kUsage = 10,
    kInstalledBeforeLoad = 11,
    kLoadFailed = 12,
    kNotInstalled = 13,
    kNotTheLibrarysBridge = 14,
    kLeftInstalled = 15,
};

// The dynamic type the library's bridge has (Itanium name).
constexpr const char* kBridgeTypeName = "N3zel9ZelBridgeE";

// Registered before the library is loaded, so it runs after the library's static objects were
// destroyed.
void CheckRemovedAtExit() {
    if (zel::IZelBridge::GetBridge() != nullptr) {
        std::_Exit(kLeftInstalled);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s LIBRARY\n", argv[0]);
        return kUsage;
    }
    if (zel::IZelBridge::GetBridge() != nullptr) {
        return kInstalledBeforeLoad;
    }
    std::atexit(CheckRemovedAtExit);
    if (dlopen(argv[1], RTLD_NOW | RTLD_LOCAL) == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return kLoadFailed;
    }
    zel::IZelBridge* bridge = zel::IZelBridge::GetBridge();
    if (bridge == nullptr) {
        return kNotInstalled;
    }
    if (std::strcmp(typeid(*bridge).name(), kBridgeTypeName) != 0) {
        std::fprintf(stderr, "installed: %s\n", typeid(*bridge).name());
        return kNotTheLibrarysBridge;
    }
    return kInstalledAndRemoved;
}
