#include "datamodel/ZelPayloadProcessor.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

namespace {

// The version object: the envelope's "data" when it is an object, else the body itself.
const web::json::value& VersionSource(const web::json::value& body) {
    const auto* data = FindField(body, ZSTR("data"));
    return data != nullptr && data->is_object() ? *data : body;
}

http::ZELHTTPDatasetBaseInfo ReadDatasetBaseInfo(const web::json::value& element) {
    http::ZELHTTPDatasetBaseInfo info;
    info.dataSetId = GetStringField(element, ZSTR("dataSetId"));
    info.status = GetStringField(element, ZSTR("status"));
    info.id = GetIntegerFieldOr(element, ZSTR("id"), 0);
    info.version = GetIntegerFieldOr(element, ZSTR("version"), 0);
    info.suiteCount = GetIntegerFieldOr(element, ZSTR("suiteCount"), 0);
    info.displayVersion = GetStringField(element, ZSTR("displayVersion"));
    return info;
}

http::ZELHTTPRelatedDatasetInfo ReadRelatedDataset(const web::json::value& element,
                                                   bool mainDataset) {
    http::ZELHTTPRelatedDatasetInfo info;
    info.datasetId = GetStringField(element, ZSTR("datasetId"));
    info.datasetName = GetStringField(element, ZSTR("datasetName"));
    info.datasetVersion = GetIntegerFieldOr(element, ZSTR("datasetVersion"), info.datasetVersion);
    info.displayVersion = GetStringField(element, ZSTR("displayVersion"));
    info.mainDataset = mainDataset;
    return info;
}

}  // namespace

http::ZELHTTPPayloadVersionMVD CreatePayloadVersionMVDByJson(const web::json::value& body) {
    const auto& source = VersionSource(body);
    http::ZELHTTPPayloadVersionMVD version;
    version.id = GetIntegerFieldOr(source, ZSTR("id"), 0);
    version.version = GetIntegerFieldOr(source, ZSTR("version"), 0);
    version.dataSetId = GetFieldAsUtf8(source, ZSTR("dataSetId"));
    version.dataSetSourceFile = GetStringField(source, ZSTR("dataSetSourceFile"));
    version.displayVersion = GetStringField(source, ZSTR("displayVersion"));
    version.creationTime = GetStringField(source, ZSTR("creationTime"));
    version.status = GetStringField(source, ZSTR("status"));
    version.verify = GetFieldAsUtf8(source, ZSTR("verify"));
    version.verifyStatus = GetFieldAsUtf8(source, ZSTR("verifyStatus"));
    version.metaInfo = GetFieldAsUtf8(source, ZSTR("metaInfo"));
    version.viewingInfo = GetFieldAsUtf8(source, ZSTR("viewingInfo"));
    version.rawData = GetFieldAsUtf8(source, ZSTR("rawData"));
    version.rawDataFile = GetFieldAsUtf8(source, ZSTR("rawDataFile"));
    version.refInfoFile = GetFieldAsUtf8(source, ZSTR("refInfoFile"));
    if (const auto* refInfo = FindField(source, ZSTR("refInfo"));
        refInfo != nullptr && refInfo->is_string()) {
        version.refInfo = std::make_shared<std::string>(ToUtf8(refInfo->as_string()));
    }
    version.suiteCount = GetIntegerFieldOr(source, ZSTR("suiteCount"), -1);
    return version;
}

bool CreateDatasetBaseInfosByJson(const web::json::value& data,
                                  std::vector<http::ZELHTTPDatasetBaseInfo>& result) {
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
    if (const auto* main = FindField(data, ZSTR("mainDataset"));
        main != nullptr && main->is_object()) {
        result.push_back(ReadRelatedDataset(*main, true));
    }
    return true;
}

}  // namespace ZelPayloadProcessor
}  // namespace zel
