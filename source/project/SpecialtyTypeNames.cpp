/*
 * Maps specialty kinds to names and back through one table of the known kinds; whatever the table
 * lacks falls to Unknown in both directions.
 */
#include "project/SpecialtyTypeNames.h"

namespace zel {

namespace {

struct SpecialtyName {
    SpecialtyType type;
    const wchar_t* name;
};

constexpr SpecialtyName kSpecialtyNames[] = {{SpecialtyType::VYN, L"VYN"},
                                             {SpecialtyType::VEK, L"VEK"},
                                             {SpecialtyType::VQRE, L"VQRE"},
                                             {SpecialtyType::VDU, L"VDU"}};

// Kept out of the table, yet the round trip holds: the text "Unknown" matches no entry and so
// falls through to SpecialtyType::Unknown.
constexpr const wchar_t* kUnknownName = L"Unknown";

}  // namespace

std::wstring GetSpecialtyTypeName(SpecialtyType type) {
    for (const auto& entry : kSpecialtyNames) {
        if (entry.type == type) {
            return entry.name;
        }
    }
    return kUnknownName;
}

SpecialtyType SpecialtyTypeOfName(const std::wstring& name) {
    for (const auto& entry : kSpecialtyNames) {
        if (name == entry.name) {
            return entry.type;
        }
    }
    return SpecialtyType::Unknown;
}

}  // namespace zel
