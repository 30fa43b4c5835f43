#pragma once

#include <map>

#include "ProjectModelTypes.h"

namespace zel {

// The service's number for a specialty, called "major" on the wire. Built while the library is
// loaded and constant afterwards, so lookups from any thread need no lock.
extern const std::map<SpecialtyType, int> SpecialtyMajorCodes;

// The major code of a specialty: its table entry, or 0 for one the table lacks. Never adds an
// entry.
int MajorCodeOf(SpecialtyType specialty);

}  // namespace zel
