#include <cmath>
#include <cstdio>

#include "Bedrock/Utils.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

namespace {

// A number in decimal, a fraction cut toward zero first; empty when the member is missing, not
// a number, or beyond the range of a double.
std::wstring NumberFieldAsText(const web::json::value& element, const utility::string_t& name) {
    const auto* member = FindField(element, name);
    if (member == nullptr || !member->is_number()) {
        return std::wstring();
    }
    const auto& number = member->as_number();
    if (number.is_int64()) {
        return utils::toWstring(static_cast<long long>(number.to_int64()));
    }
    if (number.is_uint64()) {
        return utils::toWstring(static_cast<unsigned long long>(number.to_uint64()));
    }
    // A double may lie beyond every integer type; "%.0f" writes its whole part exactly, without
    // a decimal point or grouping whatever the locale.
    const double value = member->as_double();
    if (!std::isfinite(value)) {
        return std::wstring();
    }
    const double whole = std::trunc(value) + 0.0;  // -0 becomes 0
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", whole);
    return utils::toWstring(std::string(text));
}

// An integral number that fits 64 bits; 0 otherwise.
int64_t Int64Field(const web::json::value& element, const utility::string_t& name) {
    const auto* member = FindField(element, name);
    if (member == nullptr || !member->is_integer() || !member->as_number().is_int64()) {
        return 0;
    }
    return member->as_number().to_int64();
}

}  // namespace

http::ZELHTTPPayloadTemplate CreatePayloadTemplateByJson(const web::json::value& element) {
    http::ZELHTTPPayloadTemplate result;
    result.id = GetStringField(element, ZSTR("id"));
    result.templateName = GetStringField(element, ZSTR("templateName"));
    result.srcProjectId = GetStringField(element, ZSTR("srcProjectId"));
    return result;
}

TemplateInfo CreateTemplateInfoByJson(const web::json::value& element) {
    TemplateInfo result;
    result.id = GetStringField(element, ZSTR("id"));
    result.name = GetStringField(element, ZSTR("name"));
    result.uri = GetStringField(element, ZSTR("uri"));
    result.samplePlateFrom = GetStringField(element, ZSTR("samplePlateFrom"));
    result.specialty = GetStringField(element, ZSTR("specialty"));
    result.templateId = GetStringField(element, ZSTR("templateId"));
    result.projectId = GetStringField(element, ZSTR("projectId"));
    result.size = GetStringField(element, ZSTR("size"));
    result.createTime = GetStringField(element, ZSTR("createTime"));
    result.updateTime = GetStringField(element, ZSTR("updateTime"));
    return result;
}

http::ZELHTTPTemplateFileInfo CreateTemplateFileInfoByJson(const web::json::value& element) {
    http::ZELHTTPTemplateFileInfo result;
    result.id = GetStringField(element, ZSTR("id"));
    result.templateId = GetStringField(element, ZSTR("templateId"));
    result.samplePlateId = GetStringField(element, ZSTR("samplePlateId"));
    result.type = GetStringField(element, ZSTR("type"));
    result.datasetId = GetStringField(element, ZSTR("datasetId"));
    result.projectId = GetStringField(element, ZSTR("projectId"));
    result.samplePlateFrom = GetStringField(element, ZSTR("samplePlateFrom"));
    result.uri = GetStringField(element, ZSTR("uri"));
    return result;
}

http::ZELHTTPFileResourceInfo CreateFileResourceInfoByJson(const web::json::value& element) {
    http::ZELHTTPFileResourceInfo result;
    result.id = NumberFieldAsText(element, ZSTR("id"));
    result.name = GetStringField(element, ZSTR("name"));
    result.size = Int64Field(element, ZSTR("size"));
    result.type = GetStringField(element, ZSTR("type"));
    return result;
}

}  // namespace ZelPayloadProcessor
}  // namespace zel
