#include "Bedrock/Utils.h"
#include "ZelLogging/ILogManager.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

namespace {

// The index of the text among `names`; -1 when the member is missing, not a string or matches
// no name exactly.
template <size_t N>
int IndexOfName(const web::json::object& members, FieldName member,
                const utility::char_t* const (&names)[N]) {
    const auto* field = FindField(members, member);
    if (field == nullptr || !field->is_string()) {
        return -1;
    }
    const auto& text = field->as_string();
    for (size_t index = 0; index < N; ++index) {
        if (text == names[index]) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

// A string member as UTF-8; empty when missing or not a string.
std::string StringFieldAsUtf8(const web::json::object& members, FieldName name) {
    const auto* field = FindField(members, name);
    return field != nullptr && field->is_string() ? ToUtf8(field->as_string()) : std::string();
}

// An integral number in decimal, whole whatever its width.
std::wstring IntegralToText(const web::json::number& number) {
    if (number.is_int64()) {
        return utils::toWstring(static_cast<long long>(number.to_int64()));
    }
    return utils::toWstring(static_cast<unsigned long long>(number.to_uint64()));
}

// The value text of a standard property: "stringValue", then "intValue", then "doubleValue",
// each later one that is present with its type replacing an earlier one.
std::wstring StandardPropertyValue(const web::json::object& element) {
    std::wstring value = GetStringField(element, ZSTR("stringValue"));
    if (const auto* integral = FindField(element, ZSTR("intValue"));
        integral && integral->is_integer()) {
        value = IntegralToText(integral->as_number());
    }
    // Any number: JSON does not tell 3 from 3.0, so an integral double keeps its value.
    if (const auto* real = FindField(element, ZSTR("doubleValue")); real && real->is_number()) {
        value = utils::toWstring(real->as_double());
    }
    return value;
}

http::ZELProjectStandardProperty CreateStandardPropertyByJson(const web::json::value& element) {
    const auto& members = MembersOf(element);
    http::ZELProjectStandardProperty property;
    property.propertyId = StringFieldAsUtf8(members, ZSTR("propertyId"));
    property.valueType = StringFieldAsUtf8(members, ZSTR("valueType"));
    property.value = StandardPropertyValue(members);
    return property;
}

// The project's size when it is an integral number that fits 64 bits; otherwise 0.
int64_t SizeField(const web::json::object& project) {
    const auto* size = FindField(project, ZSTR("size"));
    if (size == nullptr || !size->is_integer() || !size->as_number().is_int64()) {
        return 0;
    }
    return size->as_number().to_int64();
}

void LogError(const std::wstring& text) {
    ILogManager::Get()->Error(L"[ZELSDK]" + text);
}

}  // namespace

http::ZELHTTPPayloadProject CreatePayloadProjectByJson(const web::json::value& value) {
    const auto& project = MembersOf(value);
    http::ZELHTTPPayloadProject result;
    result.creationTime = GetStringField(project, ZSTR("creationTime"));
    result.description = GetStringField(project, ZSTR("description"));
    result.id = GetStringField(project, ZSTR("id"));
    result.name = GetStringField(project, ZSTR("name"));
    result.owner = GetStringField(project, ZSTR("owner"));
    result.size = SizeField(project);
    result.gridType = IndexOfName(project, ZSTR("gridType"), GridTypeNames);
    result.status = IndexOfName(project, ZSTR("status"), ProjectStatusNames);
    const auto* properties = FindField(project, ZSTR("standardProperties"));
    if (properties != nullptr) {
        AppendArray(*properties, result.standardProperties, CreateStandardPropertyByJson);
    }
    return result;
}

void CreatePayloadProjectsByJson(const web::json::value& value,
                                 std::vector<http::ZELHTTPPayloadProject>& projects) {
    ReplaceWithArray(value, projects, CreatePayloadProjectByJson);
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
