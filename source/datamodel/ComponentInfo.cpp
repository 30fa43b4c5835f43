#include "ComponentInfo.h"

namespace zel {

ComponentInfo::ComponentInfo() = default;

}  // namespace zel
