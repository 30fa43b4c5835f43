/*
 * Creates dataset versions and reads or writes their meta entries through synchronous HTTP
 * requests. Each operation builds a RequestPath, sends a ServiceRequest on the caller's thread and
 * has ReadAnswer judge the response by the rule it names; the answer is read into the caller's
 * result only once accepted. Passing the RequestPath itself lets Send refuse an empty id on a
 * request that changes data, while passing its Text() loses that note, so some operations check
 * the id first. The two meta operations do their work inside ApiImplementationGuard.
 */
#include <iterator>

#include "Bedrock/Utils.h"
#include "ErrorValue.h"
#include "ZelLogging/ILogManager.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/NetworkVersions.h"
#include "webservice/RequestCore.h"
#include "webservice/ServiceAnswer.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {

namespace rc = core;

namespace {

using web::http::methods;

// Texts of the meta keys, indexed by their values.
const wchar_t* const kDatasetMetaKeyTexts[] = {
    L"SpaceConfigVersion",           L"AxisGridVersions",
    L"BuildingItemVersions",         L"BuildingItemElevationSetVersions",
    L"BuildingItemAxisGridVersions", L"BuildingItemCoordinateVersions"};

// The meta operations belong to the request core's component, whatever file holds them.
ApiSite MetaSite(int line, const char* function) {
    // Line and function come from the caller, because __LINE__ used here would name this helper
    // instead of the operation.
    return ApiSite{"NetworkProject", line, function};
}

// The dataset id an operation cannot go without; true when it was refused.
bool RefuseEmptyDatasetId(ErrorCode& err, const std::string& datasetId) {
    // A non-empty id short-circuits, so `err` stays untouched. RefuseArgument gives false, which
    // is negated here so that callers can write "if refused, return false".
    return datasetId.empty() && !rc::RefuseArgument(err, {ErrorValue::FAILED, L"GenericError",
                                                          L"data.dataSetId is empty."});
}

// A version answer read into `result` on status 200; false otherwise, without a log.
bool ReadVersion(const web::http::http_response& response, http::ZELHTTPPayloadVersionMVD& result) {
    const auto answer = rc::ReadAnswer(response, rc::Answer::QuietWholeBody);
    if (!answer) {
        return false;
    }
    // Reached only for an accepted answer; on a failure the caller's `result` keeps what it held.
    result = ZelPayloadProcessor::CreatePayloadVersionMVDByJson(answer.Payload());
    return true;
}

}  // namespace

// The table is indexed by the key's numeric value, so its order has to follow the enumeration: a
// new key needs its text at the same position, or the requests carry another key's name.
std::wstring DatasetMetaKeyToString(DatasetMetaKey key) {
    const int index = static_cast<int>(key);
    // With six texts the indices 0 to 5 pass; -1 or 6 gives the empty text instead of a read
    // outside the table.
    if (index < 0 || index >= static_cast<int>(std::size(kDatasetMetaKeyTexts))) {
        return std::wstring();
    }
    return kDatasetMetaKeyTexts[index];
}

bool CreateVersionWithMetaInfo(ErrorCode& err, const std::string& datasetId, int versionNum,
                               bool publish, const std::wstring& description,
                               const std::wstring& metaInfo) {
    // Kept as a RequestPath, not as text: an empty `datasetId` is then noted, and Send refuses the
    // POST with status 0. No check of its own is needed here.
    const auto path = rc::RequestPath(Endpoint::CreateVersionWithMeta)
                          .Fill(L"{datasetId}", datasetId)
                          .Fill(L"{versionNum}", utils::toWstring(versionNum));
    // The description goes out only with a published version. A "WIP" one still carries the
    // member, but as an empty string, whatever the caller passed.
    const auto body =
        rc::JsonObject({{L"metaInfo", rc::JsonString(metaInfo)},
                        {L"status", rc::JsonString(publish ? L"Published" : L"WIP")},
                        {L"description", rc::JsonString(publish ? description : L"")}});
    const auto response =
        rc::ServiceRequest(ServiceKey::Project, methods::POST, path).Body(body).Send(err);
    // Only the verdict counts; nothing of the answer's content is handed back.
    return rc::ReadAnswer(response, rc::Answer::QuietMarkedBody).Accepted();
}

// Takes just the dataset id and the source file from `request`. Both are in the path text before
// `result` is assigned, so the two arguments may be the same object.
bool CreateVersion(ErrorCode& err, const http::ZELHTTPPayloadVersionMVD& request,
                   http::ZELHTTPPayloadVersionMVD& result) {
    if (RefuseEmptyDatasetId(err, request.dataSetId)) {
        return false;
    }
    // Text() drops the record of an empty id, which is why the id had to be refused above.
    const auto path = rc::RequestPath(Endpoint::DatasetVersion)
                          .Fill(L"{dsId}", request.dataSetId)
                          .Query(L"sourceFile", request.dataSetSourceFile)
                          .Text();
    // The explicit empty object replaces the JSON null a request starts with.
    return ReadVersion(rc::ServiceRequest(ServiceKey::Project, methods::PUT, path)
                           .Body(web::json::value::object())
                           .Send(err),
                       result);
}

// Differs from CreateVersion in its endpoint and in sending the version number and length in the
// body; the id check and the reading of the answer are the same.
bool CreateVersionByWisp(ErrorCode& err, const std::string& datasetId,
                         const std::string& sourceFile, int version, int64_t length,
                         http::ZELHTTPPayloadVersionMVD& result) {
    if (RefuseEmptyDatasetId(err, datasetId)) {
        return false;
    }
    const auto path = rc::RequestPath(Endpoint::DatasetDocumentVersion)
                          .Fill(L"{dsId}", datasetId)
                          .Query(L"sourceFile", sourceFile)
                          .Text();
    // The 64-bit overload of number() stores an integer, so a length above 2^53 is not rounded as
    // a double would be.
    const auto body = rc::JsonObject({{L"length", web::json::value::number(length)},
                                      {L"version", web::json::value::number(version)}});
    return ReadVersion(
        rc::ServiceRequest(ServiceKey::Project, methods::PUT, path).Body(body).Send(err), result);
}

// Returns an empty text on a failed status, but an empty answer looks the same, so the return
// value alone does not tell them apart.
std::wstring GetDatasetMeta(ErrorCode& err, DatasetMetaKey key, const std::wstring& versionId) {
    return ApiImplementationGuard(
        MetaSite(__LINE__, "zel::ZelWebService::GetDatasetMeta"), err, std::wstring(), [&] {
            const auto path = rc::RequestPath(Endpoint::VersionMeta)
                                  .Fill(L"{versionId}", versionId)
                                  .Query(L"key", DatasetMetaKeyToString(key))
                                  .Text();
            const auto response = rc::ServiceRequest(ServiceKey::Project, methods::GET, path)
                                      .CachedTimeout()
                                      .Send(err);
            if (!rc::ReadAnswer(response, rc::Answer::StatusOnly,
                                L"[ZELSDK]IVersion::GetDatasetMeta")) {
                return std::wstring();
            }
            // The status rule leaves the body unread for this extraction. `true` skips the
            // content-type test, since the value need not be labelled as text; Send has already
            // read the body, so get() does not wait for the network.
            return utils::Utf8ToUnicode(response.extract_utf8string(true).get());
        });
}

bool UpsertDatasetMeta(ErrorCode& err, DatasetMetaKey key, const std::wstring& value,
                       const std::wstring& versionId) {
    return ApiImplementationGuard(
        MetaSite(__LINE__, "zel::ZelWebService::UpsertDatasetMeta"), err, false, [&] {
            // Passed on as a RequestPath, so an empty `versionId` ends in Send with "versionId is
            // empty" and status 0, which is not accepted below.
            const auto path =
                rc::RequestPath(Endpoint::VersionMeta).Fill(L"{versionId}", versionId);
            // The key's text becomes the member name: the key of value 1 posts
            // {"AxisGridVersions": value}.
            const auto response =
                rc::ServiceRequest(ServiceKey::Project, methods::POST, path)
                    .Body(rc::JsonObject({{DatasetMetaKeyToString(key), rc::JsonString(value)}}))
                    .CachedTimeout()
                    .Send(err);
            return rc::ReadAnswer(response, rc::Answer::StatusOnly, L"IVersion::UpsertDatasetMeta")
                .Accepted();
        });
}

bool GetDatasetVersionAccordingMVD(ErrorCode& err, const std::string& mvd,
                                   const std::vector<int>& versionIds,
                                   std::vector<http::ZELHTTPDatasetBaseInfo>& result) {
    // Only the condition is checked; an empty list of version ids is still sent.
    if (mvd.empty()) {
        return rc::RefuseArgument(
            err, {ErrorValue::FAILED, L"GenericError", L"mvd is invalid",
                  rc::EmptyArgumentLine(L"ZelWebService::GetDatasetVersionAccordingMVD()",
                                        L"MVDCondition")});
    }
    // The condition is encoded as one query value: "a=b&c" goes out as "a%3Db%26c" and cannot add
    // a query member.
    const auto path = rc::RequestPath(Endpoint::VersionsByIds).Query(L"mvd", mvd).Text();
    const auto response = rc::ServiceRequest(ServiceKey::Project, methods::POST, path)
                              .Body(rc::JsonArray(versionIds, rc::JsonInteger))
                              .Send(err);
    const auto answer = rc::ReadAnswer(response, rc::Answer::EnvelopeWithStatusLine,
                                       L"ZelWebService::GetDatasetVersionAccordingMVD");
    if (!answer) {
        return false;
    }
    // Read apart and appended whole, so that a repeated attempt never appends twice.
    std::vector<http::ZELHTTPDatasetBaseInfo> entries;
    ZelPayloadProcessor::CreateDatasetBaseInfosByJson(answer.Payload(), entries);
    // Entries already in `result` stay in front. The new ones are moved, which is fine because
    // `entries` is not used afterwards.
    result.insert(result.end(), std::make_move_iterator(entries.begin()),
                  std::make_move_iterator(entries.end()));
    return true;
}

bool GetDatasetVersionByMvd(ErrorCode& err, http::ZELHTTPPayloadVersionMVD& result,
                            const std::string& datasetId, int version, const std::string& mvd) {
    // Send refuses an empty id only for methods other than GET, so this GET needs its own check.
    // The 400 is set locally; nothing was sent.
    if (datasetId.empty()) {
        return rc::RefuseArgument(
            err, {ErrorValue::HTTP_ERROR, L"Invalid argument", L"datasetId is empty",
                  L"[ZELSDK][ZelWebService::GetDatasetVersionByMvd] invalid input", 400});
    }
    // Any negative number selects the latest version, and only then is the search limited to
    // successful ones.
    const bool latest = version < 0;
    // Version -1 with an empty mvd gives "latest?onlySuccess=true&mvd=base" after the dataset
    // part; version 3 gives "3?onlySuccess=false&mvd=base".
    const auto path = rc::RequestPath(Endpoint::DatasetVersionByMvd)
                          .Fill(L"{dsId}", datasetId)
                          .Fill(L"{dsVersion}", latest ? L"latest" : utils::toWstring(version))
                          .Query(L"onlySuccess", latest ? L"true" : L"false")
                          .Query(L"mvd", mvd.empty() ? std::string("base") : mvd)
                          .Text();
    const auto response =
        rc::ServiceRequest(ServiceKey::Project, methods::GET, path).CachedTimeout().Send(err);
    const auto answer = rc::ReadAnswer(response, rc::Answer::WholeBody,
                                       L"[ZELSDK]ZelWebService::GetDatasetVersionByMvd");
    if (!answer) {
        return false;
    }
    result = ZelPayloadProcessor::CreatePayloadVersionMVDByJson(answer.Payload());
    return true;
}

}  // namespace ZelWebService
}  // namespace zel
