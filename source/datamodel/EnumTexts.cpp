#include "datamodel/EnumTexts.h"

#include <cstddef>
#include <iterator>

#include "zelcompat/StringT.h"

namespace zel {

namespace {

// One value of an enumeration and the service's text of it.
template <typename Value>
struct EnumText {
    Value value;
    const wchar_t* text;
};

template <typename Value, std::size_t N>
std::wstring TextOf(const EnumText<Value> (&table)[N], Value value) {
    for (const auto& entry : table) {
        if (entry.value == value) {
            return entry.text;
        }
    }
    return std::wstring();
}

template <typename Value, std::size_t N>
Value ValueOf(const EnumText<Value> (&table)[N], const std::wstring& text, Value fallback) {
    for (const auto& entry : table) {
        if (text == entry.text) {
            return entry.value;
        }
    }
    return fallback;
}

constexpr EnumText<SpaceType> kSpaceTypeTexts[] = {
    {SpaceTypeNumber::Site, L"Site"},
    {SpaceTypeNumber::Building, L"Building"},
    {SpaceTypeNumber::Region, L"Region"},
    {SpaceTypeNumber::Floor, L"Floor"},
};

constexpr EnumText<DatasetStatus> kDatasetStatusTexts[] = {
    {DatasetStatus::Draft, L"draft"},
    {DatasetStatus::Committed, L"committed"},
};

constexpr EnumText<ShareStatus> kShareStatusTexts[] = {
    {ShareStatus::Temporary, L"Temporary"},
    {ShareStatus::Shared, L"Shared"},
    {ShareStatus::Consumed, L"Consumed"},
};

}  // namespace

std::wstring GetScopeName(ConfigScope scope) {
    return scope == ConfigScope::Project ? L"Project" : std::wstring();
}

std::optional<std::wstring> ProjectStatusName(int status) {
    constexpr int count = static_cast<int>(std::size(ProjectStatusNames));
    if (status < 0 || status >= count) {
        return std::nullopt;
    }
    return fromStringT(ProjectStatusNames[status]);
}

SpaceType SpaceTypeFromString(const std::wstring& name) {
    return ValueOf(kSpaceTypeTexts, name, SpaceTypeNumber::Site);
}

std::wstring SpaceTypeName(SpaceType spaceType) {
    return TextOf(kSpaceTypeTexts, spaceType);
}

std::wstring DatasetStatusToString(DatasetStatus status) {
    return TextOf(kDatasetStatusTexts, status);
}

ShareStatus ShareStatusFromString(const std::wstring& text) {
    return ValueOf(kShareStatusTexts, text, ShareStatus::Temporary);
}

}  // namespace zel
