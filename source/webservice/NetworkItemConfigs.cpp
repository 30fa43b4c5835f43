/*
 * Creates, updates and reads the configurations of building items and writes the configuration of
 * a project scope, all through the Project service. Creating and updating an item share one writer
 * that judges the answer by its status alone. The two readers take the whole body and fill records
 * from its "data". A successful answer without usable "data" still counts as success there, so
 * true does not prove that a record was filled.
 */
#include <string>
#include <utility>

#include "Bedrock/Utils.h"
#include "ErrorValue.h"
#include "ZelLogging/ILogManager.h"
#include "datamodel/EnumTexts.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkBuildingItems.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/NetworkItemConfigs.h"
#include "webservice/RequestCore.h"
#include "webservice/ServiceAnswer.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {

namespace rc = core;

namespace {

using web::http::methods;
using ZelPayloadProcessor::FindField;

// The types that are not a building item's own configurations: refused by the update.
bool IsItemConfigType(ConfigType type) {
    // Written as an exclusion, so a newly added ConfigType passes the update's check until it is
    // listed here.
    return type != ConfigType::SpaceConfig && type != ConfigType::GridConfig &&
           type != ConfigType::SubItem;
}

// Serves both create and update; the caller supplies the method and the path. The response is
// tested before it is dereferenced, and an empty one gives false without being read as an answer.
bool WriteItemConfig(ErrorCode& err, const std::wstring& operation, const web::http::method& method,
                     const rc::RequestPath& path, const std::wstring& document, ConfigType type) {
    const auto response = SendConfigEnvelope(err, operation, method, path, document, type);
    return response &&
           rc::ReadAnswer(*response, rc::Answer::StatusOnly, ConfigLogName(operation)).Accepted();
}

// Takes a string member into `target`; anything else leaves it.
void TakeString(const web::json::value& object, const utility::string_t& name,
                std::wstring& target) {
    // The kind is tested first because as_string throws on a value that is not a string. A
    // missing, null or numeric member therefore leaves `target` with its former text.
    const auto* member = FindField(object, name);
    if (member != nullptr && member->is_string()) {
        target = fromStringT(member->as_string());
    }
}

// The argument check of the scope configuration: its line only, nothing assigned.
rc::ArgumentRefusal ScopeConfigArgumentRefusal(const wchar_t* argument) {
    return {0, {}, {}, rc::EmptyArgumentLine(L"[ZELSDK]UpdateProjectConfig", argument)};
}

// The scope configuration's answer: the status alone, nothing logged.
constexpr rc::AnswerRule kQuietStatusOnly = rc::Answer::StatusOnly.WithoutStatusLine();

}  // namespace

// Takes any type, without the check UpdateProjectItemConfig makes. The type is used twice, as a
// name in the path and again for the envelope around the document.
bool CreateProjectItemConfig(ErrorCode& err, const std::wstring& subItemId, ConfigType type,
                             const std::wstring& document, const std::wstring& projectId) {
    const auto path = rc::RequestPath(Endpoint::SubItemConfigOfType)
                          .Fill(L"{projectId}", projectId)
                          .Fill(L"{subItemId}", subItemId)
                          .Fill(L"{configType}", GetConfigTypeName(type));
    return WriteItemConfig(err, L"CreateProjectItemConfig", methods::POST, path, document, type);
}

bool GetProjectItemConfig(ErrorCode& err, ProjectItemConfig& record, const std::wstring& projectId,
                          const std::wstring& subItemId, ConfigType type, int version) {
    // Set ahead of the request, so the record carries the requested type even when the call fails.
    record.configType = type;
    const auto path = rc::RequestPath(Endpoint::ItemConfigVersion)
                          .Fill(L"{projectId}", projectId)
                          .Fill(L"{subItemId}", subItemId)
                          .Fill(L"{configType}", GetConfigTypeName(type))
                          .Fill(L"{version}", utils::toWstring(version))
                          .Text();
    const auto response = rc::ServiceRequest(ServiceKey::Project, methods::GET, path).Send(err);
    const auto answer =
        rc::ReadAnswer(response, rc::Answer::WholeBody, ConfigLogName(L"GetProjectItemConfig"));
    if (!answer) {
        return false;
    }
    const auto& body = answer.Payload();
    const auto* data = FindField(body, ZSTR("data"));
    // Without an object here the call still gives true, and apart from its type the record stays
    // as the caller passed it.
    if (data != nullptr && data->is_object()) {
        TakeString(*data, ZSTR("scopeEntityId"), record.id);
        ReadStoredConfig(*data, record);
    }
    return true;
}

bool UpdateProjectItemConfig(ErrorCode& err, const std::wstring& subItemId, ConfigType type,
                             int version, const std::wstring& document,
                             const std::wstring& projectId) {
    // Refused before a path is built, so nothing is sent for these types.
    if (!IsItemConfigType(type)) {
        return rc::RefuseArgument(
            err, {ErrorValue::FAILED, {}, L"UpdateProjectItemConfig::参数输入有误"});
    }
    const auto path = rc::RequestPath(Endpoint::SubItemConfigVersion)
                          .Fill(L"{projectId}", projectId)
                          .Fill(L"{subItemId}", subItemId)
                          .Fill(L"{configType}", GetConfigTypeName(type))
                          .Fill(L"{version}", utils::toWstring(version));
    return WriteItemConfig(err, L"UpdateProjectItemConfig", methods::PUT, path, document, type);
}

bool GetLatestConfigByProjectIdAndOwnerId(ErrorCode& err, std::vector<ProjectItemConfig>& records,
                                          int& revision, const std::wstring& projectId,
                                          const std::wstring& bindId, ConfigType type) {
    // Tells a list that was not read from one that was empty: -1 stays after a failed request or
    // an answer without an array, while an empty array sets 0 below.
    revision = -1;
    const auto path = rc::RequestPath(Endpoint::BinderLatestConfigs)
                          .Fill(L"{projectId}", projectId)
                          .Fill(L"{bindId}", bindId)
                          .Fill(L"{configType}", GetConfigTypeName(type))
                          .Text();
    const auto response = rc::ServiceRequest(ServiceKey::Project, methods::GET, path).Send(err);
    const auto answer = rc::ReadAnswer(response, rc::Answer::WholeBody,
                                       ConfigLogName(L"GetLatestConfigByProjectIdAndOwnerId"));
    if (!answer) {
        return false;
    }
    const auto& body = answer.Payload();
    const auto* data = FindField(body, ZSTR("data"));
    // Counts as success, but `records` keeps its old content because the replacement further down
    // is not reached.
    if (data == nullptr || !data->is_array()) {
        return true;
    }
    // Goes on after this, so the caller's records are replaced by an empty list.
    if (data->size() == 0) {
        revision = 0;
    }
    // Sub-items are identified by their own "id", other configurations by the entity they belong
    // to.
    const auto idKey = type == ConfigType::SubItem ? ZSTR("id") : ZSTR("scopeEntityId");
    // Filled apart and moved over at the end: the result replaces the caller's records and is not
    // appended to them, and an exception midway leaves them unchanged.
    std::vector<ProjectItemConfig> read;
    read.reserve(data->size());
    for (const auto& element : data->as_array()) {
        auto& record = read.emplace_back();
        TakeString(element, idKey, record.id);
        record.configType = type;
        // Later elements overwrite earlier ones, so revisions 3, 7, 5 give 5 and not the highest.
        // An element without the number keeps the value so far; if none has it, -1 remains.
        if (const auto* number = ZelPayloadProcessor::FindInt32Field(element, ZSTR("revision"))) {
            revision = number->as_number().to_int32();
        }
        ReadStoredConfig(element, record);
    }
    records = std::move(read);
    return true;
}

bool UpdateProjectConfig(ErrorCode& err, const std::wstring& configText,
                         const std::wstring& scopeEntityId, ConfigType type) {
    // The text is tested before the id, so when both are empty only "configContent" is reported.
    if (configText.empty()) {
        return rc::RefuseArgument(err, ScopeConfigArgumentRefusal(L"configContent"));
    }
    if (scopeEntityId.empty()) {
        return rc::RefuseArgument(err, ScopeConfigArgumentRefusal(L"projectId"));
    }
    const auto path = rc::RequestPath(Endpoint::ScopeConfigOfType)
                          .Fill(L"{scope}", GetScopeName(ConfigScope::Project))
                          .Fill(L"{scopeEntityId}", scopeEntityId)
                          .Fill(L"{configType}", GetConfigTypeName(type))
                          .Text();
    // The parsed text is itself the body, with no envelope around it as the item configurations
    // have.
    const auto response = rc::ServiceRequest(ServiceKey::Project, methods::POST, path)
                              .Body(web::json::value::parse(toStringT(configText)))
                              .Send(err);
    return rc::ReadAnswer(response, kQuietStatusOnly).Accepted();
}

}  // namespace ZelWebService
}  // namespace zel
