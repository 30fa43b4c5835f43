#include "datamodel/ZelPayloadProcessor.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

namespace {

using http::ZELHTTPShareRecord;

const TextMember<ZELHTTPShareRecord> kShareRecordTexts[] = {
    {_XPLATSTR("id"), &ZELHTTPShareRecord::id},
    {_XPLATSTR("shareId"), &ZELHTTPShareRecord::shareId},
    {_XPLATSTR("consumedId"), &ZELHTTPShareRecord::consumedId},
    {_XPLATSTR("name"), &ZELHTTPShareRecord::name},
    {_XPLATSTR("status"), &ZELHTTPShareRecord::status},
};

// The resource kind of a team's shared datasets.
const utility::char_t* const kDatasetResource = _XPLATSTR("DataSet");

// The array "data" of an answer body, or null.
const web::json::value* DataArray(const web::json::value& body) {
    const auto* data = FindField(body, _XPLATSTR("data"));
    return data != nullptr && data->is_array() ? data : nullptr;
}

// The string member of that name, or null.
const web::json::value* FindStringField(const web::json::value& object,
                                        const utility::string_t& name) {
    const auto* member = FindField(object, name);
    return member != nullptr && member->is_string() ? member : nullptr;
}

// The text of `idKey` of each element whose string `kindKey` equals `kind`, in order;
// elements without a string `idKey` are skipped.
std::vector<std::wstring> IdsOfKind(const web::json::value& elements,
                                    const utility::string_t& kindKey, const utility::string_t& kind,
                                    const utility::string_t& idKey) {
    std::vector<std::wstring> ids;
    for (const auto& element : elements.as_array()) {
        const auto* elementKind = FindStringField(element, kindKey);
        const auto* id = FindStringField(element, idKey);
        if (elementKind != nullptr && id != nullptr && elementKind->as_string() == kind) {
            ids.push_back(fromStringT(id->as_string()));
        }
    }
    return ids;
}

}  // namespace

http::ZELHTTPShareRecord CreateShareRecordByJson(const web::json::value& element) {
    http::ZELHTTPShareRecord record;
    ReadTextMembers(element, kShareRecordTexts, record);
    return record;
}

void CreateShareRecordsByJson(const web::json::value& body,
                              std::vector<http::ZELHTTPShareRecord>& records) {
    if (const auto* data = DataArray(body)) {
        ReplaceWithArray(*data, records, CreateShareRecordByJson);
    }
}

http::ZELHTTPShareContent CreateShareContentByJson(const web::json::value& element) {
    http::ZELHTTPShareContent content;
    const auto* dataset = FindField(element, _XPLATSTR("dataSet"));
    if (dataset != nullptr && dataset->is_object()) {
        content.id = GetStringField(*dataset, _XPLATSTR("id"));
        content.name = GetStringField(*dataset, _XPLATSTR("name"));
    }
    const auto* versions = FindField(element, _XPLATSTR("versions"));
    if (versions == nullptr || !versions->is_array()) {
        return content;
    }
    for (const auto& entry : versions->as_array()) {
        if (const auto* version = FindInt32Field(entry, _XPLATSTR("version"))) {
            content.versions.push_back(version->as_number().to_int32());
        }
    }
    return content;
}

void CreateShareContentsByJson(const web::json::value& body,
                               std::vector<http::ZELHTTPShareContent>& contents) {
    if (const auto* data = DataArray(body)) {
        ReplaceWithArray(*data, contents, CreateShareContentByJson);
    }
}

std::vector<std::wstring> CreateResourceIdsByJson(const web::json::value& body,
                                                  const std::wstring& resourceType) {
    const auto* data = DataArray(body);
    if (data == nullptr) {
        return {};
    }
    return IdsOfKind(*data, _XPLATSTR("resourceType"), toStringT(resourceType),
                     _XPLATSTR("resourceId"));
}

void CreateTeamIdByJson(const web::json::value& body, std::wstring& teamId) {
    const auto* data = DataArray(body);
    if (data == nullptr) {
        return;
    }
    for (const auto& element : data->as_array()) {
        if (const auto* id = FindStringField(element, _XPLATSTR("id"))) {
            teamId = fromStringT(id->as_string());
            return;
        }
    }
}

TeamSharedDatasetInfo CreateTeamSharedDatasetsByJson(const web::json::value& element) {
    TeamSharedDatasetInfo info;
    info.teamId = GetStringField(element, _XPLATSTR("teamId"));
    info.teamName = GetStringField(element, _XPLATSTR("teamName"));
    const auto* resources = FindField(element, _XPLATSTR("resources"));
    if (resources != nullptr && resources->is_array()) {
        info.resourceIds =
            IdsOfKind(*resources, _XPLATSTR("type"), kDatasetResource, _XPLATSTR("resourceId"));
    }
    return info;
}

}  // namespace ZelPayloadProcessor
}  // namespace zel
