// The archive packages of a project with their units.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "project/Project.h"

namespace zel {

bool Project::GetArchivePackageList(std::vector<std::shared_ptr<IArchivePackage>>& /*packages*/,
                                    ErrorCode& /*err*/) {
    return false;
}

bool Project::GetArchivePackageList(std::vector<std::shared_ptr<IArchivePackage>>& packages) {
    ErrorCode err;
    return GetArchivePackageList(packages, err);
}

bool Project::GetArchiveUnitInPackage(
    const std::vector<std::wstring>& /*packageIds*/,
    std::map<std::wstring, http::ZELHTTPPayloadArchivePackageVersion>& /*latestVersions*/,
    std::map<int, http::ZELHTTPPayloadArchiveUnitVersion>& /*unitVersions*/, ErrorCode& /*err*/) {
    return false;
}

bool Project::AddArchiveUnitToPackage(
    std::vector<std::shared_ptr<ArchivePackage>>& /*packages*/,
    const std::map<std::wstring, http::ZELHTTPPayloadArchivePackageVersion>& /*latestVersions*/,
    const std::map<int, http::ZELHTTPPayloadArchiveUnitVersion>& /*unitVersions*/,
    ErrorCode& /*err*/) {
    return false;
}

}  // namespace zel
