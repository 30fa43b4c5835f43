// Folder, dataset and dataset-record readers and the resource-category table.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Bedrock/Utils.h"
#include "DatasetInfo.h"
#include "ZELHTTPPayloadFolder.h"
#include "ZelLogging/Testing.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace {

using http::ZELHTTPPayloadDataSet;
using http::ZELHTTPPayloadFolder;
using logging::LogLevel;

// Feeds JSON literals to the static readers of ZelPayloadProcessor and compares the folder,
// dataset and DatasetInfo objects they fill, along with the category number worked out from a type
// string. Parse turns a literal into a JSON value, while Folder and Dataset build prefilled lists
// that show whether a reader replaces, extends or leaves the list it is given. The fixture empties
// the log capture before each test, because the dataset-list tests count the error line held in
// this constant. The closing test uses no JSON and checks how the folder struct copies and moves.
const std::wstring kDataIsNull =
    L"[ZELSDK][zel::ZelPayloadProcessor::CreateDatasetInfoByloadJson] data is null";

// toStringT converts to the JSON library's own string type, which is wide on Windows and narrow
// elsewhere. A malformed literal makes parse throw, so the test fails before a reader is reached.
web::json::value Parse(const std::string& text) {
    return web::json::value::parse(toStringT(text));
}

ZELHTTPPayloadFolder Folder(const std::wstring& id) {
    ZELHTTPPayloadFolder folder;
    folder.id = id;
    return folder;
}

// Needs a narrow id where Folder takes a wide one, because the two structs store their ids in
// different string types.
ZELHTTPPayloadDataSet Dataset(const std::string& id) {
    ZELHTTPPayloadDataSet dataset;
    dataset.id = id;
    return dataset;
}

class FolderPayload : public ::testing::Test {
protected:
    // Without this, error lines logged by an earlier test could be counted in the next one.
    void SetUp() override { logging::ClearCapture(); }
};

// Members are judged one by one: a number, null or array in place of a string leaves that member
// empty and does not stop the others. Here "name": 12 is dropped while the folderType after it is
// still read.
TEST_F(FolderPayload, FolderReaderTakesOnlyStrings) {
    const auto folder = ZelPayloadProcessor::CreatePayloadFolderByJson(Parse(R"({
        "id": "f1", "name": 12, "folderType": "普通文件夹", "parentId": null,
        "projectId": "p1", "teamId": ["t1"]})"));
    EXPECT_EQ(folder.id, L"f1");
    EXPECT_TRUE(folder.name.empty());
    EXPECT_EQ(folder.folderType, L"普通文件夹");
    EXPECT_TRUE(folder.parentId.empty());
    EXPECT_EQ(folder.projectId, L"p1");
    EXPECT_TRUE(folder.teamId.empty());

    // An array body is not unwrapped, even if it holds strings; the result is a folder with empty
    // members and no exception.
    const auto fromArray = ZelPayloadProcessor::CreatePayloadFolderByJson(Parse(R"(["f1"])"));
    EXPECT_TRUE(fromArray.id.empty());
    EXPECT_TRUE(fromArray.name.empty());
}

// The folder and dataset array readers replace the list only with a non-empty array.
TEST_F(FolderPayload, ArrayReadersReplaceOnlyWithNonEmptyArrays) {
    const struct {
        const char* body;
        // The ids expected from both readers after the call; old1 and old2 mean the list was left
        // alone. In the last case three entries replace the two old ones, and the element 7 still
        // takes a slot, with an empty id.
        std::vector<std::wstring> folderIds;
    } cases[] = {
        {R"({"id": "x"})", {L"old1", L"old2"}},
        {"null", {L"old1", L"old2"}},
        {"[]", {L"old1", L"old2"}},
        {R"("text")", {L"old1", L"old2"}},
        {R"([{"id": "a"}, {"id": "b"}, 7])", {L"a", L"b", L""}},
    };
    for (const auto& c : cases) {
        // Rebuilt for each case, because the reader changes the list in place.
        std::vector<ZELHTTPPayloadFolder> folders = {Folder(L"old1"), Folder(L"old2")};
        ZelPayloadProcessor::CreatePayloadFoldersByJson(Parse(c.body), folders);
        std::vector<std::wstring> ids;
        for (const auto& folder : folders) {
            ids.push_back(folder.id);
        }
        EXPECT_EQ(ids, c.folderIds) << c.body;

        std::vector<ZELHTTPPayloadDataSet> datasets = {Dataset("old1"), Dataset("old2")};
        ZelPayloadProcessor::CreatePayloadDataSetsByJson(Parse(c.body), datasets);
        // Stops the test on a size mismatch, since the loop below indexes the expected ids by the
        // dataset count.
        ASSERT_EQ(datasets.size(), c.folderIds.size()) << c.body;
        for (size_t i = 0; i < datasets.size(); ++i) {
            EXPECT_EQ(utils::toWstring(datasets[i].id), c.folderIds[i]) << c.body;
        }
    }
}

TEST_F(FolderPayload, DatasetReaderFillsEveryMember) {
    const auto dataset = ZelPayloadProcessor::CreatePayloadDataSetByJson(Parse(R"({
        "folderId": "f1", "id": "数据集-01", "secondId": "s", "name": "结构模型",
        "nameSpace": "ns", "schemaDefinition": "sd", "tipVersion": 3, "codeVersion": 5,
        "type": "workunit", "specialtyId": "sp", "ownerId": "u1", "description": "说明",
        "teamId": "t1", "projectId": "p1"})"));
    EXPECT_EQ(dataset.folderId, L"f1");
    // The id stays narrow while the names are wide: three characters of three bytes each plus
    // "-01" make 12 bytes.
    EXPECT_EQ(dataset.id, "\xE6\x95\xB0\xE6\x8D\xAE\xE9\x9B\x86-01");  // UTF-8 bytes
    // The body supplies "s" for this member, but the reader does not carry it over.
    EXPECT_TRUE(dataset.secondId.empty());
    EXPECT_EQ(dataset.name, L"结构模型");
    EXPECT_EQ(dataset.nameSpace, L"ns");
    EXPECT_EQ(dataset.schemaDefinition, L"sd");
    // Both versions differ from their defaults of 0 and -1, so a version that was not read would
    // show.
    EXPECT_EQ(dataset.tipVersion, 3);
    EXPECT_EQ(dataset.codeVersion, 5);
    EXPECT_EQ(dataset.type, L"workunit");
    EXPECT_EQ(dataset.specialtyId, L"sp");
    EXPECT_EQ(dataset.ownerId, L"u1");
    EXPECT_EQ(dataset.description, L"说明");
    EXPECT_EQ(dataset.teamId, L"t1");
    EXPECT_EQ(dataset.projectId, L"p1");
}

// The fallbacks differ: an unusable tipVersion becomes 0 and an unusable codeVersion becomes -1. A
// number with a decimal point is refused even when whole, as 2.0 shows.
TEST_F(FolderPayload, DatasetVersionsDefaultWhenNotIntegers) {
    const struct {
        // In the out-of-range case 4294967296 is 2^32, which would also narrow to 0, so the
        // codeVersion half is the telling one: -2147483649 lies one below the int minimum and must
        // give -1, not a wrapped value.
        const char* body;
        int tipVersion;
        int codeVersion;
    } cases[] = {
        {R"({"tipVersion": 3})", 3, -1},
        {R"({"tipVersion": -1, "codeVersion": 0})", -1, 0},
        {R"({"codeVersion": "4"})", 0, -1},
        {R"({"tipVersion": 2.5, "codeVersion": 2.0})", 0, -1},
        {R"({"tipVersion": 4294967296, "codeVersion": -2147483649})", 0, -1},
        {R"({"tipVersion": true, "codeVersion": null})", 0, -1},
        {"[]", 0, -1},
    };
    for (const auto& c : cases) {
        const auto dataset = ZelPayloadProcessor::CreatePayloadDataSetByJson(Parse(c.body));
        EXPECT_EQ(dataset.tipVersion, c.tipVersion) << c.body;
        EXPECT_EQ(dataset.codeVersion, c.codeVersion) << c.body;
    }
    // The fallbacks equal the struct's own starting values, so a caller cannot tell a missing
    // version from an unusable one.
    const ZELHTTPPayloadDataSet fresh;
    EXPECT_EQ(fresh.tipVersion, 0);
    EXPECT_EQ(fresh.codeVersion, -1);
}

TEST_F(FolderPayload, ResourceCategoryIsExactAndCaseSensitive) {
    // Anything outside the six listed names gives 0, including the empty string. "DWG" and "dwg "
    // also give 0, so input is neither case-folded nor trimmed.
    const std::pair<const char*, int> cases[] = {
        {"workunit", 2}, {"standard", 2}, {"vyn", 2},          {"noneStandard", 1},
        {"vuderuda", 1}, {"dwg", 1},      {"unknown", 0},      {"", 0},
        {"DWG", 0},      {"Workunit", 0}, {"nonestandard", 0}, {"dwg ", 0},
    };
    for (const auto& [type, category] : cases) {
        EXPECT_EQ(ZelPayloadProcessor::GetResourceCategory(type), category) << type;
    }
}

TEST_F(FolderPayload, DatasetRecordReadsModelingIdAndCategory) {
    const auto info = ZelPayloadProcessor::CreateDatasetInfosByJson(Parse(R"({
        "id": "d1", "modelingDatasetId": "建模-1", "name": "模型", "description": "desc",
        "ownerId": "u1", "specialtyId": "sp", "type": "noneStandard", "teamId": "t1",
        "projectId": "p1"})"));
    EXPECT_EQ(info.id, "d1");
    EXPECT_EQ(info.modelingDatasetId, "\xE5\xBB\xBA\xE6\xA8\xA1-1");
    EXPECT_EQ(info.name, L"模型");
    // The type text is stored as its category number: "noneStandard" becomes 1.
    EXPECT_EQ(info.type, 1);
    EXPECT_EQ(info.description, L"desc");
    EXPECT_EQ(info.ownerId, L"u1");
    EXPECT_EQ(info.specialtyId, L"sp");
    EXPECT_EQ(info.teamId, L"t1");
    EXPECT_EQ(info.projectId, L"p1");

    // Only a string is looked up. The number 2 gives 0 although 2 is itself a category.
    const std::pair<const char*, int> typeCases[] = {
        {R"({"type": "vyn"})", 2}, {R"({"type": 2})", 0}, {R"({})", 0}, {R"({"type": "x"})", 0}};
    for (const auto& [body, category] : typeCases) {
        EXPECT_EQ(ZelPayloadProcessor::CreateDatasetInfosByJson(Parse(body)).type, category)
            << body;
    }
    EXPECT_EQ(DatasetInfo().type, 0);
}

TEST_F(FolderPayload, DatasetListAppendsWithoutModelingIds) {
    // The existing entry shows that the reader appends: one kept plus two read makes three.
    std::vector<DatasetInfo> infos(1);
    infos[0].id = "kept";
    EXPECT_TRUE(ZelPayloadProcessor::CreateDatasetInfoByloadJson(Parse(R"({"data": [
        {"id": "d1", "modelingDatasetId": "m1", "type": "noneStandard", "name": "n1"},
        {"id": "d2", "type": "dwg"}]})"),
                                                                 infos));
    ASSERT_EQ(infos.size(), 3u);
    EXPECT_EQ(infos[0].id, "kept");
    EXPECT_EQ(infos[1].id, "d1");
    // The body has "m1" here, but the list reader leaves this member empty, unlike
    // CreateDatasetInfosByJson.
    EXPECT_TRUE(infos[1].modelingDatasetId.empty());
    EXPECT_EQ(infos[1].type, 1);
    EXPECT_EQ(infos[1].name, L"n1");
    EXPECT_EQ(infos[2].id, "d2");
    EXPECT_EQ(logging::CountLines(LogLevel::Error, kDataIsNull), 0u);

    // An empty array counts as success, in contrast to a missing one.
    std::vector<DatasetInfo> empty;
    EXPECT_TRUE(ZelPayloadProcessor::CreateDatasetInfoByloadJson(Parse(R"({"data": []})"), empty));
    EXPECT_TRUE(empty.empty());
}

TEST_F(FolderPayload, DatasetListWithoutDataArrayLogsAndLeavesTheList) {
    for (const char* body : {R"({"data": {"id": "d1"}})", R"({"code": 10000})", "[]", "null"}) {
        // Cleared for each body, otherwise the second would count two lines instead of one.
        logging::ClearCapture();
        std::vector<DatasetInfo> infos(2);
        EXPECT_FALSE(ZelPayloadProcessor::CreateDatasetInfoByloadJson(Parse(body), infos)) << body;
        // A refused body must not clear or extend the caller's list.
        EXPECT_EQ(infos.size(), 2u) << body;
        EXPECT_EQ(logging::CountLines(LogLevel::Error, kDataIsNull), 1u) << body;
    }
}

TEST_F(FolderPayload, FolderSpecialMembersWorkMemberByMember) {
    ZELHTTPPayloadFolder original;
    original.id = L"f1";
    original.name = L"名称";
    original.teamId = L"t1";

    ZELHTTPPayloadFolder copy(original);
    EXPECT_EQ(copy.id, L"f1");
    EXPECT_EQ(copy.name, L"名称");
    // Assigning through a reference avoids the self-assignment warning some compilers give for a
    // direct copy = copy.
    const auto& self = copy;
    copy = self;
    EXPECT_EQ(copy.teamId, L"t1");

    ZELHTTPPayloadFolder moved(std::move(copy));
    EXPECT_EQ(moved.name, L"名称");
    // The standard leaves a moved-from string valid but unspecified; this test asks for more,
    // namely that it is empty.
    EXPECT_TRUE(copy.name.empty());  // NOLINT(bugprone-use-after-move)

    ZELHTTPPayloadFolder assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.id, L"f1");
    EXPECT_TRUE(moved.id.empty());  // NOLINT(bugprone-use-after-move)
}

}  // namespace
}  // namespace zel
