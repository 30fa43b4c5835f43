#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include "datamodel/ZelPayloadProcessor.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

namespace {

using StandardCodes = std::map<int, std::vector<std::wstring>>;

// Sets `field` from an integral member that fits 32 bits; leaves it otherwise.
void ReadInt32(const web::json::value& object, const utility::string_t& name, int& field) {
    if (const auto* member = FindInt32Field(object, name)) {
        field = member->as_number().to_int32();
    }
}

// The envelope's "data" when the body carries the success code; otherwise null.
const web::json::value* SuccessData(const web::json::value& body) {
    return HasAckSuccessCode(body) ? FindField(body, ZSTR("data")) : nullptr;
}

// Step 6 of every reader, once all was read: the message first, since it may throw.
template <typename Ack, typename Data>
void CommitEnvelope(const web::json::value& body, Ack& ack, Data&& data) {
    auto msg = RequiredStringField(body, ZSTR("msg"));
    ack.code = kAckSuccessCode;
    ack.msg = std::move(msg);
    ack.data = std::forward<Data>(data);
}

// The readers whose "data" is an array of records.
template <typename Ack, typename ReadOne>
bool ReadArrayEnvelope(const web::json::value& body, Ack& ack, ReadOne readOne) {
    const auto* data = SuccessData(body);
    if (data == nullptr || !data->is_array()) {
        return false;
    }
    decltype(ack.data) elements;
    AppendArray(*data, elements, readOne);
    CommitEnvelope(body, ack, std::move(elements));
    return true;
}

http::ZELHTTPPayloadArchivePackage CreateArchivePackageByJson(const web::json::value& element) {
    http::ZELHTTPPayloadArchivePackage package;
    package.packageId = GetStringField(element, ZSTR("packageId"));
    package.packageName = GetStringField(element, ZSTR("packageName"));
    package.desc = GetStringField(element, ZSTR("desc"));
    ReadInt32(element, ZSTR("version"), package.version);
    package.receiver = GetStringField(element, ZSTR("receiver"));
    package.receiverName = GetStringField(element, ZSTR("receiverName"));
    package.projectId = GetStringField(element, ZSTR("projectId"));
    package.createTime = GetStringField(element, ZSTR("createTime"));
    package.sharer = GetStringField(element, ZSTR("sharer"));
    package.sharerName = GetStringField(element, ZSTR("sharerName"));
    if (const auto* status = FindField(element, ZSTR("status")); status && status->is_string()) {
        package.enabled = status->as_string() == ZSTR("enable");
    }
    return package;
}

http::ZELHTTPPayloadArchiveUint CreateArchiveUintByJson(const web::json::value& element) {
    http::ZELHTTPPayloadArchiveUint unit;
    unit.resourceId = GetStringField(element, ZSTR("resourceId"));
    unit.integratePackageId = GetStringField(element, ZSTR("integratePackageId"));
    unit.type = GetStringField(element, ZSTR("type"));
    return unit;
}

http::ZELHTTPPayloadArchivePackageVersion CreateArchivePackageVersionByJson(
    const web::json::value& element) {
    http::ZELHTTPPayloadArchivePackageVersion version;
    ReadInt32(element, ZSTR("id"), version.id);
    version.packageId = GetStringField(element, ZSTR("packageId"));
    ReadInt32(element, ZSTR("version"), version.version);
    version.ownerId = GetStringField(element, ZSTR("ownerId"));
    version.ownerName = GetStringField(element, ZSTR("ownerName"));
    if (const auto* content = FindField(element, ZSTR("content"))) {
        AppendArray(*content, version.content, CreateArchiveUintByJson);
    }
    return version;
}

// A dataset version id: a number, a fraction cut toward zero. Anything else would name the
// wrong dataset version, so it fails the reading as a non-number does.
int DatasetVersionIdByJson(const web::json::value& element) {
    const auto& number = element.as_number();
    if (number.is_int32()) {
        return number.to_int32();
    }
    if (!number.is_integral()) {
        const double whole = std::trunc(element.as_double());
        if (whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max()) {
            return static_cast<int>(whole);
        }
    }
    throw web::json::json_exception("datasetVersions element is not a 32-bit number");
}

http::ZELHTTPPayloadArchiveUnitVersion CreateArchiveUnitVersionByJson(
    const web::json::value& element) {
    http::ZELHTTPPayloadArchiveUnitVersion version;
    ReadInt32(element, ZSTR("id"), version.id);
    version.packageId = GetStringField(element, ZSTR("packageId"));
    version.integratePackageName = GetStringField(element, ZSTR("integratePackageName"));
    ReadInt32(element, ZSTR("version"), version.version);
    version.creationTime = GetStringField(element, ZSTR("creationTime"));
    version.integrateStatus = GetStringField(element, ZSTR("integrateStatus"));
    if (const auto* ids = FindField(element, ZSTR("datasetVersions"))) {
        AppendArray(*ids, version.datasetVersions, DatasetVersionIdByJson);
    }
    return version;
}

// The string "sv" of each element of the array "scs".
std::vector<std::wstring> StandardCodesByJson(const web::json::value& versionEntry) {
    std::vector<std::wstring> codes;
    const auto* scs = FindField(versionEntry, ZSTR("scs"));
    if (scs == nullptr || !scs->is_array()) {
        return codes;
    }
    for (const auto& element : scs->as_array()) {
        if (const auto* sv = FindField(element, ZSTR("sv")); sv && sv->is_string()) {
            codes.push_back(fromStringT(sv->as_string()));
        }
    }
    return codes;
}

StandardCodes StandardCodesOfVersions(const web::json::value& vos) {
    StandardCodes entries;
    for (const auto& element : vos.as_array()) {
        if (const auto* versionId = FindInt32Field(element, ZSTR("versionId"))) {
            entries.insert_or_assign(versionId->as_number().to_int32(),
                                     StandardCodesByJson(element));
        }
    }
    return entries;
}

}  // namespace

bool CreateArchivePackageAckByJson(const web::json::value& body,
                                   http::ZELHTTPPayloadArchivePackageAck& ack) {
    return ReadArrayEnvelope(body, ack, CreateArchivePackageByJson);
}

bool CreateArchivePackageVersionAckByJson(const web::json::value& body,
                                          http::ZELHTTPPayloadArchivePackageVersionAck& ack) {
    return ReadArrayEnvelope(body, ack, CreateArchivePackageVersionByJson);
}

bool CreateArchiveUnitVersionAckByJson(const web::json::value& body,
                                       http::ZELHTTPPayloadArchiveUnitVersionAck& ack) {
    return ReadArrayEnvelope(body, ack, CreateArchiveUnitVersionByJson);
}

bool CreateArchiveUnitStandardCodeAckByJson(const web::json::value& body,
                                            http::ZELHTTPPayloadArchiveUnitStandardCodeAck& ack) {
    const auto* data = SuccessData(body);
    const auto* vos = data != nullptr ? FindField(*data, ZSTR("vos")) : nullptr;
    if (vos == nullptr || !vos->is_array()) {
        return false;
    }
    auto entries = StandardCodesOfVersions(*vos);
    auto merged = ack.data;
    for (auto& [versionId, codes] : entries) {
        merged.insert_or_assign(versionId, std::move(codes));
    }
    CommitEnvelope(body, ack, std::move(merged));
    return true;
}

}  // namespace ZelPayloadProcessor
}  // namespace zel
