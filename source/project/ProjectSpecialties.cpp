// The specialties of a project and the signed-in user's permission types in it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ZELHTTPPayloadSpecialty.h"
#include "ZelNetwork/ZelWebService.h"
#include "project/Project.h"
#include "project/ProjectFacade.h"
#include "project/SpecialtyTypeName.h"
#include "webservice/NetworkFolders.h"
#include "webservice/NetworkSpecialties.h"

namespace zel {

namespace {

const FacadeOperation kGetSpecialtyTypes{ZEL_API_SITE("zel::Project::GetSpecialtyTypes"),
                                         FailureLevel::Error,
                                         L"fail to get specialties of project."};
const FacadeOperation kGetPermissionTypes{ZEL_API_SITE("zel::Project::GetPermissionTypes"),
                                          FailureLevel::ErrorAt,
                                          L"GetPermissionTypes()未正常执行!"};

// The account id of the signed-in user; empty when nobody is signed in.
std::wstring SignedInAccountId() {
    const auto user = ZelWebService::GetCurrentUserInfo();
    return user ? user->getAccountId() : std::wstring();
}

}  // namespace

bool Project::GetPermissionTypes(std::map<std::wstring, int>& types, ErrorCode& err) {
    return ApiImplementationGuard(kGetPermissionTypes.site, err, false, [&] {
        // Nobody signed in, a refused request and an answer without a permission list all fail
        // alike, the first without a request.
        const auto userId = SignedInAccountId();
        const bool read = !userId.empty() && ZelWebService::GetPermissionTypesOfUserInProject(
                                                 err, GetId(), userId, types);
        if (!read) {
            WriteFailureLine(kGetPermissionTypes);
        }
        return read;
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
