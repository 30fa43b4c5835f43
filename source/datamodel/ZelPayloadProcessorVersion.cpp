/*
 * Reads dataset versions, dataset base infos and related datasets from JSON into records. Constant
 * tables pair each key with the reader of one field, and RecordByMembers applies a table to one
 * JSON object. The version reader first picks the object to read, so it takes a body with or
 * without an envelope. The two list readers do not clear the caller's vector, so a reused vector
 * keeps its old records in front of the new ones.
 */
#include <memory>
#include <string>

#include "datamodel/ZelPayloadProcessorFolder.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

namespace {

// The version object: the envelope's "data" when it is an object, else the body itself.
const web::json::value& VersionSource(const web::json::value& body) {
    // The result refers into the body and is no copy, so the body must outlive it. A "data" that
    // is null or a string does not count as an envelope: {"id": 5, "data": null} is read from its
    // top level.
    const auto* data = FindField(body, ZSTR("data"));
    return data != nullptr && data->is_object() ? *data : body;
}

using http::ZELHTTPDatasetBaseInfo;
using http::ZELHTTPPayloadVersionMVD;
using http::ZELHTTPRelatedDatasetInfo;

const Member<ZELHTTPDatasetBaseInfo> kBaseInfoMembers[] = {
    {ZSTR("dataSetId"), AsText<&ZELHTTPDatasetBaseInfo::dataSetId>},
    {ZSTR("status"), AsText<&ZELHTTPDatasetBaseInfo::status>},
    {ZSTR("id"), AsInt32<&ZELHTTPDatasetBaseInfo::id, 0>},
    {ZSTR("version"), AsInt32<&ZELHTTPDatasetBaseInfo::version, 0>},
    {ZSTR("suiteCount"), AsInt32<&ZELHTTPDatasetBaseInfo::suiteCount, 0>},
    {ZSTR("displayVersion"), AsText<&ZELHTTPDatasetBaseInfo::displayVersion>},
};

// The field mainDataset has no row because it does not come from the element; ReadRelatedDataset
// sets it from the place where the element was found.
const Member<ZELHTTPRelatedDatasetInfo> kRelatedMembers[] = {
    {ZSTR("datasetId"), AsText<&ZELHTTPRelatedDatasetInfo::datasetId>},
    {ZSTR("datasetName"), AsText<&ZELHTTPRelatedDatasetInfo::datasetName>},
    {ZSTR("datasetVersion"), AsInt32<&ZELHTTPRelatedDatasetInfo::datasetVersion>},
    {ZSTR("displayVersion"), AsText<&ZELHTTPRelatedDatasetInfo::displayVersion>},
};

// A string gives the shared text; any other value leaves it empty.
void ReadRefInfo(const web::json::value* member, ZELHTTPPayloadVersionMVD& version) {
    // Test the pointer before using it: other values create no text object, whereas an empty JSON
    // string still gives a non-null pointer to an empty text.
    if (member != nullptr && member->is_string()) {
        version.refInfo = std::make_shared<std::string>(fromStringTUtf8(member->as_string()));
    }
}

// Check the reader when copying a row between tables: dataSetId is read with AsUtf8 here but with
// AsText in kBaseInfoMembers.
const Member<ZELHTTPPayloadVersionMVD> kVersionMembers[] = {
    {ZSTR("id"), AsInt32<&ZELHTTPPayloadVersionMVD::id, 0>},
    {ZSTR("version"), AsInt32<&ZELHTTPPayloadVersionMVD::version, 0>},
    {ZSTR("dataSetId"), AsUtf8<&ZELHTTPPayloadVersionMVD::dataSetId>},
    {ZSTR("dataSetSourceFile"), AsText<&ZELHTTPPayloadVersionMVD::dataSetSourceFile>},
    {ZSTR("displayVersion"), AsText<&ZELHTTPPayloadVersionMVD::displayVersion>},
    {ZSTR("creationTime"), AsText<&ZELHTTPPayloadVersionMVD::creationTime>},
    {ZSTR("status"), AsText<&ZELHTTPPayloadVersionMVD::status>},
    {ZSTR("verify"), AsUtf8<&ZELHTTPPayloadVersionMVD::verify>},
    {ZSTR("verifyStatus"), AsUtf8<&ZELHTTPPayloadVersionMVD::verifyStatus>},
    {ZSTR("metaInfo"), AsUtf8<&ZELHTTPPayloadVersionMVD::metaInfo>},
    {ZSTR("viewingInfo"), AsUtf8<&ZELHTTPPayloadVersionMVD::viewingInfo>},
    {ZSTR("rawData"), AsUtf8<&ZELHTTPPayloadVersionMVD::rawData>},
    {ZSTR("rawDataFile"), AsUtf8<&ZELHTTPPayloadVersionMVD::rawDataFile>},
    {ZSTR("refInfoFile"), AsUtf8<&ZELHTTPPayloadVersionMVD::refInfoFile>},
    {ZSTR("refInfo"), ReadRefInfo},
    {ZSTR("suiteCount"), AsInt32<&ZELHTTPPayloadVersionMVD::suiteCount>},
};

ZELHTTPDatasetBaseInfo ReadDatasetBaseInfo(const web::json::value& element) {
    return RecordByMembers<ZELHTTPDatasetBaseInfo>(element, kBaseInfoMembers);
}

ZELHTTPRelatedDatasetInfo ReadRelatedDataset(const web::json::value& element, bool mainDataset) {
    auto info = RecordByMembers<ZELHTTPRelatedDatasetInfo>(element, kRelatedMembers);
    info.mainDataset = mainDataset;
    return info;
}

}  // namespace

// Once "data" is an object, the envelope's own members are ignored: for {"id": 1, "data":
// {"version": 3}} the version is 3 and the id is not 1.
http::ZELHTTPPayloadVersionMVD CreatePayloadVersionMVDByJson(const web::json::value& body) {
    return RecordByMembers<ZELHTTPPayloadVersionMVD>(VersionSource(body), kVersionMembers);
}

bool CreateDatasetBaseInfosByJson(const web::json::value& data,
                                  std::vector<http::ZELHTTPDatasetBaseInfo>& result) {
    // Checked before anything is appended, so false means the result is unchanged. An empty array
    // gives true and adds nothing.
    if (!data.is_array()) {
        return false;
    }
    AppendArray(data, result, ReadDatasetBaseInfo);
    return true;
}

bool CreateRelatedDatasetsByJson(const web::json::value& data,
                                 std::vector<http::ZELHTTPRelatedDatasetInfo>& result) {
    if (const auto* linked = FindField(data, ZSTR("linkedDatasets"));
        linked != nullptr && linked->is_array()) {
        AppendArray(*linked, result, [](const web::json::value& element) {
            return ReadRelatedDataset(element, false);
        });
    }
    // The main dataset goes in after the linked ones: with two linked datasets and an empty vector
    // it lands at index 2. Either part is skipped when missing or of the wrong type, and the
    // answer is still true.
    if (const auto* main = FindField(data, ZSTR("mainDataset"));
        main != nullptr && main->is_object()) {
        result.push_back(ReadRelatedDataset(*main, true));
    }
    return true;
}

}  // namespace ZelPayloadProcessor
}  // namespace zel
