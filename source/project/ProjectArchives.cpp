// The archive packages of a project with their units. Each call fetches everything anew; only
// the dataset-version request is retried.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveDatasetVersion.h"
#include "Bedrock/Utils.h"
#include "ZELHTTPPayloadVersionMVD.h"
#include "datamodel/ArchivePackage.h"
#include "datamodel/ArchivePackageProperty.h"
#include "datamodel/ArchiveUnit.h"
#include "project/Project.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkArchives.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkVersions.h"

namespace zel {

namespace {

using LatestVersions = std::map<std::wstring, http::ZELHTTPPayloadArchivePackageVersion>;
using UnitVersions = std::map<int, http::ZELHTTPPayloadArchiveUnitVersion>;

// The dataset versions an archive lists are those of the base model.
const std::string kArchiveMvd = "base";

// Only the descriptive property is set here. The package has no units until
// AddUnitsOfLatestVersion adds them.
std::shared_ptr<ArchivePackage> ToArchivePackage(const http::ZELHTTPPayloadArchivePackage& p) {
    auto package = std::make_shared<ArchivePackage>();
    package->SetProperty(std::make_shared<ArchivePackageProperty>(
        p.packageId, p.packageName, p.desc, p.version, p.receiver, p.receiverName, p.sharer,
        p.sharerName, p.projectId, p.createTime, p.enabled));
    return package;
}

// The packages of the answer in its order, with their ids; false when one has no id.
bool ToArchivePackages(const http::ZELHTTPPayloadArchivePackageAck& answer,
                       std::vector<std::shared_ptr<ArchivePackage>>& packages,
                       std::vector<std::wstring>& packageIds) {
    // `packages` and `packageIds` grow in step. When an entry without an id stops the loop, both
    // keep the entries before it, so the caller must discard them on false.
    packages.reserve(answer.data.size());
    for (const auto& listed : answer.data) {
        if (listed.packageId.empty()) {
            return false;
        }
        packageIds.push_back(listed.packageId);
        packages.push_back(ToArchivePackage(listed));
    }
    return true;
}

// Keeps per package the version with the highest number (the later one of equal numbers) and
// collects the units their contents name.
void KeepLatestVersions(const http::ZELHTTPPayloadArchivePackageVersionAck& answer,
                        LatestVersions& latestVersions, std::vector<std::wstring>& resourceIds,
                        std::vector<std::wstring>& integratePackageIds) {
    std::map<std::wstring, int> highest;
    for (const auto& version : answer.data) {
        const auto seen = highest.find(version.packageId);
        // The strict comparison lets a later entry of the same number win. Versions 2, 3, 1, 3 of
        // one package keep the 2, replace it with the 3, skip the 1 and end with the last 3.
        if (seen != highest.end() && seen->second > version.version) {
            continue;
        }
        highest[version.packageId] = version.version;
        latestVersions[version.packageId] = version;
        // The ids are collected as each version is accepted, so those of a version replaced later
        // in the loop stay in the lists. The lists can therefore name more units than
        // `latestVersions` does, and can repeat an id.
        for (const auto& unit : version.content) {
            resourceIds.push_back(unit.resourceId);
            integratePackageIds.push_back(unit.integratePackageId);
        }
    }
}

// The search is linear and runs once for each fetched unit version.
bool IsNamed(const std::vector<std::wstring>& ids, const std::wstring& id) {
    for (const auto& named : ids) {
        if (named == id) {
            return true;
        }
    }
    return false;
}

std::vector<ArchiveDatasetVersion> ToDatasetRecords(
    const std::vector<http::ZELHTTPDatasetBaseInfo>& versions) {
    std::vector<ArchiveDatasetVersion> records;
    records.reserve(versions.size());
    for (const auto& version : versions) {
        auto& record = records.emplace_back();
        // `versionId` is the key by which ToArchiveUnit matches a record to a unit, while
        // `version` is the separate version number beside it.
        record.datasetId = version.dataSetId;
        record.version = version.version;
        record.versionId = version.id;
        record.suiteCount = version.suiteCount;
    }
    return records;
}

// Joins one unit version with the dataset records and standard codes that were fetched for all
// units together.
std::shared_ptr<ArchiveUnit> ToArchiveUnit(
    const http::ZELHTTPPayloadArchiveUnitVersion& unitVersion,
    const std::vector<ArchiveDatasetVersion>& records,
    const http::ZELHTTPPayloadArchiveUnitStandardCodeAck& codes) {
    auto unit = std::make_shared<ArchiveUnit>();
    unit->SetPackageId(unitVersion.packageId);
    unit->SetIntegratePackageName(unitVersion.integratePackageName);
    // The unit's own list sets the order: ids 7 and 9 add record 7 first even when the records
    // arrive as 9, 7. An id without a record is skipped and does not fail the build.
    for (const int versionId : unitVersion.datasetVersions) {
        for (const auto& record : records) {
            if (record.versionId == versionId) {
                unit->AddDatasetVersion(record);
            }
        }
    }
    const auto unitCodes = codes.data.find(unitVersion.id);
    // A unit absent from the codes answer is still built, just without SetStandardCodes being
    // called.
    if (unitCodes != codes.data.end()) {
        unit->SetStandardCodes(unitCodes->second);
    }
    return unit;
}

// Builds the units of the package's latest version into it; false when the package has no
// version or a unit of it no fetched unit version.
bool AddUnitsOfLatestVersion(ArchivePackage& package, const LatestVersions& latestVersions,
                             const UnitVersions& unitVersions,
                             const std::vector<ArchiveDatasetVersion>& records,
                             const http::ZELHTTPPayloadArchiveUnitStandardCodeAck& codes) {
    const auto latest = latestVersions.find(package.GetPackageId());
    if (latest == latestVersions.end()) {
        return false;
    }
    for (const auto& content : latest->second.content) {
        // Contents name a unit by text while `unitVersions` is keyed by number, hence the
        // conversion before the lookup.
        const auto unitVersion = unitVersions.find(utils::toInt(content.resourceId));
        if (unitVersion == unitVersions.end()) {
            // Units added in earlier rounds stay in the package, so after false it may be only
            // partly filled.
            return false;
        }
        // A unit whose version names no package is left out.
        package.AddArchiveUnit(ToArchiveUnit(unitVersion->second, records, codes));
    }
    // A latest version with empty content also ends here, giving a package without units and still
    // a success.
    return true;
}

// The packages of the project with their units, appended to `packages` only when all of them
// were built.
bool ListArchivePackages(Project& project, std::vector<std::shared_ptr<IArchivePackage>>& packages,
                         ErrorCode& err) {
    http::ZELHTTPPayloadArchivePackageAck answer;
    if (!ZelWebService::GetArchivePackageListByProjectId(err, project.GetId(), answer)) {
        return false;
    }
    // A project without packages has nothing more to fetch.
    if (answer.data.empty()) {
        return true;
    }
    // The units are built into this local list, so a failure halfway never shows the caller partly
    // filled packages.
    std::vector<std::shared_ptr<ArchivePackage>> built;
    std::vector<std::wstring> packageIds;
    if (!ToArchivePackages(answer, built, packageIds)) {
        return false;
    }
    LatestVersions latestVersions;
    UnitVersions unitVersions;
    // The second step runs whatever the first returned; err then holds what the later requests
    // left.
    const bool fetched =
        project.GetArchiveUnitInPackage(packageIds, latestVersions, unitVersions, err);
    const bool added = project.AddArchiveUnitToPackage(built, latestVersions, unitVersions, err);
    if (!fetched || !added) {
        return false;
    }
    // The concrete packages are converted to interface pointers here. Both lists share the same
    // objects until `built` goes out of scope.
    packages.insert(packages.end(), built.begin(), built.end());
    return true;
}

}  // namespace

bool Project::GetArchivePackageList(std::vector<std::shared_ptr<IArchivePackage>>& packages,
                                    ErrorCode& err) {
    return ApiImplementationGuard(ZEL_API_SITE("zel::Project::GetArchivePackageList"), err, false,
                                  [&] {
                                      // Clearing first means that a failed call leaves an empty
                                      // list instead of the caller's earlier content.
                                      packages.clear();
                                      return ListArchivePackages(*this, packages, err);
                                  });
}

bool Project::GetArchivePackageList(std::vector<std::shared_ptr<IArchivePackage>>& packages) {
    ErrorCode err;
    return GetArchivePackageList(packages, err);
}

bool Project::GetArchiveUnitInPackage(const std::vector<std::wstring>& packageIds,
                                      LatestVersions& latestVersions, UnitVersions& unitVersions,
                                      ErrorCode& err) {
    // Two requests run in sequence: the package versions first, because their contents supply the
    // ids that the unit request needs. Results are written into the caller's maps without clearing
    // them.
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::Project::GetArchiveUnitInPackage"), err, false, [&] {
            http::ZELHTTPPayloadArchivePackageVersionAck packageVersions;
            if (!ZelWebService::GetArchiveUnitListByArchivePackageId(err, packageIds,
                                                                     packageVersions)) {
                return false;
            }
            std::vector<std::wstring> resourceIds;
            std::vector<std::wstring> integratePackageIds;
            // `latestVersions` is filled before the unit request, so it can hold entries even when
            // this method then returns false.
            KeepLatestVersions(packageVersions, latestVersions, resourceIds, integratePackageIds);
            http::ZELHTTPPayloadArchiveUnitVersionAck units;
            if (!ZelWebService::GetArchiveUnitVersionById(err, integratePackageIds, units)) {
                return false;
            }
            // Unit versions no kept content names are dropped.
            for (const auto& unit : units.data) {
                // The ids are compared as text here because contents carry `resourceId` as a
                // string, whereas the map key stays the number.
                if (IsNamed(resourceIds, utils::toWstring(unit.id))) {
                    unitVersions[unit.id] = unit;
                }
            }
            return true;
        });
}

bool Project::AddArchiveUnitToPackage(std::vector<std::shared_ptr<ArchivePackage>>& packages,
                                      const LatestVersions& latestVersions,
                                      const UnitVersions& unitVersions, ErrorCode& err) {
    // Codes and dataset versions are requested once for all units, and only then are the packages
    // filled. Both requests thus finish before any package changes.
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::Project::AddArchiveUnitToPackage"), err, false, [&] {
            std::vector<int> datasetVersionIds;
            std::vector<int> unitVersionIds;
            // The map yields unit ids in ascending order without repeats. Dataset version ids are
            // simply appended, so one shared by two units is listed twice in the request.
            for (const auto& [id, unitVersion] : unitVersions) {
                datasetVersionIds.insert(datasetVersionIds.end(),
                                         unitVersion.datasetVersions.begin(),
                                         unitVersion.datasetVersions.end());
                unitVersionIds.push_back(id);
            }
            http::ZELHTTPPayloadArchiveUnitStandardCodeAck codes;
            if (!ZelWebService::GetArchiveUnitStandardCode(err, unitVersionIds, codes)) {
                return false;
            }
            std::vector<http::ZELHTTPDatasetBaseInfo> datasetVersions;
            if (!http::SendNormalRequestWithRetry(&ZelWebService::GetDatasetVersionAccordingMVD,
                                                  false, err, kArchiveMvd, datasetVersionIds,
                                                  datasetVersions)) {
                return false;
            }
            const auto records = ToDatasetRecords(datasetVersions);
            for (const auto& package : packages) {
                // The first package that cannot be completed ends the loop, while those before it
                // keep their units. ListArchivePackages relies on the false result to drop the
                // whole list.
                if (!AddUnitsOfLatestVersion(*package, latestVersions, unitVersions, records,
                                             codes)) {
                    return false;
                }
            }
            return true;
        });
}

}  // namespace zel
