#include "Bedrock/IZelBridge.h"

namespace zel {

// Constant-initialised, so it is null before any static constructor of the library runs.
IZelBridge* IZelBridge::m_pBridge = nullptr;

IZelBridge::IZelBridge() = default;

IZelBridge::~IZelBridge() = default;

IZelBridge* IZelBridge::GetBridge() {
    return m_pBridge;
}

}  // namespace zel
