#include <iterator>

#include "Bedrock/Utils.h"
#include "ErrorValue.h"
#include "ZelLogging/ILogManager.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/NetworkVersions.h"
#include "webservice/RequestCore.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {

using namespace core;

namespace {

using web::http::methods;

// Texts of the meta keys, indexed by their values.
const wchar_t* const kDatasetMetaKeyTexts[] = {
    L"SpaceConfigVersion",           L"AxisGridVersions",
    L"BuildingItemVersions",         L"BuildingItemElevationSetVersions",
    L"BuildingItemAxisGridVersions", L"BuildingItemCoordinateVersions"};

// The meta operations belong to the request core's component, whatever file holds them.
ApiSite MetaSite(int line, const char* function) {
    return ApiSite{"NetworkProject", line, function};
}

// A version answer read into `result` on status 200; false otherwise, without a log.
bool ReadVersionOn200(const web::http::http_response& response,
                      http::ZELHTTPPayloadVersionMVD& result) {
    if (response.status_code() != web::http::status_codes::OK) {
        return false;
    }
    result = ZelPayloadProcessor::CreatePayloadVersionMVDByJson(ReadJson(response));
    return true;
}

bool RefuseEmptyDatasetId(ErrorCode& err, const std::string& datasetId) {
    if (!datasetId.empty()) {
        return false;
    }
    AssignGenericError(err, ErrorValue::FAILED, L"GenericError", L"data.dataSetId is empty.");
    return true;
}

web::json::value VersionIdsBody(const std::vector<int>& versionIds) {
    auto body = web::json::value::array(versionIds.size());
    for (size_t index = 0; index < versionIds.size(); ++index) {
        body[index] = web::json::value::number(versionIds[index]);
    }
    return body;
}

}  // namespace

std::wstring DatasetMetaKeyToString(DatasetMetaKey key) {
    const int index = static_cast<int>(key);
    if (index < 0 || index >= static_cast<int>(std::size(kDatasetMetaKeyTexts))) {
        return std::wstring();
    }
    return kDatasetMetaKeyTexts[index];
}

bool CreateVersionWithMetaInfo(ErrorCode& err, const std::string& datasetId, int versionNum,
                               bool publish, const std::wstring& description,
                               const std::wstring& metaInfo) {
    const auto path = RequestPath(Endpoint::CreateVersionWithMeta)
                          .Fill(L"{datasetId}", datasetId)
                          .Fill(L"{versionNum}", utils::toWstring(versionNum));
    const auto body = JsonObject({{L"metaInfo", JsonString(metaInfo)},
                                  {L"status", JsonString(publish ? L"Published" : L"WIP")},
                                  {L"description", JsonString(publish ? description : L"")}});
    const auto response =
        ServiceRequest(ServiceKey::Project, methods::POST, path).Body(body).Send(err);
    return response.status_code() == web::http::status_codes::OK &&
           HasSuccessMark(ReadJson(response));
}

bool CreateVersion(ErrorCode& err, const http::ZELHTTPPayloadVersionMVD& request,
                   http::ZELHTTPPayloadVersionMVD& result) {
    if (RefuseEmptyDatasetId(err, request.dataSetId)) {
        return false;
    }
    const auto path = RequestPath(Endpoint::DatasetVersion)
                          .Fill(L"{dsId}", request.dataSetId)
                          .Query(L"sourceFile", request.dataSetSourceFile)
                          .Text();
    return ReadVersionOn200(ServiceRequest(ServiceKey::Project, methods::PUT, path)
                                .Body(web::json::value::object())
                                .Send(err),
                            result);
}

bool CreateVersionByWisp(ErrorCode& err, const std::string& datasetId,
                         const std::string& sourceFile, int version, int length,
                         http::ZELHTTPPayloadVersionMVD& result) {
    if (RefuseEmptyDatasetId(err, datasetId)) {
        return false;
    }
    const auto path = RequestPath(Endpoint::DatasetDocumentVersion)
                          .Fill(L"{dsId}", datasetId)
                          .Query(L"sourceFile", sourceFile)
                          .Text();
    const auto body = JsonObject({{L"length", web::json::value::number(length)},
                                  {L"version", web::json::value::number(version)}});
    return ReadVersionOn200(
        ServiceRequest(ServiceKey::Project, methods::PUT, path).Body(body).Send(err), result);
}

std::wstring GetDatasetMeta(ErrorCode& err, DatasetMetaKey key, const std::wstring& versionId) {
    return ApiImplementationGuard(
        MetaSite(__LINE__, "zel::ZelWebService::GetDatasetMeta"), err, std::wstring(), [&] {
            const auto path = RequestPath(Endpoint::VersionMeta)
                                  .Fill(L"{versionId}", versionId)
                                  .Query(L"key", DatasetMetaKeyToString(key))
                                  .Text();
            const auto response =
                ServiceRequest(ServiceKey::Project, methods::GET, path).CachedTimeout().Send(err);
            if (!CheckStatus(response, L"[ZELSDK]IVersion::GetDatasetMeta")) {
                return std::wstring();
            }
            return utils::Utf8ToUnicode(response.extract_utf8string(true).get());
        });
}

bool UpsertDatasetMeta(ErrorCode& err, DatasetMetaKey key, const std::wstring& value,
                       const std::wstring& versionId) {
    return ApiImplementationGuard(
        MetaSite(__LINE__, "zel::ZelWebService::UpsertDatasetMeta"), err, false, [&] {
            const auto path = RequestPath(Endpoint::VersionMeta).Fill(L"{versionId}", versionId);
            const auto response =
                ServiceRequest(ServiceKey::Project, methods::POST, path)
                    .Body(JsonObject({{DatasetMetaKeyToString(key), JsonString(value)}}))
                    .CachedTimeout()
                    .Send(err);
            return CheckStatus(response, L"IVersion::UpsertDatasetMeta");
        });
}

bool GetDatasetVersionAccordingMVD(ErrorCode& err, const std::string& mvd,
                                   const std::vector<int>& versionIds,
                                   std::vector<http::ZELHTTPDatasetBaseInfo>& result) {
    if (mvd.empty()) {
        ILogManager::Get()->Error(
            L"ZelWebService::GetDatasetVersionAccordingMVD()未正常执行：MVDCondition为空");
        AssignGenericError(err, ErrorValue::FAILED, L"GenericError", L"mvd is invalid");
        return false;
    }
    const auto path = RequestPath(Endpoint::VersionsByIds).Query(L"mvd", mvd).Text();
    const auto response = ServiceRequest(ServiceKey::Project, methods::POST, path)
                              .Body(VersionIdsBody(versionIds))
                              .Send(err);
    web::json::value data;
    if (!ExtractSuccData(response, data)) {
        LogFailureCode(L"ZelWebService::GetDatasetVersionAccordingMVD", response.status_code());
        return false;
    }
    // Read apart and appended whole, so that a repeated attempt never appends twice.
    std::vector<http::ZELHTTPDatasetBaseInfo> entries;
    ZelPayloadProcessor::CreateDatasetBaseInfosByJson(data, entries);
    result.insert(result.end(), std::make_move_iterator(entries.begin()),
                  std::make_move_iterator(entries.end()));
    return true;
}

bool GetDatasetVersionByMvd(ErrorCode& err, http::ZELHTTPPayloadVersionMVD& result,
                            const std::string& datasetId, int version, const std::string& mvd) {
    if (datasetId.empty()) {
        ILogManager::Get()->Error(L"[ZELSDK][ZelWebService::GetDatasetVersionByMvd] invalid input");
        AssignHttpError(err, ErrorValue::HTTP_ERROR, L"Invalid argument", L"datasetId is empty",
                        400, 0);
        return false;
    }
    const bool latest = version < 0;
    const auto path = RequestPath(Endpoint::DatasetVersionByMvd)
                          .Fill(L"{dsId}", datasetId)
                          .Fill(L"{dsVersion}", latest ? L"latest" : utils::toWstring(version))
                          .Query(L"onlySuccess", latest ? L"true" : L"false")
                          .Query(L"mvd", mvd.empty() ? std::string("base") : mvd)
                          .Text();
    const auto response =
        ServiceRequest(ServiceKey::Project, methods::GET, path).CachedTimeout().Send(err);
    if (!CheckStatus(response, L"[ZELSDK]ZelWebService::GetDatasetVersionByMvd")) {
        return false;
    }
    result = ZelPayloadProcessor::CreatePayloadVersionMVDByJson(ReadJson(response));
    return true;
}

}  // namespace ZelWebService
}  // namespace zel
