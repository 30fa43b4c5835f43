/*
 * Turns JSON answers about folders and datasets into plain records by running member tables
 * through RecordByMembers, so adding a field means adding a table entry. Single-object readers do
 * the work and the list readers hand them to the array helpers. The list readers differ in what
 * happens to existing contents: the payload lists replace the caller's vector only when there is
 * something to put in it, while the record list found under "data" is appended.
 */
#include "datamodel/ZelPayloadProcessorFolder.h"
#include "ZelLogging/ILogManager.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

namespace {

// Resource-kind names of the dataset family.
constexpr const char* kStandardResource = "standard";
constexpr const char* kNoneStandardResource = "noneStandard";

// Category 0 is what GetResourceCategory returns when nothing matches, so no entry here uses it.
struct ResourceCategoryEntry {
    const char* type;
    int category;
};

// Compared in this order; the first equal text gives the category.
constexpr ResourceCategoryEntry kResourceCategories[] = {
    {"workunit", 2}, {kStandardResource, 2},
    {"vyn", 2},      {kNoneStandardResource, 1},
    {"vuderuda", 1}, {"dwg", 1}};

using http::ZELHTTPPayloadDataSet;
using http::ZELHTTPPayloadFolder;

const Member<ZELHTTPPayloadFolder> kFolderMembers[] = {
    {ZSTR("id"), AsText<&ZELHTTPPayloadFolder::id>},
    {ZSTR("name"), AsText<&ZELHTTPPayloadFolder::name>},
    {ZSTR("folderType"), AsText<&ZELHTTPPayloadFolder::folderType>},
    {ZSTR("parentId"), AsText<&ZELHTTPPayloadFolder::parentId>},
    {ZSTR("projectId"), AsText<&ZELHTTPPayloadFolder::projectId>},
    {ZSTR("teamId"), AsText<&ZELHTTPPayloadFolder::teamId>},
};

// The explicit 0 on tipVersion overrides AsInt32's default of -1, which codeVersion keeps. A
// number sent as text, such as "3", does not count as an integer and gives those same defaults.
const Member<ZELHTTPPayloadDataSet> kDataSetMembers[] = {
    {ZSTR("folderId"), AsText<&ZELHTTPPayloadDataSet::folderId>},
    {ZSTR("id"), AsUtf8<&ZELHTTPPayloadDataSet::id>},
    {ZSTR("name"), AsText<&ZELHTTPPayloadDataSet::name>},
    {ZSTR("nameSpace"), AsText<&ZELHTTPPayloadDataSet::nameSpace>},
    {ZSTR("schemaDefinition"), AsText<&ZELHTTPPayloadDataSet::schemaDefinition>},
    {ZSTR("tipVersion"), AsInt32<&ZELHTTPPayloadDataSet::tipVersion, 0>},
    {ZSTR("codeVersion"), AsInt32<&ZELHTTPPayloadDataSet::codeVersion>},
    {ZSTR("type"), AsText<&ZELHTTPPayloadDataSet::type>},
    {ZSTR("specialtyId"), AsText<&ZELHTTPPayloadDataSet::specialtyId>},
    {ZSTR("ownerId"), AsText<&ZELHTTPPayloadDataSet::ownerId>},
    {ZSTR("description"), AsText<&ZELHTTPPayloadDataSet::description>},
    {ZSTR("teamId"), AsText<&ZELHTTPPayloadDataSet::teamId>},
    {ZSTR("projectId"), AsText<&ZELHTTPPayloadDataSet::projectId>},
};

// A string resource type gives the category; any other value keeps it.
void ReadResourceCategory(const web::json::value* member, DatasetInfo& info) {
    // A string that matches no known type still writes 0; only a missing or non-string member
    // leaves the category as the fresh record had it.
    if (member != nullptr && member->is_string()) {
        info.type = GetResourceCategory(fromStringTUtf8(member->as_string()));
    }
}

// The members a dataset record shares with the list of a project's datasets by status; the
// modelling id is read where its answer carries it.
const Member<DatasetInfo> kDatasetInfoMembers[] = {
    {ZSTR("id"), AsUtf8<&DatasetInfo::id>},
    {ZSTR("name"), AsText<&DatasetInfo::name>},
    {ZSTR("description"), AsText<&DatasetInfo::description>},
    {ZSTR("ownerId"), AsText<&DatasetInfo::ownerId>},
    {ZSTR("specialtyId"), AsText<&DatasetInfo::specialtyId>},
    {ZSTR("type"), ReadResourceCategory},
    {ZSTR("teamId"), AsText<&DatasetInfo::teamId>},
    {ZSTR("projectId"), AsText<&DatasetInfo::projectId>},
};

// Kept apart from the common table so that CreateDatasetInfoByloadJson can leave this id unread.
const Member<DatasetInfo> kModelingMembers[] = {
    {ZSTR("modelingDatasetId"), AsUtf8<&DatasetInfo::modelingDatasetId>},
};

DatasetInfo ReadDatasetInfoCommon(const web::json::value& object) {
    return RecordByMembers<DatasetInfo>(object, kDatasetInfoMembers);
}

}  // namespace

http::ZELHTTPPayloadFolder CreatePayloadFolderByJson(const web::json::value& folder) {
    return RecordByMembers<ZELHTTPPayloadFolder>(folder, kFolderMembers);
}

// An empty array leaves the old entries in place just as a non-array does, so a caller reusing a
// vector cannot tell "no folders" from an unusable answer unless it clears the vector first.
void CreatePayloadFoldersByJson(const web::json::value& folders,
                                std::vector<http::ZELHTTPPayloadFolder>& result) {
    ReplaceWithArray(folders, result, CreatePayloadFolderByJson);
}

http::ZELHTTPPayloadDataSet CreatePayloadDataSetByJson(const web::json::value& dataset) {
    return RecordByMembers<ZELHTTPPayloadDataSet>(dataset, kDataSetMembers);
}

void CreatePayloadDataSetsByJson(const web::json::value& datasets,
                                 std::vector<http::ZELHTTPPayloadDataSet>& result) {
    ReplaceWithArray(datasets, result, CreatePayloadDataSetByJson);
}

DatasetInfo CreateDatasetInfosByJson(const web::json::value& dataset) {
    DatasetInfo info = ReadDatasetInfoCommon(dataset);
    // This second pass over the same object writes only the modelling id, so the fields filled by
    // the common table stay as read.
    ReadMembers(dataset, kModelingMembers, info);
    return info;
}

std::vector<DatasetInfo> CreateDatasetInfoListByJson(const web::json::value& data) {
    std::vector<DatasetInfo> datasets;
    // An element that is not an object still yields a record with default fields, so the result
    // has as many entries as the array.
    AppendArray(data, datasets, CreateDatasetInfosByJson);
    return datasets;
}

bool CreateDatasetInfoByloadJson(const web::json::value& answer, std::vector<DatasetInfo>& result) {
    const auto* data = FindField(answer, ZSTR("data"));
    // A body that is not an object also ends here, because FindField gives null for it. An empty
    // array passes and returns true with nothing added.
    if (data == nullptr || !data->is_array()) {
        ILogManager::Get()->Error(
            L"[ZELSDK][zel::ZelPayloadProcessor::CreateDatasetInfoByloadJson] data is null");
        return false;
    }
    // Existing entries stay in front, so calling this twice with one answer lists its datasets
    // twice.
    AppendArray(*data, result, ReadDatasetInfoCommon);
    return true;
}

int GetResourceCategory(const std::string& resourceType) {
    for (const auto& entry : kResourceCategories) {
        // The whole text is compared, case included: "noneStandard" passes over the first three
        // entries and gives 1, while "Standard" matches none and gives 0.
        if (resourceType == entry.type) {
            return entry.category;
        }
    }
    return 0;
}

}  // namespace ZelPayloadProcessor
}  // namespace zel
