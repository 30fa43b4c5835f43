#include <array>
#include <iterator>

#include "Bedrock/Utils.h"
#include "ZelLogging/ILogManager.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

namespace {

// The index of the member's text among `names`; -1 when the member is missing, not a string or
// matches no name exactly.
template <size_t N>
int IndexOfName(const web::json::value* member, const utility::char_t* const (&names)[N]) {
    if (member == nullptr || !member->is_string()) {
        return -1;
    }
    const auto& text = member->as_string();
    for (size_t index = 0; index < N; ++index) {
        if (text == names[index]) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

// A string member as UTF-8 into `out`; `out` is left as it is when the member is missing or not
// a string.
void ReadUtf8(const web::json::value* member, std::string& out) {
    if (member != nullptr && member->is_string()) {
        AssignUtf8(out, member->as_string());
    }
}

// An integral number in decimal, whole whatever its width.
std::wstring IntegralToText(const web::json::number& number) {
    if (number.is_int64()) {
        return utils::toWstring(static_cast<long long>(number.to_int64()));
    }
    return utils::toWstring(static_cast<unsigned long long>(number.to_uint64()));
}

// The members a standard property is read from.
enum PropertyMember : size_t { kPropertyId, kValueType, kStringValue, kIntValue, kDoubleValue };
constexpr FieldName kPropertyMembers[] = {ZSTR("propertyId"), ZSTR("valueType"),
                                          ZSTR("stringValue"), ZSTR("intValue"),
                                          ZSTR("doubleValue")};
using PropertyMembers = std::array<const web::json::value*, std::size(kPropertyMembers)>;

// The value text of a standard property: "stringValue", then "intValue", then "doubleValue",
// each later one that is present with its type replacing an earlier one.
std::wstring StandardPropertyValue(const PropertyMembers& member) {
    std::wstring value = StringText(member[kStringValue]);
    if (const auto* integral = member[kIntValue]; integral && integral->is_integer()) {
        value = IntegralToText(integral->as_number());
    }
    // Any number: JSON does not tell 3 from 3.0, so an integral double keeps its value.
    if (const auto* real = member[kDoubleValue]; real && real->is_number()) {
        value = utils::toWstring(real->as_double());
    }
    return value;
}

// One standard property into a fresh one.
void ReadStandardProperty(const web::json::value& element,
                          http::ZELProjectStandardProperty& property) {
    const PropertyMembers member = FindFields(element, kPropertyMembers);
    ReadUtf8(member[kPropertyId], property.propertyId);
    ReadUtf8(member[kValueType], property.valueType);
    property.value = StandardPropertyValue(member);
}

// The project's size when it is an integral number that fits 64 bits; otherwise 0.
int64_t SizeOf(const web::json::value* size) {
    if (size == nullptr || !size->is_integer() || !size->as_number().is_int64()) {
        return 0;
    }
    return size->as_number().to_int64();
}

// The members a project is read from.
enum ProjectMember : size_t {
    kCreationTime,
    kDescription,
    kId,
    kName,
    kOwner,
    kSize,
    kGridType,
    kStatus,
    kStandardProperties
};
constexpr FieldName kProjectMembers[] = {
    ZSTR("creationTime"), ZSTR("description"), ZSTR("id"),
    ZSTR("name"),         ZSTR("owner"),       ZSTR("size"),
    ZSTR("gridType"),     ZSTR("status"),      ZSTR("standardProperties")};

void LogError(const std::wstring& text) {
    ILogManager::Get()->Error(L"[ZELSDK]" + text);
}

}  // namespace

http::ZELHTTPPayloadProject CreatePayloadProjectByJson(const web::json::value& project) {
    const auto member = FindFields(project, kProjectMembers);
    http::ZELHTTPPayloadProject result;
    result.creationTime = StringText(member[kCreationTime]);
    result.description = StringText(member[kDescription]);
    result.id = StringText(member[kId]);
    result.name = StringText(member[kName]);
    result.owner = StringText(member[kOwner]);
    result.size = SizeOf(member[kSize]);
    result.gridType = IndexOfName(member[kGridType], GridTypeNames);
    result.status = IndexOfName(member[kStatus], ProjectStatusNames);
    if (member[kStandardProperties] != nullptr) {
        AppendArray(*member[kStandardProperties], result.standardProperties, ReadStandardProperty);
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
