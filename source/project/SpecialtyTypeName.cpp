/*
 * Translates specialty kinds to the service's texts and back by scanning one table in both
 * directions, so a new kind needs a single new entry.
 */
#include "project/SpecialtyTypeName.h"

namespace zel {
namespace {

struct SpecialtyName {
    const wchar_t* name;
    SpecialtyType type;
};

constexpr SpecialtyName kSpecialtyNames[] = {{L"Unknown", SpecialtyType::Unknown},
                                             {L"VYN", SpecialtyType::VYN},
                                             {L"VQRE", SpecialtyType::VQRE},
                                             {L"VEK", SpecialtyType::VEK},
                                             {L"VDU", SpecialtyType::VDU}};

}  // namespace

std::wstring GetSpecialtyTypeName(SpecialtyType type) {
    for (const auto& entry : kSpecialtyNames) {
        if (entry.type == type) {
            return entry.name;
        }
    }
    // Reached by a value that has no entry, such as an integer cast to the enum.
    return L"Unknown";
}

SpecialtyType SpecialtyTypeOfName(const std::wstring& name) {
    for (const auto& entry : kSpecialtyNames) {
        // Compares contents, not pointers, because the left side is a std::wstring.
        if (name == entry.name) {
            return entry.type;
        }
    }
    return SpecialtyType::Unknown;
}

}  // namespace zel
