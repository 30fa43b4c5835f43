/*
 * Plain value types for what the service answers about archive packages: the packages of a
 * project, the versions of a package, the versions of an archive unit and the standard codes of
 * those unit versions. Each kind of answer has its own envelope, which puts a code and a message
 * beside the payload; three payloads are lists and the fourth is a map. A package version carries
 * only short references to its units, while the dataset versions of a unit stand in the separate
 * unit version type. Every integer field starts at -1, which marks it as not yet filled.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ZelSDKExport.h"

namespace zel {
namespace http {

// One archive package assigned to a project. The member order is part of the format: projectId
// and createTime stand before sharer and sharerName.
struct ZELSDK_API ZELHTTPPayloadArchivePackage {
    std::wstring packageId;
    std::wstring packageName;
    std::wstring desc;
    int version = -1;
    std::wstring receiver;
    std::wstring receiverName;
    // The struct is exported with its members open to the host, so moving or inserting one shifts
    // the offsets that already built hosts rely on.
    std::wstring projectId;
    std::wstring createTime;
    std::wstring sharer;
    std::wstring sharerName;
    // The status text itself is not kept: "Enable", "enabled" and "disable" all end up as the same
    // false.
    bool enabled = false;  // "status" is exactly "enable"

    ZELHTTPPayloadArchivePackage();
    ZELHTTPPayloadArchivePackage(const ZELHTTPPayloadArchivePackage& other);
    // The declared destructor suppresses the implicit moves, so they are declared by hand. Being
    // noexcept, this one lets std::vector move the elements instead of copying them when a list of
    // packages grows.
    ZELHTTPPayloadArchivePackage(ZELHTTPPayloadArchivePackage&& other) noexcept;
    ZELHTTPPayloadArchivePackage& operator=(const ZELHTTPPayloadArchivePackage& other);
    ZELHTTPPayloadArchivePackage& operator=(ZELHTTPPayloadArchivePackage&& other) noexcept;
    ~ZELHTTPPayloadArchivePackage();
};

// One archive unit (integrate package) named in the content of a package version.
struct ZELSDK_API ZELHTTPPayloadArchiveUint {
    std::wstring resourceId;
    std::wstring integratePackageId;
    std::wstring type;

    ZELHTTPPayloadArchiveUint();
    ZELHTTPPayloadArchiveUint(const ZELHTTPPayloadArchiveUint& other);
    ZELHTTPPayloadArchiveUint(ZELHTTPPayloadArchiveUint&& other) noexcept;
    ZELHTTPPayloadArchiveUint& operator=(const ZELHTTPPayloadArchiveUint& other);
    ZELHTTPPayloadArchiveUint& operator=(ZELHTTPPayloadArchiveUint&& other) noexcept;
    ~ZELHTTPPayloadArchiveUint();
};

// One version of an archive package with the archive units it carries.
struct ZELSDK_API ZELHTTPPayloadArchivePackageVersion {
    int id = -1;
    int version = -1;
    std::wstring ownerId;
    std::wstring ownerName;
    std::wstring packageId;
    // The units are held by value, so copying this list copies each unit's strings too.
    std::vector<ZELHTTPPayloadArchiveUint> content;

    ZELHTTPPayloadArchivePackageVersion();
    ZELHTTPPayloadArchivePackageVersion(const ZELHTTPPayloadArchivePackageVersion& other);
    ZELHTTPPayloadArchivePackageVersion(ZELHTTPPayloadArchivePackageVersion&& other) noexcept;
    ZELHTTPPayloadArchivePackageVersion& operator=(
        const ZELHTTPPayloadArchivePackageVersion& other);
    ZELHTTPPayloadArchivePackageVersion& operator=(
        ZELHTTPPayloadArchivePackageVersion&& other) noexcept;
    ~ZELHTTPPayloadArchivePackageVersion();
};

// One version of an archive unit with the ids of the dataset versions it holds.
struct ZELSDK_API ZELHTTPPayloadArchiveUnitVersion {
    // The id of this unit version, a different number from version below; the standard code map is
    // keyed by version id.
    int id = -1;
    int version = -1;
    std::wstring integrateStatus;
    std::wstring packageId;
    std::wstring integratePackageName;
    std::wstring creationTime;
    // These are ids of dataset versions, not version numbers counted within one dataset.
    std::vector<int> datasetVersions;

    ZELHTTPPayloadArchiveUnitVersion();
    ZELHTTPPayloadArchiveUnitVersion(const ZELHTTPPayloadArchiveUnitVersion& other);
    ZELHTTPPayloadArchiveUnitVersion(ZELHTTPPayloadArchiveUnitVersion&& other) noexcept;
    ZELHTTPPayloadArchiveUnitVersion& operator=(const ZELHTTPPayloadArchiveUnitVersion& other);
    ZELHTTPPayloadArchiveUnitVersion& operator=(ZELHTTPPayloadArchiveUnitVersion&& other) noexcept;
    ~ZELHTTPPayloadArchiveUnitVersion();
};

// The answer envelopes {"code", "msg", "data"} of the archive operations.

struct ZELSDK_API ZELHTTPPayloadArchivePackageAck {
    int code = -1;
    std::wstring msg;
    // Empty by default as well, so an empty list alone does not tell an answer without packages
    // from an envelope that was never filled; look at code too.
    std::vector<ZELHTTPPayloadArchivePackage> data;

    ZELHTTPPayloadArchivePackageAck();
    ZELHTTPPayloadArchivePackageAck(const ZELHTTPPayloadArchivePackageAck& other);
    ZELHTTPPayloadArchivePackageAck(ZELHTTPPayloadArchivePackageAck&& other) noexcept;
    ZELHTTPPayloadArchivePackageAck& operator=(const ZELHTTPPayloadArchivePackageAck& other);
    ZELHTTPPayloadArchivePackageAck& operator=(ZELHTTPPayloadArchivePackageAck&& other) noexcept;
    ~ZELHTTPPayloadArchivePackageAck();
};

struct ZELSDK_API ZELHTTPPayloadArchivePackageVersionAck {
    int code = -1;
    std::wstring msg;
    // Two levels deep: each entry brings its own list of units in content.
    std::vector<ZELHTTPPayloadArchivePackageVersion> data;

    ZELHTTPPayloadArchivePackageVersionAck();
    ZELHTTPPayloadArchivePackageVersionAck(const ZELHTTPPayloadArchivePackageVersionAck& other);
    ZELHTTPPayloadArchivePackageVersionAck(ZELHTTPPayloadArchivePackageVersionAck&& other) noexcept;
    ZELHTTPPayloadArchivePackageVersionAck& operator=(
        const ZELHTTPPayloadArchivePackageVersionAck& other);
    ZELHTTPPayloadArchivePackageVersionAck& operator=(
        ZELHTTPPayloadArchivePackageVersionAck&& other) noexcept;
    ~ZELHTTPPayloadArchivePackageVersionAck();
};

struct ZELSDK_API ZELHTTPPayloadArchiveUnitVersionAck {
    int code = -1;
    std::wstring msg;
    // The list is flat, and each entry names its package itself through packageId.
    std::vector<ZELHTTPPayloadArchiveUnitVersion> data;

    ZELHTTPPayloadArchiveUnitVersionAck();
    ZELHTTPPayloadArchiveUnitVersionAck(const ZELHTTPPayloadArchiveUnitVersionAck& other);
    ZELHTTPPayloadArchiveUnitVersionAck(ZELHTTPPayloadArchiveUnitVersionAck&& other) noexcept;
    ZELHTTPPayloadArchiveUnitVersionAck& operator=(
        const ZELHTTPPayloadArchiveUnitVersionAck& other);
    ZELHTTPPayloadArchiveUnitVersionAck& operator=(
        ZELHTTPPayloadArchiveUnitVersionAck&& other) noexcept;
    ~ZELHTTPPayloadArchiveUnitVersionAck();
};

// data: the standard codes of each archive-unit version, by version id in ascending order.
struct ZELSDK_API ZELHTTPPayloadArchiveUnitStandardCodeAck {
    int code = -1;
    std::wstring msg;
    // Iteration follows the key, not the order of insertion: ids added as 12, 5, 30 come out as 5,
    // 12, 30. Look an id up with find, since operator[] would insert an empty code list for an id
    // that is not there.
    std::map<int, std::vector<std::wstring>> data;

    ZELHTTPPayloadArchiveUnitStandardCodeAck();
    ZELHTTPPayloadArchiveUnitStandardCodeAck(const ZELHTTPPayloadArchiveUnitStandardCodeAck& other);
    ZELHTTPPayloadArchiveUnitStandardCodeAck(
        ZELHTTPPayloadArchiveUnitStandardCodeAck&& other) noexcept;
    ZELHTTPPayloadArchiveUnitStandardCodeAck& operator=(
        const ZELHTTPPayloadArchiveUnitStandardCodeAck& other);
    ZELHTTPPayloadArchiveUnitStandardCodeAck& operator=(
        ZELHTTPPayloadArchiveUnitStandardCodeAck&& other) noexcept;
    ~ZELHTTPPayloadArchiveUnitStandardCodeAck();
};

}  // namespace http
}  // namespace zel
