#pragma once

// The service's names of the specialty kinds.

#include <string>

#include "ProjectModelTypes.h"

namespace zel {

// "VYN", "VEK", "VQRE" or "VDU"; "Unknown" for any other value.
std::wstring GetSpecialtyTypeName(SpecialtyType type);

// The kind a name stands for, compared exactly (letter case included); Unknown for any other
// text.
SpecialtyType SpecialtyTypeOfName(const std::wstring& name);

}  // namespace zel
