/*
 * Reads the archive answers into their envelopes. SuccessData first checks the code and finds
 * "data"; the record readers then build every element in local containers, driven by tables that
 * pair a JSON name with the reader of one field. CommitEnvelope comes last and is the only step
 * that writes to the envelope, so a failure or exception before it leaves the caller's old content
 * in place. Three readers share ReadArrayEnvelope, while the standard code reader merges into the
 * map the envelope already holds.
 */
#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include "datamodel/ZelPayloadProcessorArchive.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

namespace {

using StandardCodes = std::map<int, std::vector<std::wstring>>;

using http::ZELHTTPPayloadArchivePackage;
using http::ZELHTTPPayloadArchivePackageVersion;
using http::ZELHTTPPayloadArchiveUint;
using http::ZELHTTPPayloadArchiveUnitVersion;

// The envelope's "data" when the body carries the success code; otherwise null.
const web::json::value* SuccessData(const web::json::value& body) {
    // The code is tested before "data" is looked at, so an error answer that still carries data is
    // refused. The pointer aims into the body, which must outlive its use.
    return HasAckSuccessCode(body) ? FindField(body, ZSTR("data")) : nullptr;
}

// The last step of every reader, once all was read: the message first, since it may throw.
template <typename Ack, typename Data>
void CommitEnvelope(const web::json::value& body, Ack& ack, Data&& data) {
    auto msg = RequiredStringField(body, ZSTR("msg"));
    ack.code = kAckSuccessCode;
    ack.msg = std::move(msg);
    // The callers pass a moved local, and the forward keeps it an rvalue, so the container is
    // moved into the envelope and not copied.
    ack.data = std::forward<Data>(data);
}

// The readers whose "data" is an array of records.
template <typename Ack, typename ReadOne>
bool ReadArrayEnvelope(const web::json::value& body, Ack& ack, ReadOne readOne) {
    const auto* data = SuccessData(body);
    // An empty array passes this test and gives true with no records; a null or an object as
    // "data" gives false.
    if (data == nullptr || !data->is_array()) {
        return false;
    }
    // Starts from an empty container of the envelope's own type, so the records of an earlier
    // answer are replaced and not added to.
    decltype(ack.data) elements;
    AppendArray(*data, elements, readOne);
    CommitEnvelope(body, ack, std::move(elements));
    return true;
}

// The exact text "enable" enables the package, any other text disables it; a status that is not
// a string leaves it as it is.
void ReadPackageStatus(const web::json::value* member, ZELHTTPPayloadArchivePackage& package) {
    if (member != nullptr && member->is_string()) {
        package.enabled = member->as_string() == ZSTR("enable");
    }
}

// One row for each field: the JSON name and the function that stores it. A new field needs a row
// here besides its place in the struct. "status" has its own reader because its text becomes a
// flag.
const Member<ZELHTTPPayloadArchivePackage> kPackageMembers[] = {
    {ZSTR("packageId"), AsText<&ZELHTTPPayloadArchivePackage::packageId>},
    {ZSTR("packageName"), AsText<&ZELHTTPPayloadArchivePackage::packageName>},
    {ZSTR("desc"), AsText<&ZELHTTPPayloadArchivePackage::desc>},
    {ZSTR("version"), AsInt32<&ZELHTTPPayloadArchivePackage::version>},
    {ZSTR("receiver"), AsText<&ZELHTTPPayloadArchivePackage::receiver>},
    {ZSTR("receiverName"), AsText<&ZELHTTPPayloadArchivePackage::receiverName>},
    {ZSTR("projectId"), AsText<&ZELHTTPPayloadArchivePackage::projectId>},
    {ZSTR("createTime"), AsText<&ZELHTTPPayloadArchivePackage::createTime>},
    {ZSTR("sharer"), AsText<&ZELHTTPPayloadArchivePackage::sharer>},
    {ZSTR("sharerName"), AsText<&ZELHTTPPayloadArchivePackage::sharerName>},
    {ZSTR("status"), ReadPackageStatus},
};

// These units do not arrive as an answer of their own; they are the elements of "content" in a
// package version.
const Member<ZELHTTPPayloadArchiveUint> kUnitMembers[] = {
    {ZSTR("resourceId"), AsText<&ZELHTTPPayloadArchiveUint::resourceId>},
    {ZSTR("integratePackageId"), AsText<&ZELHTTPPayloadArchiveUint::integratePackageId>},
    {ZSTR("type"), AsText<&ZELHTTPPayloadArchiveUint::type>},
};

ZELHTTPPayloadArchivePackage CreateArchivePackageByJson(const web::json::value& element) {
    return RecordByMembers<ZELHTTPPayloadArchivePackage>(element, kPackageMembers);
}

ZELHTTPPayloadArchiveUint CreateArchiveUintByJson(const web::json::value& element) {
    return RecordByMembers<ZELHTTPPayloadArchiveUint>(element, kUnitMembers);
}

// The units of an array, appended; none for any other value.
void ReadPackageContent(const web::json::value* member,
                        ZELHTTPPayloadArchivePackageVersion& version) {
    // AppendArray takes a reference, so a missing member has to be stopped here before the
    // dereference.
    if (member != nullptr) {
        AppendArray(*member, version.content, CreateArchiveUintByJson);
    }
}

// The nested "content" stands in the same table as the plain fields, so one pass over the rows
// gives a version together with its units.
const Member<ZELHTTPPayloadArchivePackageVersion> kPackageVersionMembers[] = {
    {ZSTR("id"), AsInt32<&ZELHTTPPayloadArchivePackageVersion::id>},
    {ZSTR("packageId"), AsText<&ZELHTTPPayloadArchivePackageVersion::packageId>},
    {ZSTR("version"), AsInt32<&ZELHTTPPayloadArchivePackageVersion::version>},
    {ZSTR("ownerId"), AsText<&ZELHTTPPayloadArchivePackageVersion::ownerId>},
    {ZSTR("ownerName"), AsText<&ZELHTTPPayloadArchivePackageVersion::ownerName>},
    {ZSTR("content"), ReadPackageContent},
};

ZELHTTPPayloadArchivePackageVersion CreateArchivePackageVersionByJson(
    const web::json::value& element) {
    return RecordByMembers<ZELHTTPPayloadArchivePackageVersion>(element, kPackageVersionMembers);
}

// A dataset version id: a number, a fraction cut toward zero. Anything else would name the
// wrong dataset version, so it fails the reading as a non-number does.
int DatasetVersionIdByJson(const web::json::value& element) {
    // Throws json_exception itself for a string, boolean or null, so the steps below deal with
    // numbers only.
    const auto& number = element.as_number();
    if (number.is_int32()) {
        return number.to_int32();
    }
    // A whole number that gets here did not fit 32 bits, such as 3000000000, and goes straight to
    // the throw; only fractions are worth cutting.
    if (!number.is_integral()) {
        // Cutting comes before the range test: 7.9 gives 7, -2.5 gives -2, and 2147483647.5 is
        // still accepted as 2147483647.
        const double whole = std::trunc(element.as_double());
        // A double holds both limits exactly, so the cast below cannot overflow. A NaN fails the
        // comparisons and ends in the throw.
        if (whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max()) {
            return static_cast<int>(whole);
        }
    }
    // One bad element gives up the whole answer, not just its own record, because the exception
    // leaves before CommitEnvelope is reached.
    throw web::json::json_exception("datasetVersions element is not a 32-bit number");
}

// The ids of an array, appended; none for any other value.
void ReadDatasetVersions(const web::json::value* member,
                         ZELHTTPPayloadArchiveUnitVersion& version) {
    if (member != nullptr) {
        AppendArray(*member, version.datasetVersions, DatasetVersionIdByJson);
    }
}

// The "datasetVersions" row can throw, so reading a unit version may fail where a package with odd
// fields would still be read.
const Member<ZELHTTPPayloadArchiveUnitVersion> kUnitVersionMembers[] = {
    {ZSTR("id"), AsInt32<&ZELHTTPPayloadArchiveUnitVersion::id>},
    {ZSTR("packageId"), AsText<&ZELHTTPPayloadArchiveUnitVersion::packageId>},
    {ZSTR("integratePackageName"), AsText<&ZELHTTPPayloadArchiveUnitVersion::integratePackageName>},
    {ZSTR("version"), AsInt32<&ZELHTTPPayloadArchiveUnitVersion::version>},
    {ZSTR("creationTime"), AsText<&ZELHTTPPayloadArchiveUnitVersion::creationTime>},
    {ZSTR("integrateStatus"), AsText<&ZELHTTPPayloadArchiveUnitVersion::integrateStatus>},
    {ZSTR("datasetVersions"), ReadDatasetVersions},
};

ZELHTTPPayloadArchiveUnitVersion CreateArchiveUnitVersionByJson(const web::json::value& element) {
    return RecordByMembers<ZELHTTPPayloadArchiveUnitVersion>(element, kUnitVersionMembers);
}

// The string "sv" of each element of the array "scs".
std::vector<std::wstring> StandardCodesByJson(const web::json::value& versionEntry) {
    std::vector<std::wstring> codes;
    const auto* scs = FindField(versionEntry, ZSTR("scs"));
    // A version without a usable "scs" gives an empty list, and its caller still stores that list
    // under the version id.
    if (scs == nullptr || !scs->is_array()) {
        return codes;
    }
    for (const auto& element : scs->as_array()) {
        // An element that is no object has no "sv" and is skipped: [{"sv":"a"},{"sv":3},5] gives
        // just "a".
        if (const auto* sv = FindField(element, ZSTR("sv")); sv && sv->is_string()) {
            codes.push_back(fromStringT(sv->as_string()));
        }
    }
    return codes;
}

StandardCodes StandardCodesOfVersions(const web::json::value& vos) {
    StandardCodes entries;
    // as_array throws for anything but an array; the caller has tested this already.
    for (const auto& element : vos.as_array()) {
        if (const auto* versionId = FindInt32Field(element, ZSTR("versionId"))) {
            // Two entries with the same id are not joined: the codes of the second take the place
            // of the first.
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
    // FindField needs an object to look in, so the null of a failed answer is passed on and caught
    // by the next test.
    const auto* vos = data != nullptr ? FindField(*data, ZSTR("vos")) : nullptr;
    if (vos == nullptr || !vos->is_array()) {
        return false;
    }
    auto entries = StandardCodesOfVersions(*vos);
    // Works on a copy, so that a missing "msg" found later cannot leave the envelope half merged.
    // With 1:[a] and 2:[b] held, and 2:[c] and 3:[d] read, the result is 1:[a], 2:[c], 3:[d].
    auto merged = ack.data;
    for (auto& [versionId, codes] : entries) {
        // The entries are not used again, so their lists can be moved out.
        merged.insert_or_assign(versionId, std::move(codes));
    }
    CommitEnvelope(body, ack, std::move(merged));
    return true;
}

}  // namespace ZelPayloadProcessor
}  // namespace zel
