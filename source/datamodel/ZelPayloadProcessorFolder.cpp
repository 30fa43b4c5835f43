#include "Bedrock/Utils.h"
#include "ZelLogging/ILogManager.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

namespace {

// Resource-kind names of the dataset family.
constexpr const char* kStandardResource = "standard";
constexpr const char* kNoneStandardResource = "noneStandard";

struct ResourceCategoryEntry {
    const char* type;
    int category;
};

// Compared in this order; the first equal text gives the category.
constexpr ResourceCategoryEntry kResourceCategories[] = {
    {"workunit", 2}, {kStandardResource, 2},
    {"vyn", 2},      {kNoneStandardResource, 1},
    {"vuderuda", 1}, {"dwg", 1}};

// The members a dataset record shares with the list of a project's datasets by status; the
// modelling id is read by the caller where its answer carries it.
DatasetInfo ReadDatasetInfoCommon(const web::json::value& object) {
    DatasetInfo info;
    info.id = GetFieldAsUtf8(object, ZSTR("id"));
    info.name = GetStringField(object, ZSTR("name"));
    info.description = GetStringField(object, ZSTR("description"));
    info.ownerId = GetStringField(object, ZSTR("ownerId"));
    info.specialtyId = GetStringField(object, ZSTR("specialtyId"));
    if (const auto* type = FindField(object, ZSTR("type")); type != nullptr && type->is_string()) {
        info.type = GetResourceCategory(ToUtf8(type->as_string()));
    }
    info.teamId = GetStringField(object, ZSTR("teamId"));
    info.projectId = GetStringField(object, ZSTR("projectId"));
    return info;
}

}  // namespace

http::ZELHTTPPayloadFolder CreatePayloadFolderByJson(const web::json::value& folder) {
    http::ZELHTTPPayloadFolder result;
    result.id = GetStringField(folder, ZSTR("id"));
    result.name = GetStringField(folder, ZSTR("name"));
    result.folderType = GetStringField(folder, ZSTR("folderType"));
    result.parentId = GetStringField(folder, ZSTR("parentId"));
    result.projectId = GetStringField(folder, ZSTR("projectId"));
    result.teamId = GetStringField(folder, ZSTR("teamId"));
    return result;
}

void CreatePayloadFoldersByJson(const web::json::value& folders,
                                std::vector<http::ZELHTTPPayloadFolder>& result) {
    ReplaceWithArray(folders, result, CreatePayloadFolderByJson);
}

http::ZELHTTPPayloadDataSet CreatePayloadDataSetByJson(const web::json::value& dataset) {
    http::ZELHTTPPayloadDataSet result;
    result.folderId = GetStringField(dataset, ZSTR("folderId"));
    result.id = GetFieldAsUtf8(dataset, ZSTR("id"));
    result.name = GetStringField(dataset, ZSTR("name"));
    result.nameSpace = GetStringField(dataset, ZSTR("nameSpace"));
    result.schemaDefinition = GetStringField(dataset, ZSTR("schemaDefinition"));
    result.tipVersion = GetIntegerFieldOr(dataset, ZSTR("tipVersion"), 0);
    result.codeVersion = GetIntegerFieldOr(dataset, ZSTR("codeVersion"), -1);
    result.type = GetStringField(dataset, ZSTR("type"));
    result.specialtyId = GetStringField(dataset, ZSTR("specialtyId"));
    result.ownerId = GetStringField(dataset, ZSTR("ownerId"));
    result.description = GetStringField(dataset, ZSTR("description"));
    result.teamId = GetStringField(dataset, ZSTR("teamId"));
    result.projectId = GetStringField(dataset, ZSTR("projectId"));
    return result;
}

void CreatePayloadDataSetsByJson(const web::json::value& datasets,
                                 std::vector<http::ZELHTTPPayloadDataSet>& result) {
    ReplaceWithArray(datasets, result, CreatePayloadDataSetByJson);
}

DatasetInfo CreateDatasetInfosByJson(const web::json::value& dataset) {
    DatasetInfo info = ReadDatasetInfoCommon(dataset);
    info.modelingDatasetId = GetFieldAsUtf8(dataset, ZSTR("modelingDatasetId"));
    return info;
}

bool CreateDatasetInfoByloadJson(const web::json::value& answer, std::vector<DatasetInfo>& result) {
    const auto* data = FindField(answer, ZSTR("data"));
    if (data == nullptr || !data->is_array()) {
        ILogManager::Get()->Error(
            L"[ZELSDK][zel::ZelPayloadProcessor::CreateDatasetInfoByloadJson] data is null");
        return false;
    }
    AppendArray(*data, result, ReadDatasetInfoCommon);
    return true;
}

int GetResourceCategory(const std::string& resourceType) {
    for (const auto& entry : kResourceCategories) {
        if (resourceType == entry.type) {
            return entry.category;
        }
    }
    return 0;
}

}  // namespace ZelPayloadProcessor
}  // namespace zel
