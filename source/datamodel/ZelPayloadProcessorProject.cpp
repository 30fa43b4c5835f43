#include "Bedrock/Utils.h"
#include "ZelLogging/ILogManager.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

namespace {

using http::ZELHTTPPayloadProject;
using http::ZELProjectStandardProperty;

// An integral number in decimal, whole whatever its width.
std::wstring IntegralToText(const web::json::number& number) {
    if (number.is_int64()) {
        return utils::toWstring(static_cast<long long>(number.to_int64()));
    }
    return utils::toWstring(static_cast<unsigned long long>(number.to_uint64()));
}

// An integer replaces the value text.
void ReplaceValueByInteger(const web::json::value* member, ZELProjectStandardProperty& property) {
    if (member != nullptr && member->is_integer()) {
        property.value = IntegralToText(member->as_number());
    }
}

// Any number: JSON does not tell 3 from 3.0, so an integral double keeps its value.
void ReplaceValueByReal(const web::json::value* member, ZELProjectStandardProperty& property) {
    if (member != nullptr && member->is_number()) {
        property.value = utils::toWstring(member->as_double());
    }
}

// The value text comes from "stringValue", then "intValue", then "doubleValue", each later one
// that is present with its type replacing an earlier one.
const Member<ZELProjectStandardProperty> kPropertyMembers[] = {
    {ZSTR("propertyId"), AsUtf8<&ZELProjectStandardProperty::propertyId>},
    {ZSTR("valueType"), AsUtf8<&ZELProjectStandardProperty::valueType>},
    {ZSTR("stringValue"), AsText<&ZELProjectStandardProperty::value>},
    {ZSTR("intValue"), ReplaceValueByInteger},
    {ZSTR("doubleValue"), ReplaceValueByReal},
};

void ReadStandardProperty(const web::json::value& element, ZELProjectStandardProperty& property) {
    ReadMembers(element, kPropertyMembers, property);
}

// Appends the properties of an array; none for any other value.
void AppendStandardProperties(const web::json::value* member, ZELHTTPPayloadProject& project) {
    if (member != nullptr) {
        AppendArray(*member, project.standardProperties, ReadStandardProperty);
    }
}

const Member<ZELHTTPPayloadProject> kProjectMembers[] = {
    {ZSTR("creationTime"), AsText<&ZELHTTPPayloadProject::creationTime>},
    {ZSTR("description"), AsText<&ZELHTTPPayloadProject::description>},
    {ZSTR("id"), AsText<&ZELHTTPPayloadProject::id>},
    {ZSTR("name"), AsText<&ZELHTTPPayloadProject::name>},
    {ZSTR("owner"), AsText<&ZELHTTPPayloadProject::owner>},
    {ZSTR("size"), AsInt64<&ZELHTTPPayloadProject::size>},
    {ZSTR("gridType"), AsNameIndex<&ZELHTTPPayloadProject::gridType, GridTypeNames>},
    {ZSTR("status"), AsNameIndex<&ZELHTTPPayloadProject::status, ProjectStatusNames>},
    {ZSTR("standardProperties"), AppendStandardProperties},
};

// One project into a fresh one, which spares moving it into the list.
void ReadProject(const web::json::value& element, ZELHTTPPayloadProject& project) {
    ReadMembers(element, kProjectMembers, project);
}

void LogError(const std::wstring& text) {
    ILogManager::Get()->Error(L"[ZELSDK]" + text);
}

}  // namespace

http::ZELHTTPPayloadProject CreatePayloadProjectByJson(const web::json::value& project) {
    return RecordByMembers<ZELHTTPPayloadProject>(project, kProjectMembers);
}

void CreatePayloadProjectsByJson(const web::json::value& value,
                                 std::vector<http::ZELHTTPPayloadProject>& projects) {
    ReplaceWithArray(value, projects, ReadProject);
}

bool CreateResourceLimitByJson(const web::json::value& body,
                               http::ZELHTTPPayloadResourceLimit& limit) {
    if (body.is_null()) {
        LogError(L"jInfos is null.");
        return false;
    }
    const auto* data = FindField(body, ZSTR("data"));
    if (data == nullptr || !data->is_object()) {
        return false;
    }
    if (FindField(*data, ZSTR("projectNumber")) == nullptr) {
        LogError(L"异常，没有获取到projectNumber字段");
        return false;
    }
    limit.projectNumber = GetIntegerField(*data, ZSTR("projectNumber"));
    if (FindField(*data, ZSTR("spaceSize")) == nullptr) {
        LogError(L"异常，没有获取到spaceSize");
        return false;
    }
    limit.spaceSize = GetIntegerField(*data, ZSTR("spaceSize"));
    return true;
}

}  // namespace ZelPayloadProcessor
}  // namespace zel
