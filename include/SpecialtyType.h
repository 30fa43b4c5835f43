#pragma once

#include <cstdint>

namespace zel {

// The specialty (discipline) of a project part. Callers may also pass 0 or any other number:
// the library takes them as a specialty without a kind of its own and does not refuse them.
enum class SpecialtyType : int32_t {
    Unknown = 0,
    VYN = 1,
    VEK = 2,
    VQRE = 3,
    VDU = 4,
};

}  // namespace zel
