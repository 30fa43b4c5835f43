// The specialties of a project and the signed-in user's permission types in it.

#include <map>
#include <string>

#include "project/Project.h"

namespace zel {

bool Project::GetPermissionTypes(std::map<std::wstring, int>& /*types*/, ErrorCode& /*err*/) {
    return false;
}

bool Project::GetPermissionTypes(std::map<std::wstring, int>& types) {
    ErrorCode err;
    return GetPermissionTypes(types, err);
}

bool Project::GetSpecialtyTypes(std::map<SpecialtyType, std::wstring>& /*types*/,
                                ErrorCode& /*err*/) {
    return false;
}

bool Project::GetSpecialtyTypes(std::map<SpecialtyType, std::wstring>& types) {
    ErrorCode err;
    return GetSpecialtyTypes(types, err);
}

std::wstring Project::CreateSpecialty(SpecialtyType /*type*/, const std::wstring& /*name*/,
                                      ErrorCode& /*err*/) {
    return {};
}

}  // namespace zel
