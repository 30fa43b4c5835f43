/*
 * Turns JSON answers about shares, shared resources and teams into records and lists of ids.
 * Tables of Member entries pair a JSON name with a reader, and RecordByMembers or ReadMembers runs
 * them over one object; plain loops gather the id lists. Readers that take a whole body find their
 * elements through DataArray, so a body without a "data" array gives an empty list or leaves the
 * caller's output alone. The two readers of a team's datasets and folders are handed the array
 * itself. No state is kept between calls.
 */
#include "datamodel/ZelPayloadProcessorShare.h"

#include <memory>

#include "ZelNetwork/ZelWebService.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

namespace {

using http::ZELHTTPShareRecord;

using http::ZELHTTPShareContent;

const Member<ZELHTTPShareRecord> kShareRecordMembers[] = {
    {ZSTR("id"), AsText<&ZELHTTPShareRecord::id>},
    {ZSTR("shareId"), AsText<&ZELHTTPShareRecord::shareId>},
    {ZSTR("consumedId"), AsText<&ZELHTTPShareRecord::consumedId>},
    {ZSTR("name"), AsText<&ZELHTTPShareRecord::name>},
    {ZSTR("status"), AsText<&ZELHTTPShareRecord::status>},
};

// The resource kind of a team's shared datasets.
const utility::char_t* const kDatasetResource = ZSTR("DataSet");

// The array "data" of an answer body, or null.
const web::json::value* DataArray(const web::json::value& body) {
    const auto* data = FindField(body, ZSTR("data"));
    // The array test here is what lets callers use as_array() on the result, which throws on any
    // other kind of value.
    return data != nullptr && data->is_array() ? data : nullptr;
}

// The string member of that name, or null.
const web::json::value* FindStringField(const web::json::value& object,
                                        const utility::string_t& name) {
    const auto* member = FindField(object, name);
    // A number or null under this name counts as absent, so as_string() on a non-null result
    // cannot throw.
    return member != nullptr && member->is_string() ? member : nullptr;
}

// The text of `idKey` of each element whose string `kindKey` equals `kind`, in order;
// elements without a string `idKey` are skipped.
std::vector<std::wstring> IdsOfKind(const web::json::value& elements,
                                    const utility::string_t& kindKey, const utility::string_t& kind,
                                    const utility::string_t& idKey) {
    std::vector<std::wstring> ids;
    // `elements` must already be known to be an array: CreateResourceIdsByJson gets it from
    // DataArray, and ReadSharedResources tests it itself.
    for (const auto& element : elements.as_array()) {
        const auto* elementKind = FindStringField(element, kindKey);
        const auto* id = FindStringField(element, idKey);
        // The comparison is exact, case included. With kind "DataSet", the elements DataSet/"a",
        // dataset/"b" and DataSet/7 give only "a", as the second differs in case and the third has
        // no string id. Repeated ids are kept.
        if (elementKind != nullptr && id != nullptr && elementKind->as_string() == kind) {
            ids.push_back(fromStringT(id->as_string()));
        }
    }
    return ids;
}

// The members of the object "dataSet" that name the shared dataset.
const Member<ZELHTTPShareContent> kSharedDatasetMembers[] = {
    {ZSTR("id"), AsText<&ZELHTTPShareContent::id>},
    {ZSTR("name"), AsText<&ZELHTTPShareContent::name>},
};

// Writes the nested object's id and name straight into the outer record, so they end up beside the
// versions that come from a sibling member.
void ReadSharedDataset(const web::json::value* member, ZELHTTPShareContent& content) {
    if (member != nullptr) {
        ReadMembers(*member, kSharedDatasetMembers, content);
    }
}

// The integer "version" of each element of an array, in order; other elements are skipped.
void ReadSharedVersions(const web::json::value* member, ZELHTTPShareContent& content) {
    if (member == nullptr || !member->is_array()) {
        return;
    }
    for (const auto& entry : member->as_array()) {
        // to_int32() converts without checking kind or range, so the filtering has to happen in
        // this lookup. Versions 1, "2" and 3 give the list 1, 3.
        if (const auto* version = FindInt32Field(entry, ZSTR("version"))) {
            content.versions.push_back(version->as_number().to_int32());
        }
    }
}

// These readers get a null pointer when the member is absent, which is why both test it before
// use.
const Member<ZELHTTPShareContent> kShareContentMembers[] = {
    {ZSTR("dataSet"), ReadSharedDataset},
    {ZSTR("versions"), ReadSharedVersions},
};

void ReadSharedResources(const web::json::value* member, TeamSharedDatasetInfo& info) {
    if (member != nullptr && member->is_array()) {
        // Assigns the whole list instead of appending. When "resources" is missing or no array,
        // the list stays as the new record had it.
        info.resourceIds = IdsOfKind(*member, ZSTR("type"), kDatasetResource, ZSTR("resourceId"));
    }
}

const Member<TeamSharedDatasetInfo> kTeamSharedMembers[] = {
    {ZSTR("teamId"), AsText<&TeamSharedDatasetInfo::teamId>},
    {ZSTR("teamName"), AsText<&TeamSharedDatasetInfo::teamName>},
    {ZSTR("resources"), ReadSharedResources},
};

}  // namespace

http::ZELHTTPShareRecord CreateShareRecordByJson(const web::json::value& element) {
    return RecordByMembers<ZELHTTPShareRecord>(element, kShareRecordMembers);
}

void CreateShareRecordsByJson(const web::json::value& body,
                              std::vector<http::ZELHTTPShareRecord>& records) {
    if (const auto* data = DataArray(body)) {
        // An empty "data" array leaves the old records standing, so a caller that reuses the
        // vector must clear it first to see an empty answer as empty.
        ReplaceWithArray(*data, records, CreateShareRecordByJson);
    }
}

http::ZELHTTPShareContent CreateShareContentByJson(const web::json::value& element) {
    return RecordByMembers<ZELHTTPShareContent>(element, kShareContentMembers);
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
    // The wanted type is converted once to the REST SDK's string type, and the comparisons are
    // then made in that type.
    return IdsOfKind(*data, ZSTR("resourceType"), toStringT(resourceType), ZSTR("resourceId"));
}

void CreateTeamIdByJson(const web::json::value& body, std::wstring& teamId) {
    const auto* data = DataArray(body);
    if (data == nullptr) {
        return;
    }
    // Stops at the first usable id: elements with the ids 5, "a" and "b" set `teamId` to "a".
    // Nothing is returned, so a caller that must notice a missing id has to pass in a text it can
    // recognise afterwards.
    for (const auto& element : data->as_array()) {
        if (const auto* id = FindStringField(element, ZSTR("id"))) {
            teamId = fromStringT(id->as_string());
            return;
        }
    }
}

TeamSharedDatasetInfo CreateTeamSharedDatasetsByJson(const web::json::value& element) {
    return RecordByMembers<TeamSharedDatasetInfo>(element, kTeamSharedMembers);
}

std::vector<TeamSharedDatasetInfo> CreateTeamSharedDatasetListByJson(const web::json::value& data) {
    std::vector<TeamSharedDatasetInfo> datasets;
    // AppendArray adds nothing for a value that is no array, so no test is needed before it.
    AppendArray(data, datasets, CreateTeamSharedDatasetsByJson);
    return datasets;
}

std::vector<std::shared_ptr<TeamSharedFolderInfo>> CreateTeamSharedFoldersByJson(
    const web::json::value& data) {
    std::vector<std::shared_ptr<TeamSharedFolderInfo>> folders;
    for (const auto& element : data.as_array()) {
        auto folder = std::make_shared<TeamSharedFolderInfo>();
        // Members are read leniently, so each element yields a folder even if its texts are empty,
        // and the result matches the array in length and order.
        folder->resourceId = GetStringField(element, ZSTR("resourceId"));
        folder->teamId = GetStringField(element, ZSTR("teamId"));
        folder->teamName = GetStringField(element, ZSTR("teamName"));
        folders.push_back(std::move(folder));
    }
    return folders;
}

std::vector<std::wstring> CreateTeamIdsByJson(const web::json::value& body) {
    std::vector<std::wstring> teamIds;
    const auto* data = DataArray(body);
    // Both conditions must hold. CreateTeamIdByJson reads the same "id" members but does not look
    // at the success mark.
    if (!ZelWebService::HasSuccessMark(body) || data == nullptr) {
        return teamIds;
    }
    for (const auto& element : data->as_array()) {
        if (const auto* id = FindStringField(element, ZSTR("id"))) {
            teamIds.push_back(fromStringT(id->as_string()));
        }
    }
    return teamIds;
}

}  // namespace ZelPayloadProcessor
}  // namespace zel
