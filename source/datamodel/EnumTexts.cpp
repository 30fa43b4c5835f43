#include "datamodel/EnumTexts.h"

#include <iterator>

#include "zelcompat/StringT.h"

namespace zel {

namespace {

struct SpaceTypeText {
    SpaceType type;
    const wchar_t* text;
};

constexpr SpaceTypeText kSpaceTypeTexts[] = {
    {SpaceTypeNumber::Site, L"Site"},
    {SpaceTypeNumber::Building, L"Building"},
    {SpaceTypeNumber::Region, L"Region"},
    {SpaceTypeNumber::Floor, L"Floor"},
};

struct DatasetStatusText {
    DatasetStatus status;
    const wchar_t* text;
};

constexpr DatasetStatusText kDatasetStatusTexts[] = {
    {DatasetStatus::Draft, L"draft"},
    {DatasetStatus::Committed, L"committed"},
};

struct ShareStatusText {
    ShareStatus status;
    const wchar_t* text;
};

constexpr ShareStatusText kShareStatusTexts[] = {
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
    for (const auto& entry : kSpaceTypeTexts) {
        if (name == entry.text) {
            return entry.type;
        }
    }
    return SpaceTypeNumber::Site;
}

std::wstring SpaceTypeName(SpaceType spaceType) {
    for (const auto& entry : kSpaceTypeTexts) {
        if (entry.type == spaceType) {
            return entry.text;
        }
    }
    return std::wstring();
}

std::wstring DatasetStatusToString(DatasetStatus status) {
    for (const auto& entry : kDatasetStatusTexts) {
        if (entry.status == status) {
            return entry.text;
        }
    }
    return std::wstring();
}

ShareStatus ShareStatusFromString(const std::wstring& text) {
    for (const auto& entry : kShareStatusTexts) {
        if (text == entry.text) {
            return entry.status;
        }
    }
    return ShareStatus::Temporary;
}

}  // namespace zel
