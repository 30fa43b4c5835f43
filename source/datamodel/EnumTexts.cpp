/*
 * Translates enumeration values to the service's texts and back, mostly by searching the tables
 * below from the top. The functions that read a text set their default first, because ValueOf
 * leaves its output alone when nothing matches.
 */
#include "datamodel/EnumTexts.h"

#include <iterator>

#include "zelcompat/StringT.h"

namespace zel {

namespace {

// Both directions read this table, so a new row serves SpaceTypeFromString and SpaceTypeName
// together.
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
    // Must come before the array access: 2 gives "Completed", while 3 and -1 give no value.
    if (status < 0 || status >= count) {
        return std::nullopt;
    }
    return fromStringT(ProjectStatusNames[status]);
}

// The comparison is case-sensitive: "Floor" gives Floor, but "floor" matches no row and gives
// Site.
SpaceType SpaceTypeFromString(const std::wstring& name) {
    SpaceType type = SpaceTypeNumber::Site;
    ValueOf(kSpaceTypeTexts, name, type);
    return type;
}

std::wstring SpaceTypeName(SpaceType spaceType) {
    return TextOf(kSpaceTypeTexts, spaceType);
}

std::wstring DatasetStatusToString(DatasetStatus status) {
    return TextOf(kDatasetStatusTexts, status);
}

ShareStatus ShareStatusFromString(const std::wstring& text) {
    ShareStatus status = ShareStatus::Temporary;
    ValueOf(kShareStatusTexts, text, status);
    return status;
}

}  // namespace zel
