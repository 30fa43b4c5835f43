/*
 * Checks how JSON answers become project records, project lists and resource limits, including
 * what is left in the output and in the log when an answer is incomplete or mistyped. Bodies are
 * mostly written as text, parsed by JsonOf and given to ZelPayloadProcessor; the resulting records
 * are then compared member by member. The log capture is shared state: the fixture empties it
 * before each test, and a test that checks messages row by row has to empty it again itself. The
 * locale test also changes process-wide settings, which it puts back before it checks the results.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "RecordTestSupport.h"
#include "ZelLogging/Testing.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace {

using test::JsonOf;

using http::ZELHTTPPayloadProject;
using http::ZELHTTPPayloadResourceLimit;
using logging::LogLevel;

ZELHTTPPayloadProject ReadProject(const std::string& text) {
    return ZelPayloadProcessor::CreatePayloadProjectByJson(JsonOf(text));
}

// The error lines the readers logged since the capture was last cleared.
std::vector<std::wstring> ErrorLines() {
    // Keeps the order of the capture and drops other levels, so comparing the result with a list
    // checks the number, wording and order of errors while debug or info lines cannot disturb it.
    std::vector<std::wstring> lines;
    for (const auto& record : logging::CapturedLines()) {
        if (record.level == LogLevel::Error) {
            lines.push_back(record.message);
        }
    }
    return lines;
}

class ProjectReader : public ::testing::Test {
protected:
    // The capture outlives a single test, so without this the error checks could count lines left
    // by an earlier one.
    void SetUp() override { logging::ClearCapture(); }
};

// Every member the reader knows is present with its proper type, so this test shows the mapping of
// each one and that a good answer logs no error.
TEST_F(ProjectReader, FullAnswerFillsEveryField) {
    const auto project = ReadProject(R"({
        "creationTime": "2024-03-01T08:00:00Z", "description": "办公楼，地上十二层",
        "id": "7d0c1f1e-0001", "name": "综合楼项目", "owner": "用户甲", "status": "Completed",
        "gridType": "TYPE_TWO", "size": 1099511627776, "templateId": "ignored",
        "standardProperties": [
            {"propertyId": "面积", "valueType": "Double", "doubleValue": 2.5},
            {"propertyId": "floors", "valueType": "Integer", "intValue": 12},
            {"propertyId": "city", "valueType": "String", "stringValue": "北京"},
            {"propertyId": "open", "valueType": "Boolean"}
        ]})");

    EXPECT_EQ(project.creationTime, L"2024-03-01T08:00:00Z");
    EXPECT_EQ(project.description, L"办公楼，地上十二层");
    EXPECT_EQ(project.id, L"7d0c1f1e-0001");
    EXPECT_EQ(project.name, L"综合楼项目");
    EXPECT_EQ(project.owner, L"用户甲");
    // Status and grid type arrive as names and are stored as small numbers: "Completed" is 2 and
    // "TYPE_TWO" is 1.
    EXPECT_EQ(project.status, 2);
    EXPECT_EQ(project.gridType, 1);
    // 1099511627776 is 2 to the 40th, which would be lost if the size passed through a 32-bit
    // integer on the way.
    EXPECT_EQ(project.size, int64_t{1} << 40);
    // The body does carry a templateId, but this reader does not take it over.
    EXPECT_TRUE(project.templateId.empty());
    ASSERT_EQ(project.standardProperties.size(), 4u);
    EXPECT_EQ(project.standardProperties[0].propertyId, "面积");
    EXPECT_EQ(project.standardProperties[0].valueType, "Double");
    // Doubles are stored as text with six decimals, so 2.5 becomes "2.500000"; integers are
    // written without decimals.
    EXPECT_EQ(project.standardProperties[0].value, L"2.500000");
    EXPECT_EQ(project.standardProperties[1].propertyId, "floors");
    EXPECT_EQ(project.standardProperties[1].valueType, "Integer");
    EXPECT_EQ(project.standardProperties[1].value, L"12");
    EXPECT_EQ(project.standardProperties[2].value, L"北京");
    EXPECT_EQ(project.standardProperties[3].valueType, "Boolean");
    // A property with none of the three value members is still kept, with its id and type and an
    // empty value.
    EXPECT_TRUE(project.standardProperties[3].value.empty());
    EXPECT_TRUE(ErrorLines().empty());
}

// Missing members are normal and log nothing. A status name outside the known set gives -1, the
// same as no status at all, and 1.0 is not accepted as a size because it is not written as an
// integer.
TEST_F(ProjectReader, PartialAnswerGivesDefaults) {
    const auto project = ReadProject(R"({"id": "p1", "status": "Archived", "size": 1.0})");
    EXPECT_EQ(project.id, L"p1");
    EXPECT_EQ(project.status, -1);
    EXPECT_EQ(project.gridType, -1);
    EXPECT_EQ(project.size, 0);
    EXPECT_TRUE(project.creationTime.empty());
    EXPECT_TRUE(project.description.empty());
    EXPECT_TRUE(project.name.empty());
    EXPECT_TRUE(project.owner.empty());
    EXPECT_TRUE(project.standardProperties.empty());
    EXPECT_TRUE(ErrorLines().empty());
}

// No member is converted from another type. Even status 1, which equals the stored number for
// "Suspended", gives -1, because only the name is accepted. A single property object in place of
// the array gives no properties.
TEST_F(ProjectReader, MistypedMembersGiveDefaults) {
    const auto project = ReadProject(R"({
        "creationTime": 20240301, "description": null, "id": 7, "name": ["综合楼"],
        "owner": {"id": "u1"}, "status": 1, "gridType": true, "size": "1024",
        "standardProperties": {"propertyId": "a"}})");
    EXPECT_TRUE(project.creationTime.empty());
    EXPECT_TRUE(project.description.empty());
    EXPECT_TRUE(project.id.empty());
    EXPECT_TRUE(project.name.empty());
    EXPECT_TRUE(project.owner.empty());
    EXPECT_EQ(project.status, -1);
    EXPECT_EQ(project.gridType, -1);
    EXPECT_EQ(project.size, 0);
    EXPECT_TRUE(project.standardProperties.empty());
}

// The single-project reader does not look inside arrays, so the last body gives a default project
// although its first element has an id.
TEST_F(ProjectReader, BodiesThatAreNoObjectGiveADefaultProject) {
    for (const char* body : {"[]", "null", "\"p1\"", "12", "[{\"id\": \"p1\"}]"}) {
        SCOPED_TRACE(body);
        const auto project = ReadProject(body);
        EXPECT_TRUE(project.id.empty());
        EXPECT_EQ(project.status, -1);
        EXPECT_EQ(project.gridType, -1);
        EXPECT_EQ(project.size, 0);
        EXPECT_TRUE(project.standardProperties.empty());
    }
}

// Names must match in full: a different case, a trailing space or an extra character gives -1.
// Each text goes into both members at once, which also shows that a status name means nothing as a
// grid type and the reverse.
TEST_F(ProjectReader, StatusAndGridTypeNamesCompareExactly) {
    struct Row {
        const char* text;
        int status;
        int gridType;
    };
    const Row rows[] = {
        {"Ongoing", 0, -1},    {"Suspended", 1, -1}, {"Completed", 2, -1}, {"TYPE_ONE", -1, 0},
        {"TYPE_TWO", -1, 1},   {"ongoing", -1, -1},  {"Ongoing ", -1, -1}, {"type_one", -1, -1},
        {"TYPE_ONE2", -1, -1}, {"", -1, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // The value is built directly instead of being spliced into JSON text, so the row's text
        // reaches the reader without any quoting.
        const auto text = web::json::value::string(toStringT(std::string(row.text)));
        auto body = web::json::value::object();
        body[ZSTR("status")] = text;
        body[ZSTR("gridType")] = text;
        const auto project = ZelPayloadProcessor::CreatePayloadProjectByJson(body);
        EXPECT_EQ(project.status, row.status);
        EXPECT_EQ(project.gridType, row.gridType);
    }
}

// The spelling of the number decides: 1.0 and 1e3 are whole in value but are parsed as doubles and
// give 0. The largest signed 64-bit value is read exactly, and one more gives 0 instead of
// wrapping to a negative size.
TEST_F(ProjectReader, SizeIsReadWholeOnlyFromAnIntegralNumber) {
    struct Row {
        const char* size;
        int64_t expected;
    };
    const Row rows[] = {
        {"1099511627776", int64_t{1} << 40},
        {"-5", -5},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", 0},  // beyond 64 signed bits
        {"1.0", 0},
        {"1e3", 0},
        {"\"12\"", 0},
        {"null", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.size);
        // The size is inserted as raw JSON, so the number keeps its spelling and the "12" row
        // brings its own quotes.
        EXPECT_EQ(ReadProject(std::string(R"({"size": )") + row.size + "}").size, row.expected);
    }
}

// The value members are tried in the order string, integer, double, and each one that fits
// overwrites the one before. With intValue 3 and doubleValue 2.5 the result is "2.500000"; with a
// string and intValue 3.5 the integer does not fit and the string stays. valueType need not be
// present for a value to be taken.
TEST_F(ProjectReader, StandardPropertyValueTakesTheLastFittingMember) {
    struct Row {
        const char* property;
        const wchar_t* value;
    };
    // intValue covers the signed and the unsigned 64-bit range, up to 18446744073709551615.
    // doubleValue also accepts a number written as an integer, so 3 gives "3.000000", and very
    // small values round to "0.000000". An element that is no object, such as 17, still gives one
    // empty property.
    const Row rows[] = {
        {R"({"valueType": "Double", "intValue": 3, "doubleValue": 2.5})", L"2.500000"},
        {R"({"intValue": 3})", L"3"},
        {R"({"doubleValue": 3})", L"3.000000"},
        {R"({"doubleValue": -0.25})", L"-0.250000"},
        {R"({"doubleValue": 1e20})", L"100000000000000000000.000000"},
        {R"({"doubleValue": 0.0000001})", L"0.000000"},
        {R"({"stringValue": "高层", "intValue": 3})", L"3"},
        {R"({"stringValue": "高层", "intValue": 3.5})", L"高层"},
        {R"({"stringValue": "高层", "doubleValue": "2.5"})", L"高层"},
        {R"({"stringValue": "高层"})", L"高层"},
        {R"({"stringValue": 5})", L""},
        {R"({"intValue": "3"})", L""},
        {R"({"intValue": 1099511627776})", L"1099511627776"},
        {R"({"intValue": -2147483649})", L"-2147483649"},
        {R"({"intValue": 18446744073709551615})", L"18446744073709551615"},
        {R"({"doubleValue": null, "intValue": 4})", L"4"},
        {R"({})", L""},
        {R"(17)", L""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.property);
        const auto project =
            ReadProject(std::string(R"({"standardProperties": [)") + row.property + "]}");
        ASSERT_EQ(project.standardProperties.size(), 1u);
        EXPECT_EQ(project.standardProperties[0].value, row.value);
    }
}

// The number 12 is not turned into the text "12". The unusable property stays in the list, so
// indices still match the array in the answer.
TEST_F(ProjectReader, StandardPropertyNamesAreTakenOnlyFromStrings) {
    const auto project = ReadProject(R"({"standardProperties": [
        {"propertyId": 12, "valueType": null},
        {"propertyId": "结构形式", "valueType": "Enum", "stringValue": "框架"}]})");
    ASSERT_EQ(project.standardProperties.size(), 2u);
    EXPECT_TRUE(project.standardProperties[0].propertyId.empty());
    EXPECT_TRUE(project.standardProperties[0].valueType.empty());
    EXPECT_EQ(project.standardProperties[1].propertyId, "结构形式");
    EXPECT_EQ(project.standardProperties[1].valueType, "Enum");
    EXPECT_EQ(project.standardProperties[1].value, L"框架");
}

// Bad bytes do not make the reader fail. Each stray 0xFE becomes one U+FFFD, and a lone lead byte
// 0xC3 becomes one as well, which in the narrow propertyId is the three bytes EF BF BD.
TEST_F(ProjectReader, InvalidUtf8InTextsBecomesReplacementCharacters) {
    const auto project = ReadProject(
        "{\"name\": \"A\xfe\xfe\", \"standardProperties\": [{\"propertyId\": \"x\xc3\"}]}");
    EXPECT_EQ(project.name, L"A\uFFFD\uFFFD");
    ASSERT_EQ(project.standardProperties.size(), 1u);
    EXPECT_EQ(project.standardProperties[0].propertyId, "x\xEF\xBF\xBD");
}

// A locale whose decimal point is a comma, built once into a scratch folder (under a name of
// this process first, then moved into place, so parallel runs never see half a locale); empty
// when this machine cannot build one.
std::string CommaDecimalLocale() {
    namespace fs = std::filesystem;
    // The folder name is fixed, so later runs find the finished locale and skip the build.
    const auto folder = fs::temp_directory_path() / "zel-datamodel-locale";
    const std::string name = "de_DE.UTF-8";
    if (!fs::exists(folder / name)) {
        fs::create_directories(folder);
        const auto scratch = folder / (name + "." + std::to_string(getpid()));
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + scratch.string() + "' >/dev/null 2>&1";
        // A non-zero status covers both a missing localedef and a failed build; the caller then
        // skips its test.
        if (std::system(command.c_str()) != 0) {
            return std::string();
        }
        // With an error code these calls report failure without throwing. If another process has
        // already put its locale in place, the rename fails and the scratch copy is deleted; after
        // a successful rename the scratch path is gone and the removal does nothing.
        std::error_code ignored;
        fs::rename(scratch, folder / name, ignored);  // a parallel run may have won
        fs::remove_all(scratch, ignored);
    }
    // The C library looks for locales under LOCPATH, so this has to be set before the caller's
    // setlocale. The caller also has to unset it afterwards.
    setenv("LOCPATH", folder.c_str(), 1);
    return name;
}

TEST_F(ProjectReader, DoubleTextsIgnoreTheHostLocale) {
    const auto locale = CommaDecimalLocale();
    if (locale.empty()) {
        GTEST_SKIP() << "no locale with a decimal comma can be built here";
    }
    // Copied into a string because the buffer setlocale returns may be overwritten by the next
    // call.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, locale.c_str()), nullptr);
    // Confirms that the comma is really in force; without it the test could pass under a locale
    // that uses a point.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    const auto project =
        ReadProject(R"({"standardProperties": [{"doubleValue": 2.5}, {"doubleValue": 3}]})");
    // The reading is done by now, so the old locale goes back before the result checks, and a
    // failure in those cannot leave the comma in place for later tests.
    std::setlocale(LC_ALL, previous.c_str());
    unsetenv("LOCPATH");
    ASSERT_EQ(project.standardProperties.size(), 2u);
    // Formatting that followed the locale would give "2,500000" here.
    EXPECT_EQ(project.standardProperties[0].value, L"2.500000");
    EXPECT_EQ(project.standardProperties[1].value, L"3.000000");
}

// ---- Project lists -------------------------------------------------------------------------

TEST_F(ProjectReader, ListIsReplacedOnlyByANonEmptyArray) {
    // Unlike the dataset readers, which append, this one replaces the caller's list, and only when
    // the body is an array with at least one element. An empty array or any other body leaves the
    // old projects in place, so an empty answer does not clear a list. Elements that are no
    // objects still become projects with an empty id.
    struct Row {
        const char* body;
        std::vector<std::wstring> ids;
    };
    const Row rows[] = {
        {"[]", {L"old1", L"old2"}},
        {R"({"id": "p9"})", {L"old1", L"old2"}},
        {"null", {L"old1", L"old2"}},
        {R"("p9")", {L"old1", L"old2"}},
        {R"([{"id": "p1", "name": "一号楼"}])", {L"p1"}},
        {R"([{"id": "p1"}, {"id": "p2"}, {"id": "p3"}])", {L"p1", L"p2", L"p3"}},
        {R"([{"id": "p1"}, 5, "x"])", {L"p1", L"", L""}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.body);
        std::vector<ZELHTTPPayloadProject> projects(2);
        projects[0].id = L"old1";
        projects[1].id = L"old2";
        ZelPayloadProcessor::CreatePayloadProjectsByJson(JsonOf(row.body), projects);
        EXPECT_EQ(test::IdsOf(projects), row.ids);
    }
}

// Elements go through the same rules as a single project, and nothing carries over from one to the
// next: the second has no grid type or properties and gets the defaults.
TEST_F(ProjectReader, ListElementsAreReadLikeSingleProjects) {
    std::vector<ZELHTTPPayloadProject> projects;
    ZelPayloadProcessor::CreatePayloadProjectsByJson(
        JsonOf(R"([{"id": "p1", "name": "示例项目", "status": "Suspended", "gridType": "TYPE_ONE",
                   "size": 42, "standardProperties": [{"propertyId": "a", "intValue": 1}]},
                  {"id": "p2", "status": "Ongoing"}])"),
        projects);
    ASSERT_EQ(projects.size(), 2u);
    EXPECT_EQ(projects[0].name, L"示例项目");
    EXPECT_EQ(projects[0].status, 1);
    EXPECT_EQ(projects[0].gridType, 0);
    EXPECT_EQ(projects[0].size, 42);
    ASSERT_EQ(projects[0].standardProperties.size(), 1u);
    EXPECT_EQ(projects[0].standardProperties[0].value, L"1");
    EXPECT_EQ(projects[1].status, 0);
    EXPECT_EQ(projects[1].gridType, -1);
    EXPECT_TRUE(projects[1].standardProperties.empty());
}

// ---- Resource limit ------------------------------------------------------------------------

TEST_F(ProjectReader, ResourceLimitCases) {
    // The full wording is compared, so changing a message in the reader means changing it here. A
    // null body logs, while a body without a "data" object fails without a message.
    const std::wstring noBody = L"[ZELSDK]jInfos is null.";
    const std::wstring noProjectNumber = L"[ZELSDK]异常，没有获取到projectNumber字段";
    const std::wstring noSpaceSize = L"[ZELSDK]异常，没有获取到spaceSize";
    struct Row {
        const char* body;
        bool result;
        int projectNumber;  // 99 and 98: untouched
        int spaceSize;
        std::vector<std::wstring> errors;
    };
    // Being present and being readable are separate. A missing member logs, returns false and ends
    // the reading; a present one of the wrong type, null or beyond 32 bits gives -1 and still
    // returns true. projectNumber is stored before spaceSize is looked for, so {"projectNumber":
    // 3} alone returns false with 3 already written and spaceSize still 98.
    const Row rows[] = {
        {"null", false, 99, 98, {noBody}},
        {"{}", false, 99, 98, {}},
        {"[]", false, 99, 98, {}},
        {R"({"data": 5})", false, 99, 98, {}},
        {R"({"data": null})", false, 99, 98, {}},
        {R"({"data": {}})", false, 99, 98, {noProjectNumber}},
        {R"({"data": {"spaceSize": 10}})", false, 99, 98, {noProjectNumber}},
        {R"({"data": {"projectNumber": 3}})", false, 3, 98, {noSpaceSize}},
        {R"({"data": {"projectNumber": "3", "spaceSize": 10}})", true, -1, 10, {}},
        {R"({"code": 10000, "data": {"projectNumber": 3, "spaceSize": 2048}})", true, 3, 2048, {}},
        {R"({"data": {"projectNumber": 3, "spaceSize": 4294967296}})", true, 3, -1, {}},
        {R"({"data": {"projectNumber": null, "spaceSize": 1.5}})", true, -1, -1, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.body);
        // All rows share one test, so SetUp alone would let one row's errors show up in the next.
        logging::ClearCapture();
        ZELHTTPPayloadResourceLimit limit;
        // Two different starting values, neither of them -1, so an untouched member can be told
        // from a failed read and from a swap of the two.
        limit.projectNumber = 99;
        limit.spaceSize = 98;
        EXPECT_EQ(ZelPayloadProcessor::CreateResourceLimitByJson(JsonOf(row.body), limit),
                  row.result);
        EXPECT_EQ(limit.projectNumber, row.projectNumber);
        EXPECT_EQ(limit.spaceSize, row.spaceSize);
        EXPECT_EQ(ErrorLines(), row.errors);
    }
}

// A default-constructed JSON value is null, so it takes the same path as the parsed "null" body
// and logs exactly one error.
TEST_F(ProjectReader, ResourceLimitOfADefaultValueIsTheNullBody) {
    ZELHTTPPayloadResourceLimit limit;
    EXPECT_FALSE(ZelPayloadProcessor::CreateResourceLimitByJson(web::json::value(), limit));
    EXPECT_EQ(logging::CountLines(LogLevel::Error, L"[ZELSDK]jInfos is null."), 1u);
}

}  // namespace
}  // namespace zel
