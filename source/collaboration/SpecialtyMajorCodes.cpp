#include "collaboration/SpecialtyMajorCodes.h"

namespace zel {

// VDU has no entry of its own: it shares VEK's code 0 with every unlisted value. -1 stands for
// a specialty without a number.
const std::map<SpecialtyType, int> SpecialtyMajorCodes = {
    {SpecialtyType::Unknown, -1},
    {SpecialtyType::VYN, 1},
    {SpecialtyType::VEK, 0},
    {SpecialtyType::VQRE, 2},
};

int MajorCodeOf(SpecialtyType specialty) {
    const auto entry = SpecialtyMajorCodes.find(specialty);
    return entry == SpecialtyMajorCodes.end() ? 0 : entry->second;
}

}  // namespace zel
