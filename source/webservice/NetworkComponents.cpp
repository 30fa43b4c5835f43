/*
 * Asks the structure service about library components and sends it changes to them. An operation
 * fills an endpoint template, adds its query or JSON body, sends the request and has ReadAnswer
 * test the response against a rule; only an accepted answer is converted into the caller's
 * outputs. Where arguments are checked, that happens before anything is sent. The shape test must
 * come before the payload is read, because the conversions after it rely on the JSON types it has
 * established. Operations with the same kind of answer share one reader, and no state is kept
 * between calls.
 */
#include <iterator>
#include <optional>
#include <utility>

#include "Bedrock/JsonWrapper.h"
#include "Bedrock/Utils.h"
#include "ErrorValue.h"
#include "ZelLogging/ILogManager.h"
#include "ZelNetwork/Sanitizer.h"
#include "ZelNetwork/ZelWebServiceUtils.h"
#include "datamodel/JsonDocument.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkAsync.h"
#include "webservice/NetworkComponents.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/RequestCore.h"
#include "webservice/ServiceAnswer.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {

namespace rc = core;

namespace {

using web::http::methods;
using ZelPayloadProcessor::ComponentAnswer;

// The tagged log name of an operation: "[ZELSDK]ZelWebService::SearchComponents".
std::wstring LogName(const wchar_t* operation) {
    // The left operand has to be a std::wstring, since two wide-character pointers cannot be
    // added.
    return std::wstring(L"[ZELSDK]ZelWebService::") + operation;
}

// The argument check of the component operations: FAILED with "<operation>：参数输入有误!", logged
// with the tag.
bool FailArgument(ErrorCode& err, const wchar_t* operation) {
    // Built once and used twice: as it stands for the caller's error, and behind the "[ZELSDK]"
    // tag for the log. For L"UploadComponent" the error text begins "UploadComponent：" and the log
    // line "[ZELSDK]UploadComponent：".
    const auto message = std::wstring(operation) + L"：参数输入有误!";
    return rc::RefuseArgument(err, {ErrorValue::FAILED, {}, message, L"[ZELSDK]" + message});
}

// Folds empty() over the arguments with ||, so it stops at the first empty text. The arguments may
// be of different types as long as each has empty(); a call with no arguments gives false.
template <typename... Texts>
bool AnyEmpty(const Texts&... texts) {
    return (texts.empty() || ...);
}

// `endpoint` with the project and the component suite filled: the start of every path that
// addresses one component.
rc::RequestPath SuitePath(const wchar_t* endpoint, const std::wstring& projectId,
                          const std::wstring& suiteId) {
    // The path is returned unfinished, so that the caller can go on chaining Fill and Query before
    // Text(). With project "7" and suite "12", ComponentVersion becomes
    // "/structural/project/7/suite/12/{version}", and the caller still has to fill {version}.
    rc::RequestPath path(endpoint);
    path.Fill(L"{projectId}", projectId).Fill(L"{suiteId}", suiteId);
    return path;
}

// A GET of the structure service, its answer read by `rule` under the operation's log name.
rc::ServiceAnswer GetStructure(ErrorCode& err, const std::wstring& path, const rc::AnswerRule& rule,
                               const wchar_t* operation) {
    // The method is fixed to GET and no body is set. Operations that need another method or a body
    // build their own ServiceRequest, as do those that hand the request to a shared reader.
    return rc::ReadAnswer(rc::ServiceRequest(ServiceKey::Structure, methods::GET, path).Send(err),
                          rule, LogName(operation));
}

// ----- Answer shapes ---------------------------------------------------------------------------

bool HoldsUpdateComponents(const web::json::value& data) {
    // The pointer is tested before it is used because a missing field comes back as null.
    // GetComponentsChanged relies on this test when it takes the member with at(), which throws if
    // the member is absent.
    const auto* list = ZelPayloadProcessor::FindField(data, ZSTR("updateComponents"));
    return list != nullptr && list->is_array();
}
// Accepts a real JSON boolean only: {"exist": true} passes, while {"exist": 1} and {"exist":
// "true"} do not. IsComponentExist can therefore call as_bool() on the member without a further
// check.
bool HoldsBooleanExist(const web::json::value& data) {
    const auto* exist = ZelPayloadProcessor::FindField(data, ZSTR("exist"));
    return exist != nullptr && exist->is_boolean();
}

// ----- Request bodies ------------------------------------------------------------------------

// [{"id", "version"}, ...] of the components the host holds.
web::json::value HeldComponents(const std::vector<ComponentInfo>& held) {
    // Only the id and the version are sent, both as JSON numbers. A component with id 5 and
    // version 2 becomes {"id": 5, "version": 2}; the service gets nothing else of the
    // ComponentInfo.
    return rc::JsonArray(held, [](const ComponentInfo& component) {
        return rc::JsonObject({{L"id", web::json::value::number(component.id)},
                               {L"version", web::json::value::number(component.version)}});
    });
}

// ----- Reading lists -------------------------------------------------------------------------

// Appends one record per element of `array`, read whole first.
template <typename T, typename ReadOne>
void AppendRecords(const web::json::value& array, std::vector<T>& out, ReadOne readOne) {
    // The records are collected in a local vector first, so an exception thrown while an element
    // is being read leaves `out` as it was. Only the finished records are then moved behind those
    // already there; with two old and three new records the caller ends up with five.
    std::vector<T> read;
    ZelPayloadProcessor::AppendArray(array, read, readOne);
    out.insert(out.end(), std::make_move_iterator(read.begin()),
               std::make_move_iterator(read.end()));
}

// The lambda binds the answer kind, which turns the two-argument CreateComponentByJson into the
// one-argument reader that AppendRecords calls. The kind has to match the operation that got the
// array, since it is passed on for every element.
void AppendComponents(const web::json::value& array, ComponentAnswer answer,
                      std::vector<Component>& components) {
    AppendRecords(array, components, [answer](const web::json::value& element) {
        return ZelPayloadProcessor::CreateComponentByJson(element, answer);
    });
}

// The category operations share their answer.
bool ReadCategories(ErrorCode& err, const rc::ServiceRequest& request, const std::wstring& logName,
                    std::vector<Category>& categories) {
    // The rule asks for "data" to be a JSON array, so the append below has a list to walk. Both
    // category-tree operations come here with their finished request and differ only in path, body
    // and log name.
    const auto answer = rc::ReadAnswer(
        request.Send(err), rc::WithShape(rc::Answer::DataAnyType, rc::IsJsonArray), logName);
    if (!answer) {
        return false;
    }
    // Reached only with an accepted answer; a refused one leaves `categories` with what the caller
    // put there.
    AppendRecords(answer.Payload(), categories, ZelPayloadProcessor::CreateCategoryByJson);
    return true;
}

// The family-type operations share their answer: the "data" object as JSON text.
bool ReadDataObjectText(ErrorCode& err, const rc::ServiceRequest& request,
                        const std::wstring& logName, std::wstring& info) {
    const auto answer = rc::ReadAnswer(
        request.Send(err), rc::WithShape(rc::Answer::DataAnyType, rc::IsJsonObject), logName);
    if (!answer) {
        return false;
    }
    // The text is written anew from the parsed value, not cut out of the response, so spacing and
    // escapes can differ from what the service sent. `info` is replaced, not appended to.
    info = fromStringT(answer.Payload().serialize());
    return true;
}

// Upload and upgrade share their answer, written into the caller's component.
bool ReadChangedComponent(ErrorCode& err, const rc::ServiceRequest& request,
                          const std::wstring& logName, ComponentAnswer kind, Component& component) {
    const auto answer = rc::ReadAnswer(
        request.Send(err), rc::WithShape(rc::Answer::DataAnyType, rc::IsJsonObject), logName);
    if (!answer) {
        return false;
    }
    // The caller's component is updated in place, and members the answer lacks keep their earlier
    // values. A caller that wants only what the service returned must pass in a fresh Component.
    ZelPayloadProcessor::ReadComponentByJson(answer.Payload(), kind, component);
    return true;
}

// ----- Family-file URL -----------------------------------------------------------------------

const std::wstring kFamilyFileUrlLog = L"ZelWebService::GetFamilyFileUrl";

// The string "data" of the answer text, or nullopt with its log line.
std::optional<std::wstring> FamilyFileUrlOf(const std::string& utf8) {
    // `json` is a reference obtained from `document`, so the document has to stay alive for as
    // long as `json` is used.
    JsonDocument document;
    auto& json = document.Json();
    if (!json.Parse(utf8)) {
        ILogManager::Get()->Error(kFamilyFileUrlLog + L", response parse error.");
        return std::nullopt;
    }
    std::string url;
    if (!json.Get("data", url)) {
        ILogManager::Get()->Error(kFamilyFileUrlLog + L", response does not have data field.");
        return std::nullopt;
    }
    // The parsed text is UTF-8, while the callers work with wide strings, hence the conversion on
    // the way out.
    return utils::Utf8ToUnicode(url);
}

// ----- Local component ids -------------------------------------------------------------------

// {"softwareVersion", "publicComponentIdToProjectComponentIdMap": {mapped value: key, ...}} in
// this order, as JSON text.
std::wstring LocalComponentsBody(const std::map<std::wstring, std::wstring>& ids) {
    // The map is turned round on the way out: the entry {L"p1", L"c9"} is written as "c9": "p1".
    // The entries are added in the order of the keys of `ids`, not of the names written.
    JsonDocument document;
    auto& json = document.Json();
    // The running application's version is cut down to its first two parts before it is sent, so
    // builds that differ only in later parts report the same value.
    json.Add("softwareVersion",
             utils::toString(SoftwareVersionOf(ZelWebServiceUtils::GetAppVersion())));
    // The sub-object is created before the loop, so the member is there to be looked up below and
    // is present even when `ids` is empty.
    json.AddEmptySubObject("publicComponentIdToProjectComponentIdMap");
    auto map = json["publicComponentIdToProjectComponentIdMap"];
    for (const auto& [key, value] : ids) {
        map.Add(utils::toString(value), utils::toString(key));
    }
    return utils::toWstring(json.ToString());
}

// Looks at "code" in the whole body, not inside "data". The comparison is exact and
// case-sensitive, so "Success" or a numeric code is refused; is_string() comes first because
// as_string() throws on another type.
bool IsSuccessText(const web::json::value& body) {
    const auto* code = ZelPayloadProcessor::FindField(body, ZSTR("code"));
    return code != nullptr && code->is_string() && code->as_string() == ZSTR("success");
}

// The local-component answer: its string "code" "success", the status line for any refusal.
constexpr rc::AnswerRule kSuccessTextAnswer =
    rc::WithShape(rc::AnswerRule{}.LoggingOnRefusal(rc::RefusalLog::StatusLine), IsSuccessText);

}  // namespace

// The text is narrowed for the split and widened again afterwards. L"2024.2.1" gives L"2024.2",
// while L"12" has a single part and comes back unchanged.
std::wstring SoftwareVersionOf(const std::wstring& appVersion) {
    std::vector<std::string> parts;
    utils::SplitString(parts, utils::toString(appVersion), ".");
    if (parts.size() < 2) {
        return appVersion;
    }
    return utils::toWstring(parts[0] + "." + parts[1]);
}

// ===== Search and categories ===================================================================

bool SearchComponents(ErrorCode& err, const std::wstring& projectId, const SearchCriteria& criteria,
                      std::vector<Component>& components, int& totalCount) {
    // The project id travels in the body here, and the search path has no placeholder to fill.
    // Category codes and keyword are written even when they are empty.
    const auto body =
        rc::JsonObject({{L"categoryCodes", rc::JsonArray(criteria.categoryCodes, rc::JsonString)},
                        {L"keyword", rc::JsonString(criteria.keyword)},
                        {L"page", web::json::value::number(criteria.page)},
                        {L"pageSize", web::json::value::number(criteria.pageSize)},
                        {L"projectId", rc::JsonString(projectId)}});
    const auto answer = rc::ReadAnswer(
        rc::ServiceRequest(ServiceKey::Structure, methods::POST,
                           rc::RequestPath(Endpoint::ComponentSearch))
            .Body(body)
            .Send(err),
        rc::WithShape(rc::Answer::DataAnyType, rc::IsJsonObject), LogName(L"SearchComponents"));
    if (!answer) {
        return false;
    }
    // The rule above only requires "data" to be an object, so an answer without "list" is not
    // refused at this point, unlike a missing "updateComponents" in GetComponentsChanged.
    AppendComponents(ZelPayloadProcessor::GetFieldOrNull(answer.Payload(), ZSTR("list")),
                     ComponentAnswer::Search, components);
    // The count is overwritten while the components are appended. Asking for page 1 and then page
    // 2 with the same vector leaves both pages in it and the count of the second answer in
    // `totalCount`.
    totalCount = ZelPayloadProcessor::GetIntegerFieldOr(answer.Payload(), ZSTR("totalCount"), 0);
    return true;
}

bool SearchComponentsCanBeUpdated(ErrorCode& err, const std::wstring& projectId,
                                  const std::vector<ComponentInfo>& held,
                                  const std::wstring& categoryCode, const std::wstring& keyword,
                                  int major, std::vector<Component>& components) {
    // Unset filters are left out of the query altogether instead of being sent empty. With
    // category "A", no keyword and major 3 the query is "category_code=A&major=3"; with nothing
    // set the path has no query.
    rc::RequestPath path(Endpoint::ComponentCheckForUpdate);
    path.Fill(L"{projectId}", projectId);
    if (!categoryCode.empty()) {
        path.Query(L"category_code", categoryCode);
    }
    if (!keyword.empty()) {
        path.Query(L"keyword", keyword);
    }
    // -1 stands for a specialty without a number.
    if (major != -1) {
        path.Query(L"major", major);
    }
    const auto answer =
        rc::ReadAnswer(rc::ServiceRequest(ServiceKey::Structure, methods::POST, path.Text())
                           .Body(HeldComponents(held))
                           .Send(err),
                       rc::WithShape(rc::Answer::DataAnyType, rc::IsJsonArray),
                       LogName(L"SearchComponentsCanBeUpdated"));
    if (!answer) {
        return false;
    }
    // Here "data" is itself the array, not an object with a "list" as in SearchComponents.
    AppendComponents(answer.Payload(), ComponentAnswer::CheckForUpdate, components);
    return true;
}

bool GetComponentsChanged(ErrorCode& err, const std::wstring& projectId, const std::wstring& major,
                          int64_t time, std::vector<Component>& components) {
    // `major` is text in this operation, so the value for no number is compared as L"-1". Other
    // texts go into the query as they are given.
    if (projectId.empty() || major == L"-1") {
        return FailArgument(err, L"GetComponentsChanged");
    }
    const auto path = rc::RequestPath(Endpoint::ComponentsChanged)
                          .Fill(L"{projectId}", projectId)
                          .Query(L"major", major)
                          .Query(L"time", time)
                          .Text();
    const auto answer =
        GetStructure(err, path, rc::WithShape(rc::Answer::DataAnyType, HoldsUpdateComponents),
                     L"GetComponentsChanged");
    if (!answer) {
        return false;
    }
    // at() throws on a missing member; HoldsUpdateComponents has already established that this one
    // exists and is an array. Loosening the rule above would make this line throw.
    AppendComponents(answer.Payload().at(ZSTR("updateComponents")), ComponentAnswer::Changed,
                     components);
    return true;
}

bool GetCategoryCodes(ErrorCode& err, const std::wstring& projectId, const std::wstring& major,
                      std::vector<std::wstring>& codes) {
    const auto path = rc::RequestPath(Endpoint::ComponentCategoryCodes)
                          .Fill(L"{projectId}", projectId)
                          .Query(L"major", major)
                          .Text();
    const auto answer = GetStructure(
        err, path, rc::WithShape(rc::Answer::DataAnyType, rc::IsJsonArray), L"GetCategoryCodes");
    if (!answer) {
        return false;
    }
    for (const auto& element : answer.Payload().as_array()) {
        // Elements of another type are skipped without failing the call, since as_string() would
        // throw on them. ["a", 5, "b"] adds two codes.
        if (element.is_string()) {
            codes.push_back(fromStringT(element.as_string()));
        }
    }
    return true;
}

bool GetCategoryTree(ErrorCode& err, const std::wstring& projectId,
                     const std::vector<std::wstring>& categoryCodes, const std::wstring& keyword,
                     const std::wstring& softwareVersion, std::vector<Category>& categories) {
    const auto path =
        rc::RequestPath(Endpoint::ComponentCategoryTree).Fill(L"{projectId}", projectId).Text();
    // `softwareVersion` is sent exactly as given. It does not pass through SoftwareVersionOf here,
    // so a caller wanting the two-part form has to shorten it first.
    const auto body =
        rc::JsonObject({{L"categoryCodes", rc::JsonArray(categoryCodes, rc::JsonString)},
                        {L"keyword", rc::JsonString(keyword)},
                        {L"softwareVersion", rc::JsonString(softwareVersion)}});
    return ReadCategories(err,
                          rc::ServiceRequest(ServiceKey::Structure, methods::POST, path).Body(body),
                          LogName(L"GetCategoryTree"), categories);
}

bool GetCategoryTreeCanBeUpdated(ErrorCode& err, const std::wstring& projectId, int major,
                                 const std::vector<ComponentInfo>& held,
                                 const std::wstring& keyword, std::vector<Category>& categories) {
    const auto path = rc::RequestPath(Endpoint::RenewableComponentCategories)
                          .Fill(L"{projectId}", projectId)
                          .Text();
    // The keyword and the major number are always written, even an empty keyword or -1.
    // SearchComponentsCanBeUpdated, by contrast, drops them from its query in those cases.
    const auto body = rc::JsonObject({{L"keyword", rc::JsonString(keyword)},
                                      {L"major", web::json::value::number(major)},
                                      {L"projectComponentRequestBeans", HeldComponents(held)}});
    return ReadCategories(err,
                          rc::ServiceRequest(ServiceKey::Structure, methods::POST, path).Body(body),
                          LogName(L"GetCategoryTreeCanBeUpdated"), categories);
}

// ===== Details and files =======================================================================

bool GetDetailInfoOfComponent(ErrorCode& err, const std::wstring& projectId,
                              const std::wstring& suiteId, const std::wstring& version,
                              Component& component) {
    // The version is a path segment here, not a query: project "7", suite "12" and version "3"
    // give "/structural/project/7/suite/12/3/info".
    const auto path =
        SuitePath(Endpoint::ComponentDetail, projectId, suiteId).Fill(L"{version}", version).Text();
    const auto answer =
        GetStructure(err, path, rc::WithShape(rc::Answer::DataAnyType, rc::IsJsonObject),
                     L"GetDetailInfoOfComponent");
    if (!answer) {
        return false;
    }
    ZelPayloadProcessor::ReadComponentByJson(answer.Payload(), ComponentAnswer::Detail, component);
    return true;
}

bool GetCutlineOfComponent(ErrorCode& err, const std::wstring& projectId,
                           const std::wstring& suiteId, const std::wstring& version,
                           std::vector<Cutline>& cutlines) {
    // Checked before the path is built, because an empty id would leave an empty segment in it and
    // the request would address something other than a component.
    if (AnyEmpty(projectId, suiteId, version)) {
        return FailArgument(err, L"GetCutlineOfComponent");
    }
    const auto path = SuitePath(Endpoint::ComponentPlaceholders, projectId, suiteId)
                          .Query(L"version", version)
                          .Text();
    const auto answer =
        GetStructure(err, path, rc::WithShape(rc::Answer::DataAnyType, rc::IsJsonArray),
                     L"GetCutlineOfComponent");
    if (!answer) {
        return false;
    }
    AppendRecords(answer.Payload(), cutlines, ZelPayloadProcessor::CreateCutlineByJson);
    return true;
}

bool GetDownloadUrlOfComponent(ErrorCode& err, const std::wstring& projectId,
                               const std::wstring& suiteId, const std::wstring& version,
                               std::wstring& url) {
    // The version check matters here because the version is the last path segment. Without it the
    // path would shrink to little more than ".../suite/{suiteId}", which DeleteComponent requests
    // with the same GET method.
    if (AnyEmpty(projectId, suiteId, version)) {
        return FailArgument(err, L"GetDownloadUrlOfComponent");
    }
    const auto path = SuitePath(Endpoint::ComponentVersion, projectId, suiteId)
                          .Fill(L"{version}", version)
                          .Text();
    const auto answer =
        GetStructure(err, path, rc::WithShape(rc::Answer::DataAnyType, rc::IsJsonString),
                     L"GetDownloadUrlOfComponent");
    if (!answer) {
        return false;
    }
    url = fromStringT(answer.Payload().as_string());
    return true;
}

bool GetAllFamilyTypeInfosOfComponent(ErrorCode& err, const std::wstring& projectId,
                                      const std::wstring& suiteId, const std::wstring& version,
                                      std::wstring& info) {
    if (AnyEmpty(projectId, suiteId, version)) {
        return FailArgument(err, L"GetAllFamilyTypeInfosOfComponent");
    }
    // The version goes into the query for the list of all types, while
    // GetFamilyTypeInfoOfComponent puts it into the path. The two templates are not
    // interchangeable.
    const auto path = SuitePath(Endpoint::ComponentFamilyTypes, projectId, suiteId)
                          .Query(L"version", version)
                          .Text();
    return ReadDataObjectText(err, rc::ServiceRequest(ServiceKey::Structure, methods::GET, path),
                              LogName(L"GetAllFamilyTypeInfosOfComponent"), info);
}

bool GetFamilyTypeInfoOfComponent(ErrorCode& err, const std::wstring& projectId,
                                  const std::wstring& suiteId, const std::wstring& version,
                                  const std::wstring& name, std::wstring& info) {
    if (AnyEmpty(projectId, suiteId, name, version)) {
        return FailArgument(err, L"GetFamilyTypeInfoOfComponent");
    }
    // The type is chosen by `name` in the query, next to the version in the path; hence the name
    // is among the arguments that must not be empty.
    const auto path = SuitePath(Endpoint::ComponentFamilyInfo, projectId, suiteId)
                          .Fill(L"{version}", version)
                          .Query(L"name", name)
                          .Text();
    return ReadDataObjectText(err, rc::ServiceRequest(ServiceKey::Structure, methods::GET, path),
                              LogName(L"GetFamilyTypeInfoOfComponent"), info);
}

bool GetXmlInfoOfComponent(ErrorCode& err, const std::wstring& projectId,
                           const std::wstring& suiteId, const std::wstring& version,
                           std::wstring& xml) {
    if (AnyEmpty(projectId, suiteId, version)) {
        return FailArgument(err, L"GetXmlInfoOfComponent");
    }
    const auto path =
        SuitePath(Endpoint::ComponentXml, projectId, suiteId).Query(L"version", version).Text();
    // The response is kept in a variable because its body is read after the status has been
    // accepted. The body is the XML itself and not a {"code", "msg", "data"} envelope, so a rule
    // that looks for "data" would not fit.
    const auto response = rc::ServiceRequest(ServiceKey::Structure, methods::GET, path).Send(err);
    if (!rc::ReadAnswer(response, rc::Answer::StatusOnly, LogName(L"GetXmlInfoOfComponent"))
             .Read()) {
        return false;
    }
    // UTF-8 whatever the content type says; a malformed sequence becomes U+FFFD.
    xml = utils::Utf8ToUnicode(response.extract_utf8string(true).get());
    return true;
}

bool IsComponentExist(ErrorCode& err, const std::wstring& projectId, const std::wstring& id,
                      bool& exist) {
    if (AnyEmpty(projectId, id)) {
        return FailArgument(err, L"IsComponentExist");
    }
    const auto path = rc::RequestPath(Endpoint::ComponentExists)
                          .Fill(L"{projectId}", projectId)
                          .Fill(L"{id}", id)
                          .Text();
    const auto answer = GetStructure(
        err, path, rc::WithShape(rc::Answer::DataAnyType, HoldsBooleanExist), L"IsComponentExist");
    if (!answer) {
        return false;
    }
    // The return value says whether the service gave a usable answer, `exist` what that answer
    // was. After a false return `exist` has not been written and must not be taken as "absent".
    exist = answer.Payload().at(ZSTR("exist")).as_bool();
    return true;
}

std::wstring GetFamilyFileUrl(ErrorCode& err, const std::wstring& projectId,
                              const std::wstring& familyId, const std::wstring& familyVersion) {
    if (AnyEmpty(projectId, familyId, familyVersion)) {
        // The message names the three parameters and has no operation name, so FailArgument does
        // not fit. The result of RefuseArgument is dropped because this operation reports failure
        // by returning empty text.
        rc::RefuseArgument(
            err, {ErrorValue::FAILED, {}, L"projectId or familyId or familyVersion is empty"});
        return std::wstring();
    }
    // The family id takes the place of the suite id, which makes this the same request as
    // GetDownloadUrlOfComponent; only the reading of the answer and the logging differ.
    const auto path = SuitePath(Endpoint::ComponentVersion, projectId, familyId)
                          .Fill(L"{version}", familyVersion)
                          .Text();
    const auto response = rc::ServiceRequest(ServiceKey::Structure, methods::GET, path).Send(err);
    if (!rc::ReadAnswer(response, rc::Answer::StatusOnly, kFamilyFileUrlLog).Read()) {
        return std::wstring();
    }
    // get() waits until the whole body has arrived. An answer that cannot be parsed or lacks
    // "data" is logged and becomes empty text without `err` being passed along, so callers should
    // test the returned text and not only `err`.
    return FamilyFileUrlOf(response.extract_utf8string(true).get()).value_or(std::wstring());
}

// ===== Upload, upgrade, addition and deletion ==================================================

bool UploadComponent(ErrorCode& err, const std::wstring& projectId, const std::wstring& body,
                     Component& component) {
    // Only emptiness is tested. The body is not parsed here and goes out as the caller wrote it,
    // so the caller is responsible for its being what the service expects.
    if (AnyEmpty(projectId, body)) {
        return FailArgument(err, L"UploadComponent");
    }
    const auto path =
        rc::RequestPath(Endpoint::ComponentUpload).Fill(L"{projectId}", projectId).Text();
    return ReadChangedComponent(
        err, rc::ServiceRequest(ServiceKey::Structure, methods::POST, path).TextBody(body),
        LogName(L"UploadComponent"), ComponentAnswer::Upload, component);
}

bool UpgradeComponent(ErrorCode& err, const std::wstring& projectId, const std::wstring& suiteId,
                      const std::wstring& body, Component& component) {
    if (AnyEmpty(projectId, suiteId, body)) {
        return FailArgument(err, L"UpgradeComponent");
    }
    // SuitePath already fills both placeholders of this template, so Text() can follow at once.
    // The request differs from an upload in its PUT method and in addressing an existing suite.
    const auto path = SuitePath(Endpoint::ComponentUpgrade, projectId, suiteId).Text();
    return ReadChangedComponent(
        err, rc::ServiceRequest(ServiceKey::Structure, methods::PUT, path).TextBody(body),
        LogName(L"UpgradeComponent"), ComponentAnswer::Upgrade, component);
}

bool AddComponentsWithIds(ErrorCode& err, const std::map<std::wstring, std::wstring>& ids,
                          const std::wstring& projectId) {
    const auto path = rc::RequestPath(Endpoint::LocalComponents).Fill(L"{projectId}", projectId);
    // The body is finished JSON text from LocalComponentsBody, hence TextBody and not Body, which
    // the other operations give a JSON value.
    const auto response = rc::ServiceRequest(ServiceKey::Structure, methods::POST, path)
                              .TextBody(LocalComponentsBody(ids))
                              .Send(err);
    // The one component operation that lets the REST SDK test the content type.
    return rc::ReadAnswer(response, kSuccessTextAnswer, L"[ZELSDK]Project::AddComponentsWithIds")
        .Accepted();
}

bool DeleteComponent(ErrorCode& err, const std::wstring& projectId, const std::wstring& suiteId,
                     bool& deleted) {
    if (AnyEmpty(projectId, suiteId)) {
        return FailArgument(err, L"DeleteComponent");
    }
    const auto path = SuitePath(Endpoint::ComponentSuite, projectId, suiteId).Text();
    const auto answer = GetStructure(
        err, path, rc::WithShape(rc::Answer::DataAnyType, rc::IsJsonBoolean), L"DeleteComponent");
    if (!answer) {
        return false;
    }
    // Two results again: a true return with `deleted` false means that the service answered
    // properly but reported false. Callers need both values to know that the component is gone.
    deleted = answer.Payload().as_bool();
    return true;
}

}  // namespace ZelWebService
}  // namespace zel
