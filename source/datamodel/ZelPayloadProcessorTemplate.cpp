/*
 * Turns JSON objects about templates and their files into records. Each record type has a constant
 * table that pairs a JSON key with the reader filling one field, and each public function hands
 * its element and the matching table to RecordByMembers. Reading one more field therefore takes
 * one more table row and no new function.
 */
#include <cmath>

#include "Bedrock/Utils.h"
#include "datamodel/NumericId.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "datamodel/ZelPayloadProcessorTemplate.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

namespace {

// A number in decimal, a fraction cut toward zero first; empty when the member is missing, not
// a number, or no integer of the 64-bit range.
std::wstring NumberAsText(const web::json::value* member) {
    // The null test comes first because the conversion dereferences the member. A failed
    // conversion and a missing member both end as empty text, so callers cannot tell them apart.
    return member != nullptr ? NumericIdText(*member).value_or(std::wstring()) : std::wstring();
}

using http::ZELHTTPFileResourceInfo;
using http::ZELHTTPPayloadTemplate;
using http::ZELHTTPTemplateFileInfo;

// Takes the member and the record like the other readers, so it can stand in a table row. It
// assigns in every case: a null member or an unusable number makes the id empty.
void ReadResourceId(const web::json::value* member, ZELHTTPFileResourceInfo& info) {
    info.id = NumberAsText(member);
}

// Keys are matched as text, so a misspelt key still compiles and its field just stays unfilled,
// while a wrong field name does not compile.
const Member<ZELHTTPPayloadTemplate> kTemplateMembers[] = {
    {ZSTR("id"), AsText<&ZELHTTPPayloadTemplate::id>},
    {ZSTR("templateName"), AsText<&ZELHTTPPayloadTemplate::templateName>},
    {ZSTR("srcProjectId"), AsText<&ZELHTTPPayloadTemplate::srcProjectId>},
};

// Size and both times are texts here too, so a number under one of these keys does not fill its
// field.
const Member<TemplateInfo> kTemplateInfoMembers[] = {
    {ZSTR("id"), AsText<&TemplateInfo::id>},
    {ZSTR("name"), AsText<&TemplateInfo::name>},
    {ZSTR("uri"), AsText<&TemplateInfo::uri>},
    {ZSTR("samplePlateFrom"), AsText<&TemplateInfo::samplePlateFrom>},
    {ZSTR("specialty"), AsText<&TemplateInfo::specialty>},
    {ZSTR("templateId"), AsText<&TemplateInfo::templateId>},
    {ZSTR("projectId"), AsText<&TemplateInfo::projectId>},
    {ZSTR("size"), AsText<&TemplateInfo::size>},
    {ZSTR("createTime"), AsText<&TemplateInfo::createTime>},
    {ZSTR("updateTime"), AsText<&TemplateInfo::updateTime>},
};

const Member<ZELHTTPTemplateFileInfo> kTemplateFileMembers[] = {
    {ZSTR("id"), AsText<&ZELHTTPTemplateFileInfo::id>},
    {ZSTR("templateId"), AsText<&ZELHTTPTemplateFileInfo::templateId>},
    {ZSTR("samplePlateId"), AsText<&ZELHTTPTemplateFileInfo::samplePlateId>},
    {ZSTR("type"), AsText<&ZELHTTPTemplateFileInfo::type>},
    {ZSTR("datasetId"), AsText<&ZELHTTPTemplateFileInfo::datasetId>},
    {ZSTR("projectId"), AsText<&ZELHTTPTemplateFileInfo::projectId>},
    {ZSTR("samplePlateFrom"), AsText<&ZELHTTPTemplateFileInfo::samplePlateFrom>},
    {ZSTR("uri"), AsText<&ZELHTTPTemplateFileInfo::uri>},
};

// The id needs its own reader because it arrives as a number but is kept as text; AsText takes
// strings only.
const Member<ZELHTTPFileResourceInfo> kFileResourceMembers[] = {
    {ZSTR("id"), ReadResourceId},
    {ZSTR("name"), AsText<&ZELHTTPFileResourceInfo::name>},
    {ZSTR("size"), AsInt64<&ZELHTTPFileResourceInfo::size>},
    {ZSTR("type"), AsText<&ZELHTTPFileResourceInfo::type>},
};

}  // namespace

http::ZELHTTPPayloadTemplate CreatePayloadTemplateByJson(const web::json::value& element) {
    return RecordByMembers<ZELHTTPPayloadTemplate>(element, kTemplateMembers);
}

TemplateInfo CreateTemplateInfoByJson(const web::json::value& element) {
    return RecordByMembers<TemplateInfo>(element, kTemplateInfoMembers);
}

http::ZELHTTPTemplateFileInfo CreateTemplateFileInfoByJson(const web::json::value& element) {
    return RecordByMembers<ZELHTTPTemplateFileInfo>(element, kTemplateFileMembers);
}

http::ZELHTTPFileResourceInfo CreateFileResourceInfoByJson(const web::json::value& element) {
    return RecordByMembers<ZELHTTPFileResourceInfo>(element, kFileResourceMembers);
}

}  // namespace ZelPayloadProcessor
}  // namespace zel
