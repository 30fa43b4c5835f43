/*
 * Stores, reads and deletes building items of a project over the project web service, and links
 * them to datasets. A write wraps the caller's JSON document in an envelope carrying a schema key
 * and version, and a read unwraps the same envelope, so callers handle the bare document in both
 * directions. Each operation fills a request path, sends it, and lets rc::ReadAnswer decide
 * whether the answer counts before any field is taken from it. The state lives in the caller's
 * arguments and the constant envelope table; calls share nothing else here. A true result means
 * the answer was accepted, not that it held the expected data, since missing fields leave outputs
 * unchanged.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "Bedrock/JsonWrapper.h"
#include "Bedrock/Utils.h"
#include "ErrorValue.h"
#include "datamodel/JsonDocument.h"
#include "datamodel/NumericId.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkAnswerFields.h"
#include "webservice/NetworkBuildingItems.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/RequestCore.h"
#include "webservice/ServiceAnswer.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {

namespace rc = core;

namespace {

using web::http::methods;
using ZelPayloadProcessor::FindField;

// The schema key and version the envelope carries for each type that has one.
struct EnvelopeKind {
    ConfigType type;
    const char* schemaKey;
    int schemaVersion;
};

// A type without a row here cannot be sent, because SendConfigEnvelope refuses it. The key may
// differ from the enumerator: SubItemGridConfig goes out as "GridConfig", with schema version 4
// where the other rows have 1.
constexpr EnvelopeKind kEnvelopeKinds[] = {
    {ConfigType::SubItem, "SubItem", 1},
    {ConfigType::ElevationSet, "ElevationSet", 1},
    {ConfigType::SubItemGridConfig, "GridConfig", 4},
    {ConfigType::Coordinate, "Coordinate", 1},
};

// The result points into the constant table, so it stays valid for the whole run and must not be
// freed. Null means the type has no envelope.
const EnvelopeKind* FindEnvelopeKind(ConfigType type) {
    for (const auto& kind : kEnvelopeKinds) {
        if (kind.type == type) {
            return &kind;
        }
    }
    return nullptr;
}

// The answer's "data" when it is an array.
const web::json::value* DataArray(const web::json::value& body) {
    // The pointer refers to the value found in the answer rather than to a copy, so the body must
    // outlive every use of it. Null covers both a missing "data" and one of another kind, such as
    // an object.
    const auto* data = FindField(body, ZSTR("data"));
    return data != nullptr && data->is_array() ? data : nullptr;
}

// Replaces `entries` with one text per element of the answer's "data" array: `read` of the
// element, empty when it gives nothing. Without such an array `entries` stays as it was.
template <typename ReadEntry>
void ReadIdList(const web::json::value& body, std::vector<std::wstring>& entries, ReadEntry read) {
    const auto* data = DataArray(body);
    if (data == nullptr) {
        return;
    }
    // Built aside and moved in at the end, so an exception from `read` leaves the caller's list
    // intact. Elements that yield nothing keep their place as empty text: three elements with an
    // unreadable second one give three entries, the second empty. Callers must expect such gaps.
    std::vector<std::wstring> readEntries;
    readEntries.reserve(data->size());
    for (const auto& element : data->as_array()) {
        readEntries.push_back(read(element));
    }
    entries = std::move(readEntries);
}

// GETs a binding list on `path` and reads each element with `read`.
template <typename ReadEntry>
bool GetBindingList(ErrorCode& err, const std::wstring& operation, const std::wstring& path,
                    std::vector<std::wstring>& entries, ReadEntry read) {
    // A refused answer returns false before `entries` is touched. An accepted answer without a
    // "data" array returns true with the old entries still in place, so a caller that reuses a
    // vector cannot tell this from a fresh result.
    const auto response = rc::ServiceRequest(ServiceKey::Project, methods::GET, path).Send(err);
    const auto answer = rc::ReadAnswer(response, rc::Answer::WholeBody, ConfigLogName(operation));
    if (!answer) {
        return false;
    }
    ReadIdList(answer.Payload(), entries, read);
    return true;
}

// GETs one stored building item on `path` into `record`.
bool GetOneBuildingItem(ErrorCode& err, const std::wstring& operation, const std::wstring& path,
                        const std::wstring& subItemId, ProjectItemConfig& record) {
    // Type and id come from the request, not from the answer, and are set before sending. They are
    // therefore changed even when the call fails, while the remaining fields keep what the caller
    // passed in.
    record.configType = ConfigType::SubItem;
    record.id = subItemId;
    const auto response = rc::ServiceRequest(ServiceKey::Project, methods::GET, path).Send(err);
    const auto answer = rc::ReadAnswer(response, rc::Answer::WholeBody, ConfigLogName(operation));
    if (!answer) {
        return false;
    }
    const auto& body = answer.Payload();
    // An accepted answer whose "data" is not an object still gives true; the record then carries
    // just the type and id set above.
    const auto* data = FindField(body, ZSTR("data"));
    if (data != nullptr && data->is_object()) {
        ReadStoredConfig(*data, record);
    }
    return true;
}

// Sends a building-item write and tests the status.
bool WriteBuildingItem(ErrorCode& err, const std::wstring& operation,
                       const web::http::method& method, const rc::RequestPath& path,
                       const std::wstring& document) {
    const auto response =
        SendConfigEnvelope(err, operation, method, path, document, ConfigType::SubItem);
    // The test of the optional comes first: when the document was refused nothing was sent, and
    // dereferencing the empty response would be undefined. Such a refusal comes back as false,
    // like a rejected status.
    return response &&
           rc::ReadAnswer(*response, rc::Answer::StatusOnly, ConfigLogName(operation)).Accepted();
}

rc::RequestPath ItemRevisionPath(const std::wstring& projectId, int revision,
                                 const std::wstring& subItemId) {
    // Shared by update and delete, which address the same item within a revision and differ in the
    // HTTP method. Fill changes the path object itself, which is why its result can be dropped
    // here.
    rc::RequestPath path(Endpoint::SubItemRevision);
    path.Fill(L"{projectId}", projectId)
        .Fill(L"{subItemId}", subItemId)
        .Fill(L"{revision}", utils::toWstring(revision));
    return path;
}

}  // namespace

// Builds the name under which ReadAnswer is told about an operation: "GetBuildingItem" becomes
// "[ZELSDK]Project::GetBuildingItem".
std::wstring ConfigLogName(const std::wstring& operation) {
    return L"[ZELSDK]Project::" + operation;
}

// Returns empty text for a type without an envelope and for a document that does not parse, so the
// result alone does not say which happened. For the document {"a":1} and SubItemGridConfig, the
// envelope has schemaVersion 4, schemaKey "GridConfig" and {"a":1} under "data".
std::wstring CreateConfigEnvelopeJson(const std::wstring& document, const ConfigType& type) {
    const auto* kind = FindEnvelopeKind(type);
    if (kind == nullptr) {
        return std::wstring();
    }
    JsonDocument data;
    // The document is parsed rather than pasted in as text, so "data" becomes real nested JSON and
    // malformed input is caught before anything is sent.
    if (!data.Json().Parse(utils::toString(document))) {
        return std::wstring();
    }
    JsonDocument envelope;
    envelope.Json().Add("appKey", "BIM-MODEL");
    envelope.Json().Add("schemaVersion", kind->schemaVersion);
    envelope.Json().Add("schemaKey", kind->schemaKey);
    envelope.Json().Add("data", data.Json());
    return utils::toWstring(envelope.Json().ToString());
}

// The reverse of CreateConfigEnvelopeJson: {"schemaKey":"SubItem","data":{"a":1}} gives back
// {"a":1}. Schema key and version are not compared with the table, so an envelope of another kind
// or version is unwrapped as well. Empty text stands for unparsable input, a missing "data", or
// one that neither read below accepts.
std::wstring ExtractDataMember(const std::wstring& envelope) {
    JsonDocument stored;
    auto& json = stored.Json();
    if (!json.Parse(utils::toString(envelope)) || !json.HasMember("data")) {
        return std::wstring();
    }
    // The wrapper borrows the allocator of `stored`, so it must not outlive that document; the
    // text is taken from it before the function returns.
    JsonWrapper nested(json.GetAllocator(), rapidjson::kNullType);
    if (json.Get("data", nested)) {
        return utils::toWstring(nested.ToString());
    }
    // Second attempt, for "data" held as a string: its content is returned as it is, without being
    // serialised again, so no surrounding quotes are added.
    std::string text;
    if (json.Get("data", text)) {
        return utils::toWstring(text);
    }
    return std::wstring();
}

std::optional<web::http::http_response> SendConfigEnvelope(
    ErrorCode& err, const std::wstring& operation, const web::http::method& method,
    const rc::RequestPath& path, const std::wstring& document, ConfigType type) {
    // Checked ahead of building the envelope because an empty envelope cannot tell an unknown type
    // from a bad document; this order gives each its own message. An empty optional from this
    // function means that no request was sent.
    if (FindEnvelopeKind(type) == nullptr) {
        rc::RefuseArgument(
            err, {ErrorValue::FAILED,
                  {},
                  operation + L": configuration type " + utils::toWstring(static_cast<int>(type)) +
                      L" has no envelope"});
        return std::nullopt;
    }
    const auto envelope = CreateConfigEnvelopeJson(document, type);
    if (envelope.empty()) {
        rc::RefuseArgument(
            err, {ErrorValue::FAILED, {}, operation + L": the configuration document is not JSON"});
        return std::nullopt;
    }
    return rc::ServiceRequest(ServiceKey::Project, method, path).TextBody(envelope).Send(err);
}

// Each field is taken on its own: one that is absent or of the wrong kind leaves the record's
// earlier value, so a reused record can mix old and new data.
void ReadStoredConfig(const web::json::value& stored, ProjectItemConfig& record) {
    if (const auto* version = ZelPayloadProcessor::FindInt32Field(stored, ZSTR("version"))) {
        record.version = version->as_number().to_int32();
    }
    const auto* configValue = FindField(stored, ZSTR("configValue"));
    if (configValue != nullptr && configValue->is_string()) {
        // The stored value is a string that itself contains the envelope's JSON, hence a second
        // parse. If that string cannot be unwrapped, configValue is overwritten with empty text
        // instead of being kept.
        record.configValue = ExtractDataMember(fromStringT(configValue->as_string()));
    }
    const auto* birthTime = FindField(stored, ZSTR("birthTime"));
    if (birthTime != nullptr && birthTime->is_string()) {
        record.birthTime = fromStringT(birthTime->as_string());
    }
    const auto* creationTime = FindField(stored, ZSTR("creationTime"));
    if (creationTime != nullptr && creationTime->is_string()) {
        record.creationTime = fromStringT(creationTime->as_string());
    }
}

bool AddBuildingItem(ErrorCode& err, std::wstring& newItemId, const std::wstring& projectId,
                     int revision, const std::wstring& document) {
    const auto path = rc::RequestPath(Endpoint::SubItemOfRevision)
                          .Fill(L"{projectId}", projectId)
                          .Fill(L"{revision}", utils::toWstring(revision));
    const std::wstring operation = L"AddBuildingItem";
    const auto response =
        SendConfigEnvelope(err, operation, methods::POST, path, document, ConfigType::SubItem);
    // No response means the document was refused and nothing was created. It has to be tested
    // before the dereference below.
    if (!response) {
        return false;
    }
    const auto answer = rc::ReadAnswer(*response, rc::Answer::WholeBody, ConfigLogName(operation));
    if (!answer) {
        return false;
    }
    // An accepted answer without a usable id still returns true and leaves newItemId alone.
    // Callers that need the id should pass an empty string in and check it afterwards.
    if (auto id = NewIdInData(answer.Payload())) {
        newItemId = std::move(*id);
    }
    return true;
}

bool UpdateBuildingItem(ErrorCode& err, const std::wstring& projectId, int revision,
                        const std::wstring& subItemId, const std::wstring& document) {
    return WriteBuildingItem(err, L"UpdateBuildingItem", methods::PUT,
                             ItemRevisionPath(projectId, revision, subItemId), document);
}

bool DeleteBuildingItem(ErrorCode& err, const std::wstring& projectId, int revision,
                        const std::wstring& subItemId) {
    const auto path = ItemRevisionPath(projectId, revision, subItemId);
    // A delete carries no document, so it skips the envelope and goes directly to the service
    // request.
    const auto response = rc::ServiceRequest(ServiceKey::Project, methods::DEL, path).Send(err);
    return rc::ReadAnswer(response, rc::Answer::StatusOnly, ConfigLogName(L"DeleteBuildingItem"))
        .Accepted();
}

bool GetBuildingItem(ErrorCode& err, ProjectItemConfig& record, const std::wstring& projectId,
                     const std::wstring& subItemId, int version) {
    // Addresses the item by its own version, whereas add, update and delete address it by a
    // project revision; the two integers are not interchangeable.
    const auto path = rc::RequestPath(Endpoint::SubItemVersion)
                          .Fill(L"{projectId}", projectId)
                          .Fill(L"{subItemId}", subItemId)
                          .Fill(L"{version}", utils::toWstring(version))
                          .Text();
    return GetOneBuildingItem(err, L"GetBuildingItem", path, subItemId, record);
}

bool GetLatestBuildingItem(ErrorCode& err, ProjectItemConfig& record, const std::wstring& projectId,
                           const std::wstring& subItemId) {
    const auto path = rc::RequestPath(Endpoint::SubItemLatest)
                          .Fill(L"{projectId}", projectId)
                          .Fill(L"{subItemId}", subItemId)
                          .Text();
    return GetOneBuildingItem(err, L"GetLatestBuildingItem", path, subItemId, record);
}

bool GetBuildingItems(ErrorCode& err, std::vector<ProjectItemConfig>& records,
                      const std::wstring& projectId, int revision) {
    const auto path = rc::RequestPath(Endpoint::SubItemsOfRevision)
                          .Fill(L"{projectId}", projectId)
                          .Fill(L"{revision}", utils::toWstring(revision))
                          .Text();
    const auto response = rc::ServiceRequest(ServiceKey::Project, methods::GET, path).Send(err);
    const auto answer =
        rc::ReadAnswer(response, rc::Answer::WholeBody, ConfigLogName(L"GetBuildingItems"));
    if (!answer) {
        return false;
    }
    const auto& body = answer.Payload();
    const auto* data = DataArray(body);
    // The caller's records survive an accepted answer that has no array, and the result is still
    // true. An empty array is different: it passes this test and clears the list.
    if (data == nullptr) {
        return true;
    }
    std::vector<ProjectItemConfig> read;
    read.reserve(data->size());
    for (const auto& element : data->as_array()) {
        // The reference stays good because nothing is appended to `read` until the next round. An
        // element without a string id is kept with the record's default id, so the list has one
        // record per element.
        auto& record = read.emplace_back();
        if (const auto* id = FindField(element, ZSTR("id")); id != nullptr && id->is_string()) {
            record.id = fromStringT(id->as_string());
        }
        ReadStoredConfig(element, record);
    }
    records = std::move(read);
    return true;
}

bool AssociateDatasetAndBuildingItem(ErrorCode& err, const std::wstring& projectId,
                                     const std::wstring& datasetId,
                                     const std::wstring& buildingItemId) {
    // The link is sent as four string members, with the type by name rather than by enumerator
    // value. The two lookups below filter on the same project and type name, so a change here must
    // be made there too.
    const auto body =
        rc::JsonObject({{L"configType", rc::JsonString(GetConfigTypeName(ConfigType::SubItem))},
                        {L"cfgId", rc::JsonString(buildingItemId)},
                        {L"dataId", rc::JsonString(datasetId)},
                        {L"projectId", rc::JsonString(projectId)}});
    const auto response = rc::ServiceRequest(ServiceKey::Project, methods::POST,
                                             rc::RequestPath(Endpoint::ConfigDataBind))
                              .Body(body)
                              .Send(err);
    return rc::ReadAnswer(response, rc::Answer::StatusOnly,
                          ConfigLogName(L"AssociateDatasetAndBuildingItem"))
        .Accepted();
}

bool GetBuildingItemIdsByDatasetId(ErrorCode& err, std::vector<std::wstring>& buildingItemIds,
                                   const std::wstring& projectId, const std::wstring& datasetId) {
    const auto path = rc::RequestPath(Endpoint::ConfigDataByDesign)
                          .Query(L"dataId", datasetId)
                          .Query(L"projectId", projectId)
                          .Query(L"type", GetConfigTypeName(ConfigType::SubItem))
                          .Text();
    return GetBindingList(
        err, L"GetBuildingItemIdsByDatasetId", path, buildingItemIds,
        [](const web::json::value& element) {
            // Unlike dataId in the opposite lookup, cfgId goes through NumericIdText. A missing
            // field or one it cannot turn into text becomes an empty entry.
            const auto* id = FindField(element, ZSTR("cfgId"));
            return id != nullptr ? ZelPayloadProcessor::NumericIdText(*id).value_or(std::wstring())
                                 : std::wstring();
        });
}

bool GetDatasetIdsByBuildingItemId(ErrorCode& err, std::vector<std::wstring>& datasetIds,
                                   const std::wstring& projectId,
                                   const std::wstring& buildingItemId) {
    const auto path = rc::RequestPath(Endpoint::ConfigDataByCfg)
                          .Query(L"cfgId", buildingItemId)
                          .Query(L"projectId", projectId)
                          .Query(L"type", GetConfigTypeName(ConfigType::SubItem))
                          .Text();
    return GetBindingList(err, L"GetDatasetIdsByBuildingItemId", path, datasetIds,
                          [](const web::json::value& element) {
                              return ZelPayloadProcessor::GetStringField(element, ZSTR("dataId"));
                          });
}

}  // namespace ZelWebService
}  // namespace zel
