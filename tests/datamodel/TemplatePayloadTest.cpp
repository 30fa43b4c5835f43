// The template readers.

#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <cstdint>
#include <string>

#include "RecordTestSupport.h"
#include "datamodel/ZelPayloadProcessor.h"

namespace zel {
namespace {

using test::JsonOf;

// A member that is missing or is not a string becomes an empty text, and the rest is still read:
// the number 5 as id leaves templateName intact. An array with the right texts gives nothing,
// because members are found by name and not by position.
TEST(ProjectTemplateReader, TakesOnlyStringMembers) {
    const struct {
        const char* body;
        std::wstring id;
        std::wstring templateName;
        std::wstring srcProjectId;
    } cases[] = {
        {R"({"id": "t1", "templateName": "住宅模板", "srcProjectId": "p1"})", L"t1", L"住宅模板",
         L"p1"},
        {R"({"id": 5, "templateName": "住宅模板"})", L"", L"住宅模板", L""},
        {R"({"id": null, "templateName": ["x"], "srcProjectId": {"id": "p1"}})", L"", L"", L""},
        {R"(["t1", "住宅模板", "p1"])", L"", L"", L""},
        {"null", L"", L"", L""},
    };
    for (const auto& c : cases) {
        const auto result = ZelPayloadProcessor::CreatePayloadTemplateByJson(JsonOf(c.body));
        EXPECT_EQ(result.id, c.id) << c.body;
        EXPECT_EQ(result.templateName, c.templateName) << c.body;
        EXPECT_EQ(result.srcProjectId, c.srcProjectId) << c.body;
    }
}

// The body has an eleventh member, "extra", which must neither fail the read nor change one of the
// ten texts.
TEST(TemplateInfoReader, ReadsTheTenTexts) {
    const auto info = ZelPayloadProcessor::CreateTemplateInfoByJson(JsonOf(R"({
        "id": "sp1", "name": "标准层", "uri": "doc://templates/sp1.tpl",
        "samplePlateFrom": "From_Customize", "specialty": "VYN", "templateId": "t1",
        "projectId": "p1", "size": "4096", "createTime": "2024-01-02", "updateTime": "2024-02-03",
        "extra": "ignored"})"));
    EXPECT_EQ(info.id, L"sp1");
    EXPECT_EQ(info.name, L"标准层");
    EXPECT_EQ(info.uri, L"doc://templates/sp1.tpl");
    EXPECT_EQ(info.samplePlateFrom, L"From_Customize");
    EXPECT_EQ(info.specialty, L"VYN");
    EXPECT_EQ(info.templateId, L"t1");
    EXPECT_EQ(info.projectId, L"p1");
    EXPECT_EQ(info.size, L"4096");
    EXPECT_EQ(info.createTime, L"2024-01-02");
    EXPECT_EQ(info.updateTime, L"2024-02-03");
}

// Size is kept as a text, and the reader does not convert numbers: 4096 without quotes gives an
// empty text and not "4096". The file resource reader below works the other way round and takes
// size only as a number.
TEST(TemplateInfoReader, NumericSizeGivesAnEmptyText) {
    const auto info = ZelPayloadProcessor::CreateTemplateInfoByJson(
        JsonOf(R"({"id": "sp1", "createTime": "2024-01-02", "size": 4096})"));
    EXPECT_EQ(info.id, L"sp1");
    EXPECT_EQ(info.createTime, L"2024-01-02");
    // These eight fields and the two checked above make up the ten texts, so the test also shows
    // that absent members are left empty.
    for (const auto* field : {&info.name, &info.uri, &info.samplePlateFrom, &info.specialty,
                              &info.templateId, &info.projectId, &info.size, &info.updateTime}) {
        EXPECT_TRUE(field->empty());
    }
}

TEST(TemplateFileInfoReader, ReadsTheEightTexts) {
    const auto info = ZelPayloadProcessor::CreateTemplateFileInfoByJson(JsonOf(R"({
        "id": "sf1", "templateId": "t1", "samplePlateId": "sp1", "type": "dwg",
        "datasetId": "d1", "projectId": "p1", "samplePlateFrom": "From_Common",
        "uri": "doc://x", "size": 3})"));
    EXPECT_EQ(info.id, L"sf1");
    EXPECT_EQ(info.templateId, L"t1");
    EXPECT_EQ(info.samplePlateId, L"sp1");
    EXPECT_EQ(info.type, L"dwg");
    EXPECT_EQ(info.datasetId, L"d1");
    EXPECT_EQ(info.projectId, L"p1");
    // Comparing with the constant ties it to the text "From_Common" of the body, so changing
    // either one alone fails here.
    EXPECT_EQ(info.samplePlateFrom, http::kSamplePlateFromCommon);
    EXPECT_EQ(info.uri, L"doc://x");
    // A numeric id is not turned into text by this reader, in contrast to the file resource
    // reader.
    const auto empty = ZelPayloadProcessor::CreateTemplateFileInfoByJson(JsonOf(R"({"id": 1})"));
    EXPECT_TRUE(empty.id.empty());
}

// The id arrives as a number and is kept as text, cut toward zero: 12.7 gives "12", and -0.5 gives
// "0" without a sign. Size accepts whole numbers only, so 3.5 gives 0 and not 3. An unusable size
// and a real size of 0 look the same to the caller.
TEST(FileResourceReader, IdSizeNameAndTypeByTheirRules) {
    const struct {
        const char* body;
        std::wstring id;
        int64_t size;
        std::wstring name;
        std::wstring type;
    } cases[] = {
        {R"({"id": 12.7, "size": 3.5, "type": "TEMPLATE_FILE"})", L"12", 0, L"", L"TEMPLATE_FILE"},
        {R"({"id": -12.7, "size": -4})", L"-12", -4, L"", L""},
        {R"({"id": -0.5})", L"0", 0, L"", L""},
        {R"({"id": 42, "name": "标准层.dwg", "size": 1024})", L"42", 1024, L"标准层.dwg", L""},
        // Sizes past 2 GiB and ids of the whole unsigned 64-bit range keep their value.
        {R"({"id": 9007199254740993, "size": 6442450944})", L"9007199254740993",
         int64_t{6442450944}, L"", L""},
        {R"({"id": 18446744073709551615})", L"18446744073709551615", 0, L"", L""},
        // Past the 64-bit range a number is no id.
        {R"({"id": 1e20})", L"", 0, L"", L""},
        {R"({"id": -1e308})", L"", 0, L"", L""},
        {R"({"size": 18446744073709551615})", L"", 0, L"", L""},
        {R"({"id": "12", "size": "1024", "name": 5, "type": 1})", L"", 0, L"", L""},
        {R"({"id": null, "size": true})", L"", 0, L"", L""},
        {"[]", L"", 0, L"", L""},
    };
    // The id 9007199254740993 is 2^53 + 1, which a double cannot hold, so whole numbers must not
    // pass through one on the way to text. The value 18446744073709551615 fits an unsigned 64-bit
    // id but not the signed size, hence the text in one row and 0 in the other.
    for (const auto& c : cases) {
        const auto info = ZelPayloadProcessor::CreateFileResourceInfoByJson(JsonOf(c.body));
        EXPECT_EQ(info.id, c.id) << c.body;
        EXPECT_EQ(info.size, c.size) << c.body;
        EXPECT_EQ(info.name, c.name) << c.body;
        EXPECT_EQ(info.type, c.type) << c.body;
    }
}

}  // namespace
}  // namespace zel
