#pragma once

// The service's text of each specialty kind, kept in one table for the project model, the
// module manager and the template manager.

#include <string>

#include "ProjectModelTypes.h"

namespace zel {

// "VYN", "VEK", "VQRE", "VDU"; "Unknown" for any other value.
std::wstring GetSpecialtyTypeName(SpecialtyType type);

// The kind the service's text names, compared exactly; Unknown for any other text.
SpecialtyType SpecialtyTypeOfName(const std::wstring& name);

}  // namespace zel
