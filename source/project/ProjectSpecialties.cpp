// The specialties of a project and the signed-in user's permission types in it.

#include <cpprest/json.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ZELHTTPPayloadSpecialty.h"
#include "ZelNetwork/ZelWebService.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "project/Project.h"
#include "project/ProjectFacade.h"
#include "project/SpecialtyTypeName.h"
#include "webservice/NetworkProject.h"
#include "zelcompat/StringT.h"

namespace zel {

namespace {

const FacadeOperation kGetSpecialtyTypes{ZEL_API_SITE("zel::Project::GetSpecialtyTypes"),
                                         FailureLevel::Error,
                                         L"fail to get specialties of project."};
const FacadeOperation kGetPermissionTypes{ZEL_API_SITE("zel::Project::GetPermissionTypes"),
                                          FailureLevel::ErrorAt,
                                          L"GetPermissionTypes()未正常执行!"};

struct PermissionName {
    const wchar_t* name;
    int type;
};

// In order of precedence: a resource held with several types counts as the first one listed.
constexpr PermissionName kPermissionPrecedence[] = {{L"Write", 2}, {L"SoftWrite", 3}, {L"Read", 1}};

// The account id of the signed-in user; empty when nobody is signed in.
std::wstring SignedInAccountId() {
    const auto user = ZelWebService::GetCurrentUserInfo();
    return user ? user->getAccountId() : std::wstring();
}

bool HoldsString(const web::json::value& types, const wchar_t* name) {
    for (const auto& element : types.as_array()) {
        if (element.is_string() && fromStringT(element.as_string()) == name) {
            return true;
        }
    }
    return false;
}

// The strongest type the list names, 0 when it names none or is no list.
int PermissionTypeOf(const web::json::value& types) {
    if (!types.is_array()) {
        return 0;
    }
    for (const auto& permission : kPermissionPrecedence) {
        if (HoldsString(types, permission.name)) {
            return permission.type;
        }
    }
    return 0;
}

// Takes every element with a string "resource" and a "permissionTypes" member; a resource
// listed again takes the later type.
void ReadPermissionTypes(const web::json::value& data, std::map<std::wstring, int>& types) {
    for (const auto& element : data.as_array()) {
        const auto* resource = ZelPayloadProcessor::FindField(element, ZSTR("resource"));
        const auto* permissions = ZelPayloadProcessor::FindField(element, ZSTR("permissionTypes"));
        if (resource == nullptr || permissions == nullptr || !resource->is_string()) {
            continue;
        }
        types[fromStringT(resource->as_string())] = PermissionTypeOf(*permissions);
    }
}

}  // namespace

bool Project::GetPermissionTypes(std::map<std::wstring, int>& types, ErrorCode& err) {
    return ApiImplementationGuard(kGetPermissionTypes.site, err, false, [&] {
        // Nobody signed in, a refused request and an answer without a permission list all fail
        // alike, the first without a request.
        const auto userId = SignedInAccountId();
        auto data = web::json::value::null();
        const bool answered = !userId.empty() && ZelWebService::GetAuthorizationOfUserInProject(
                                                     err, data, GetId(), userId);
        if (!answered || !data.is_array()) {
            WriteFailureLine(kGetPermissionTypes);
            return false;
        }
        ReadPermissionTypes(data, types);
        return true;
    });
}

bool Project::GetPermissionTypes(std::map<std::wstring, int>& types) {
    ErrorCode err;
    return GetPermissionTypes(types, err);
}

bool Project::GetSpecialtyTypes(std::map<SpecialtyType, std::wstring>& types, ErrorCode& err) {
    std::vector<http::ZELHTTPPayloadSpecialty> specialties;
    return CheckedFacadeCall(
        kGetSpecialtyTypes,
        [&] {
            // The last specialty of a kind wins.
            for (const auto& specialty : specialties) {
                types[SpecialtyTypeOfName(specialty.type)] = specialty.id;
            }
            return true;
        },
        &ZelWebService::GetSpecialtiesInProject, err, m_id, specialties);
}

bool Project::GetSpecialtyTypes(std::map<SpecialtyType, std::wstring>& types) {
    ErrorCode err;
    return GetSpecialtyTypes(types, err);
}

std::wstring Project::CreateSpecialty(SpecialtyType type, const std::wstring& name,
                                      ErrorCode& err) {
    return RetriedInFrame(ZEL_API_SITE("zel::Project::CreateSpecialty"), std::wstring(),
                          &ZelWebService::CreateSpecialty, err, m_id, GetSpecialtyTypeName(type),
                          name);
}

}  // namespace zel
