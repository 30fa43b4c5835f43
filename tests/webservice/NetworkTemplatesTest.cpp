// The template operations against the scripted service.

#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <functional>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ErrorValue.h"
#include "OperationTestSupport.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/Control.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkProject.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace {

using http::ZELHTTPFileResourceInfo;
using http::ZELHTTPPayloadTemplate;
using http::ZELHTTPTemplateFileInfo;
using test::BodyJson;
using test::ErrorLines;
using test::ExpectGenericFailure;
using test::ExpectRefusedLocally;
using test::HeldCategory;
using test::Refusal;
using test::RefusedCase;
using test::ScriptedAnswer;

// Runs the template calls against the scripted service: templates of a project, sample files of a
// dataset, template resources and the user's project templates. A test scripts an answer, makes
// the call, and checks the request, the result, the ErrorCode and the captured error lines. The
// answers fall into two groups. Under /structure the status and the shape of data decide, and the
// bodies carry no code; under /project/project_templates the code must also be 10000. Some
// failures are logged and others are reported only through the ErrorCode, so the tests check both
// channels.
const char kPlatesPath[] = "/structure/customize/project/p1/sample/plates";
// The first record gives its size as text, the second as a number and without most other fields,
// so one answer covers both the full and the sparse record.
const char kTwoPlates[] = R"({"data": [
    {"id": "sp1", "name": "标准层", "uri": "doc://sp1", "samplePlateFrom": "From_Customize",
     "specialty": "VYN", "templateId": "t1", "projectId": "p1", "size": "4096",
     "createTime": "2024-01-02", "updateTime": "2024-02-03"},
    {"id": "sp2", "size": 4096}]})";

class TemplateOperations : public test::SingleAttemptFixture {};

// ----- Argument checks ---------------------------------------------------------------------

TEST_F(TemplateOperations, EmptyArgumentsAreRefusedWithoutARequest) {
    // The lambdas below hold these by reference, so they must outlive the run of the cases. The
    // list starts with one entry to show that a refusal leaves it alone.
    std::vector<TemplateInfo> templates(1);
    ZELHTTPTemplateFileInfo fileInfo;
    ZELHTTPFileResourceInfo resource;
    std::wstring url;
    // The error value depends on the call: GetFileListOfTemplate and CreateTemplate refuse with
    // FAILED, the others with INVALID_PARAMETER. Callers that branch on the value rely on this
    // difference.
    const std::vector<RefusedCase> cases = {
        {"GetAllTemplatesOfProject",
         [&](ErrorCode& e) { return ZelWebService::GetAllTemplatesOfProject(e, L"", templates); },
         Refusal{ErrorValue::INVALID_PARAMETER, L"projectId is empty"}},
        {"AddTemplateToProject",
         [&](ErrorCode& e) {
             return ZelWebService::AddTemplateToProject(e, L"", L"doc://x", L"n", L"VYN", 1);
         },
         Refusal{ErrorValue::INVALID_PARAMETER, L"projectId is empty"}},
        {"IsTemplateExistedInProject name",
         [&](ErrorCode& e) { return ZelWebService::IsTemplateExistedInProject(e, L"", L"p1"); },
         Refusal{ErrorValue::INVALID_PARAMETER, L"templateName or projectId is empty"}},
        {"IsTemplateExistedInProject project",
         [&](ErrorCode& e) { return ZelWebService::IsTemplateExistedInProject(e, L"n", L""); },
         Refusal{ErrorValue::INVALID_PARAMETER, L"templateName or projectId is empty"}},
        {"GetTemplateFilesOfDataset dataset",
         [&](ErrorCode& e) {
             return ZelWebService::GetTemplateFilesOfDataset(e, L"", L"p1", fileInfo);
         },
         Refusal{ErrorValue::INVALID_PARAMETER, L"datasetId or projectId is empty"}},
        {"GetTemplateFilesOfDataset project",
         [&](ErrorCode& e) {
             return ZelWebService::GetTemplateFilesOfDataset(e, L"d1", L"", fileInfo);
         },
         Refusal{ErrorValue::INVALID_PARAMETER, L"datasetId or projectId is empty"}},
        {"GetFileListOfTemplate",
         [&](ErrorCode& e) { return ZelWebService::GetFileListOfTemplate(e, L"", resource); },
         Refusal{ErrorValue::FAILED, L"templateId is empty"}},
        {"GetFileUrlOfTemplate resource",
         [&](ErrorCode& e) { return ZelWebService::GetFileUrlOfTemplate(e, L"", L"t1", url); },
         Refusal{ErrorValue::INVALID_PARAMETER, L"resourceId or templateId is empty"}},
        {"GetFileUrlOfTemplate template",
         [&](ErrorCode& e) { return ZelWebService::GetFileUrlOfTemplate(e, L"r1", L"", url); },
         Refusal{ErrorValue::INVALID_PARAMETER, L"resourceId or templateId is empty"}},
        {"CreateTemplate source",
         [&](ErrorCode& e) { return !ZelWebService::CreateTemplate(e, L"", L"模板").empty(); },
         Refusal{ErrorValue::FAILED, L"CreateTemplate:参数输入有误"}},
        {"CreateTemplate name",
         [&](ErrorCode& e) { return !ZelWebService::CreateTemplate(e, L"p1", L"").empty(); },
         Refusal{ErrorValue::FAILED, L"CreateTemplate:参数输入有误"}},
    };
    ExpectRefusedLocally(Service(), cases);
    EXPECT_TRUE(ErrorLines().empty());
    // The refused list call must return before it touches the caller's vector, so the entry from
    // the start is still there.
    EXPECT_EQ(templates.size(), 1u);
}

// ----- Templates of a project --------------------------------------------------------------

TEST_F(TemplateOperations, TemplatesAreAppendedToTheCallersList) {
    Service().Script("GET", kPlatesPath, ScriptedAnswer::Json(200, kTwoPlates));
    ErrorCode err;
    std::vector<TemplateInfo> templates(1);
    templates[0].id = L"old";
    ASSERT_TRUE(ZelWebService::GetAllTemplatesOfProject(err, L"p1", templates));
    EXPECT_EQ(Last().method, "GET");
    EXPECT_EQ(Last().target, kPlatesPath);
    // The old entry stays in front and the answer follows in its own order. This differs from the
    // user's template list further down, which is replaced.
    ASSERT_EQ(test::IdsOf(templates), (std::vector<std::wstring>{L"old", L"sp1", L"sp2"}));
    EXPECT_EQ(templates[1].name, L"标准层");
    EXPECT_EQ(templates[1].samplePlateFrom, L"From_Customize");
    EXPECT_EQ(templates[1].size, L"4096");
    EXPECT_EQ(templates[1].updateTime, L"2024-02-03");
    EXPECT_TRUE(templates[2].size.empty());  // a numeric size is not text

    // A second call appends again: the list is the caller's to clear.
    ASSERT_TRUE(ZelWebService::GetAllTemplatesOfProject(err, L"p1", templates));
    // One old entry and two answers of two records each make five, duplicates included; nothing is
    // merged by id.
    EXPECT_EQ(templates.size(), 5u);
}

TEST_F(TemplateOperations, TemplatesAreReadWhateverTheContentType) {
    // The answer is sent as text, yet its JSON is read. The element 5 is not an object but still
    // adds a record with an empty id, so the number of new entries follows the length of the
    // array.
    Service().Script("GET", kPlatesPath,
                     ScriptedAnswer::Text(200, R"({"data": [{"id": "sp1"}, 5]})"));
    ErrorCode err;
    std::vector<TemplateInfo> templates;
    ASSERT_TRUE(ZelWebService::GetAllTemplatesOfProject(err, L"p1", templates));
    ASSERT_EQ(test::IdsOf(templates), (std::vector<std::wstring>{L"sp1", L""}));
}

TEST_F(TemplateOperations, TemplatesEmptyArrayAddsNothing) {
    Service().Script("GET", kPlatesPath, ScriptedAnswer::Json(200, R"({"data": []})"));
    ErrorCode err;
    // The two entries must survive: for an appending call an empty array is a success that changes
    // nothing.
    std::vector<TemplateInfo> templates(2);
    EXPECT_TRUE(ZelWebService::GetAllTemplatesOfProject(err, L"p1", templates));
    EXPECT_EQ(templates.size(), 2u);
}

TEST_F(TemplateOperations, TemplatesWithoutDataArrayLogTwoLines) {
    // Here data is an object instead of an array. The call returns false rather than throwing, and
    // the list stays as it was.
    Service().Script("GET", kPlatesPath, ScriptedAnswer::Json(200, R"({"data":{"id":"sp1"}})"));
    ErrorCode err;
    std::vector<TemplateInfo> templates(1);
    EXPECT_FALSE(ZelWebService::GetAllTemplatesOfProject(err, L"p1", templates));
    EXPECT_EQ(templates.size(), 1u);
    // The order matters: the line quoting the body comes first, then the line with the status. The
    // status is 200 although the call failed, so only the first line tells the reason.
    EXPECT_EQ(ErrorLines(),
              (std::vector<std::wstring>{
                  L"[ZELSDK]ZelWebService::GetAllTemplatesOfProject - response is not normal: "
                  L"{\"data\":{\"id\":\"sp1\"}}",
                  L"[ZELSDK]ZelWebService::GetAllTemplatesOfProject - code:200"}));

    logging::ClearCapture();
    // The body is complete this time and the status alone fails the call. It logs only the status
    // line, so the body is quoted just when its shape is at fault.
    Service().Script("GET", kPlatesPath, ScriptedAnswer::Json(503, kTwoPlates));
    EXPECT_FALSE(ZelWebService::GetAllTemplatesOfProject(err, L"p1", templates));
    EXPECT_EQ(templates.size(), 1u);
    EXPECT_EQ(ErrorLines(), std::vector<std::wstring>{
                                L"[ZELSDK]ZelWebService::GetAllTemplatesOfProject - code:503"});
}

TEST_F(TemplateOperations, RetriedTemplateListIsAppendedOnce) {
    // A limit of 2 allows three requests, the first attempt and two retries, which is exactly what
    // the 503, the dropped connection and the final 200 use up.
    ZelNetworkControl::SetRetryLimitation(2);
    Service().Script("GET", kPlatesPath,
                     {ScriptedAnswer::Json(503, "{}"), ScriptedAnswer::Dropped(),
                      ScriptedAnswer::Json(200, kTwoPlates)});
    ErrorCode err;
    std::vector<TemplateInfo> templates;
    // The wrapper has to pass the list on by reference; with a copy the caller's vector would stay
    // empty. Because the call appends, an attempt that failed after adding records would leave
    // duplicates behind.
    EXPECT_TRUE(http::SendNormalRequestWithRetry(&ZelWebService::GetAllTemplatesOfProject, false,
                                                 err, std::wstring(L"p1"), templates));
    EXPECT_EQ(Service().RequestCount(), 3u);
    EXPECT_EQ(test::IdsOf(templates), (std::vector<std::wstring>{L"sp1", L"sp2"}));
    EXPECT_FALSE(err.HasError());
}

// ----- Registering a template and testing its name -----------------------------------------

TEST_F(TemplateOperations, AddTemplateSendsItsBodyWithA64BitSize) {
    // The version is set here because the call adds it to the body as appVersion; it is not one of
    // the arguments.
    ZelNetworkControl::SetAppVersion(L"3.2.1.0");
    // The body is not JSON and the call must still succeed, so only the status of the answer
    // decides.
    Service().Script("POST", "/structure/customize/project/p1/sample/plate",
                     ScriptedAnswer::Text(200, "not json"));
    ErrorCode err;
    // The size is 6 * 2^30, which does not fit in 32 bits: cut to 32 bits it would be sent as
    // 2147483648.
    ASSERT_TRUE(ZelWebService::AddTemplateToProject(err, L"p1", L"doc://t.tpl", L"标准层", L"VYN",
                                                    int64_t{6442450944}));
    EXPECT_EQ(Last().target, "/structure/customize/project/p1/sample/plate");
    // Compared as text, not as parsed JSON, so the check also fixes the order of the members and
    // that the size goes out as a plain whole number.
    EXPECT_EQ(Last().Payload(),
              toStringT(std::wstring(L"{\"appVersion\":\"3.2.1.0\",\"name\":\"标准层\","
                                     L"\"size\":6442450944,\"specialty\":\"VYN\","
                                     L"\"uri\":\"doc://t.tpl\"}")));

    // A 201 counts as a failure even though it is in the success range of HTTP; the call accepts
    // 200.
    Service().Script("POST", "/structure/customize/project/p1/sample/plate",
                     ScriptedAnswer::Json(201, "{}"));
    EXPECT_FALSE(ZelWebService::AddTemplateToProject(err, L"p1", L"u", L"n", L"s", 1));
    EXPECT_EQ(ErrorLines(),
              std::vector<std::wstring>{L"[ZELSDK]ZelWebService::AddTemplateToProject - code:201"});
}

TEST_F(TemplateOperations, NameTestAnswersTheBooleanData) {
    const char kPath[] = "/structure/customize/project/p1/sample/plate/name/exist";
    // False has two meanings that only the log separates. With no line the service answered that
    // the name is not taken; with a line there was no usable answer, because data was missing or
    // not a boolean, or the status was wrong.
    const struct {
        ScriptedAnswer answer;
        bool result;
        std::vector<std::wstring> lines;
    } cases[] = {
        {ScriptedAnswer::Text(200, R"({"data": true})"), true, {}},
        {ScriptedAnswer::Json(200, R"({"data": false})"), false, {}},
        {ScriptedAnswer::Json(200, R"({"data": "true"})"),
         false,
         {L"[ZELSDK]ZelWebService::IsTemplateExistedInProject - code:200"}},
        {ScriptedAnswer::Json(200, R"({})"),
         false,
         {L"[ZELSDK]ZelWebService::IsTemplateExistedInProject - code:200"}},
        {ScriptedAnswer::Json(500, R"({"data": true})"),
         false,
         {L"[ZELSDK]ZelWebService::IsTemplateExistedInProject - code:500"}},
    };
    for (const auto& c : cases) {
        logging::ClearCapture();
        Service().Script("GET", kPath, c.answer);
        ErrorCode err;
        EXPECT_EQ(ZelWebService::IsTemplateExistedInProject(err, L"标准 层&1", L"p1"), c.result);
        // The project id is part of the path and the name goes in the query. Its blank and
        // ampersand must arrive as %20 and %26, or the name would be cut at the &.
        EXPECT_EQ(Last().target, std::string(kPath) + "?name=%E6%A0%87%E5%87%86%20%E5%B1%82%261");
        EXPECT_EQ(ErrorLines(), c.lines);
    }
}

// ----- Sample files and template resources -------------------------------------------------

TEST_F(TemplateOperations, SampleFileOfADatasetSendsTheProjectHeader) {
    Service().Script("GET", "/structure/structural/dataset/d1/sample/file/list",
                     ScriptedAnswer::Text(200, R"({"data": [{"id": "sf1", "templateId": "t1",
                         "samplePlateFrom": "From_Common", "uri": "doc://sf1"}]})"));
    ErrorCode err;
    ZELHTTPTemplateFileInfo info;
    ASSERT_TRUE(ZelWebService::GetTemplateFilesOfDataset(err, L"d1", L"p1", info));
    EXPECT_EQ(Last().target, "/structure/structural/dataset/d1/sample/file/list");
    // The dataset id is in the path, but the project id travels only in this header, so a look at
    // the target alone would not show it missing.
    EXPECT_EQ(Last().Header("project"), "p1");
    EXPECT_EQ(info.id, L"sf1");
    EXPECT_EQ(info.templateId, L"t1");
    EXPECT_EQ(info.samplePlateFrom, L"From_Common");
    EXPECT_EQ(info.uri, L"doc://sf1");
}

TEST_F(TemplateOperations, SampleFileAnswerShapes) {
    // A value of 0 stands for no error. An empty array is a success, while two elements or a data
    // member that is not an array are failures. The two messages differ, so the wrong count can be
    // told from the wrong shape.
    const struct {
        ScriptedAnswer answer;
        bool result;
        int64_t value;
        std::wstring message;
    } cases[] = {
        {ScriptedAnswer::Json(200, R"({"data": []})"), true, 0, L""},
        {ScriptedAnswer::Json(200, R"({"data": [{"id": "a"}, {"id": "b"}]})"), false,
         ErrorValue::FAILED, L"response data isn't normal."},
        {ScriptedAnswer::Json(200, R"({"data": {"id": "a"}})"), false, ErrorValue::FAILED,
         L"response data not normal"},
        {ScriptedAnswer::Json(200, R"({})"), false, ErrorValue::FAILED,
         L"response data not normal"},
    };
    for (const auto& c : cases) {
        Service().Script("GET", "/structure/structural/dataset/d1/sample/file/list", c.answer);
        ErrorCode err;
        ZELHTTPTemplateFileInfo info;
        info.id = L"kept";
        EXPECT_EQ(ZelWebService::GetTemplateFilesOfDataset(err, L"d1", L"p1", info), c.result)
            << c.answer.body;
        // Holds for the successful case too: after an empty array the call returns true and info
        // keeps its old content. A caller that needs to know whether a file was found must start
        // with an empty info and look at its id.
        EXPECT_EQ(info.id, L"kept") << c.answer.body;
        EXPECT_EQ(err.GetValue(), c.value) << c.answer.body;
        if (c.value != 0) {
            // The pointer is checked before it is used, and the message is read from the category
            // as well, so both the type and the text of the error are fixed.
            const auto category = HeldCategory<GenericError>(err);
            ASSERT_TRUE(category);
            EXPECT_EQ(category->GetName(), L"GenericError");
            EXPECT_EQ(category->GetErrorMessage(), c.message);
        }
    }
    // The body has exactly one element and would be accepted under 200. Under 404 it must not be
    // read, so the id stays empty, and nothing is logged.
    Service().Script("GET", "/structure/structural/dataset/d1/sample/file/list",
                     ScriptedAnswer::Json(404, R"({"data": [{"id": "a"}]})"));
    ErrorCode err;
    ZELHTTPTemplateFileInfo info;
    EXPECT_FALSE(ZelWebService::GetTemplateFilesOfDataset(err, L"d1", L"p1", info));
    EXPECT_TRUE(info.id.empty());
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(TemplateOperations, ProjectHeaderCannotCarryFurtherHeaders) {
    ErrorCode err;
    ZELHTTPTemplateFileInfo info;
    // A line break inside a header value would end that header and start another, so CR, LF and
    // both together are refused, as is the control character 0x7f. The refusal happens before
    // anything is sent.
    for (const auto* projectId : {L"p1\r\nX-Injected: yes", L"p1\nX: 1", L"p1\rX", L"p1\x7f"}) {
        EXPECT_FALSE(ZelWebService::GetTemplateFilesOfDataset(err, L"d1", projectId, info));
        EXPECT_EQ(err.GetValue(), ErrorValue::INVALID_PARAMETER);
        ASSERT_TRUE(HeldCategory<GenericError>(err));
        EXPECT_EQ(err.GetErrorMessage(), L"projectId is not a valid header value");
    }
    // Checked after the loop, so it covers all four values.
    EXPECT_EQ(Service().RequestCount(), 0u);
}

TEST_F(TemplateOperations, ResourceOfATemplateNeedsExactlyOneElement) {
    const char kPath[] = "/structure/structural/common/template/resources";
    Service().Script("GET", kPath, ScriptedAnswer::Text(200, R"({"data": [
        {"id": 12.7, "name": "标准层.dwg", "size": 6442450944, "type": "TEMPLATE_FILE"}]})"));
    ErrorCode err;
    ZELHTTPFileResourceInfo info;
    ASSERT_TRUE(ZelWebService::GetFileListOfTemplate(err, L"t 1", info));
    // The caller passes just the template id; the call adds the fixed type parameter itself.
    EXPECT_EQ(Last().target, std::string(kPath) + "?templateId=t%201&type=TEMPLATE_FILE");
    // The numeric id 12.7 becomes the text "12": the fraction is dropped, not rounded, which would
    // give 13.
    EXPECT_EQ(info.id, L"12");
    EXPECT_EQ(info.name, L"标准层.dwg");
    EXPECT_EQ(info.size, int64_t{6442450944});
    EXPECT_EQ(info.type, L"TEMPLATE_FILE");

    // No element, two elements and an object all give the same error. The dataset call above
    // treats an empty array as a success, so the two must not be made to share one check without
    // keeping that difference.
    for (const char* body :
         {R"({"data": []})", R"({"data": [{"id": 1}, {"id": 2}]})", R"({"data": {"id": 1}})"}) {
        Service().Script("GET", kPath, ScriptedAnswer::Json(200, body));
        ErrorCode failed;
        EXPECT_FALSE(ZelWebService::GetFileListOfTemplate(failed, L"t1", info)) << body;
        EXPECT_EQ(failed.GetValue(), ErrorValue::FAILED) << body;
        EXPECT_EQ(failed.GetErrorMessage(), L"response data not normal") << body;
        // The id is still the one from the first, successful call, which shows that a refused
        // answer never writes to info.
        EXPECT_EQ(info.id, L"12") << body;
    }
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(TemplateOperations, ResourceUrlIsTheStringData) {
    const char kPath[] = "/structure/structural/common/template/resources/url";
    // Here data is the URL itself, not an object holding it, and the answer is read although it is
    // sent as text.
    Service().Script("GET", kPath, ScriptedAnswer::Text(200, R"({"data": "https://s/x?sig=K"})"));
    ErrorCode err;
    std::wstring url = L"before";
    ASSERT_TRUE(ZelWebService::GetFileUrlOfTemplate(err, L"r1", L"t1", url));
    EXPECT_EQ(Last().target, std::string(kPath) + "?resourceId=r1&templateId=t1");
    EXPECT_EQ(url, L"https://s/x?sig=K");

    Service().Script("GET", kPath, ScriptedAnswer::Json(200, R"({"data": {"url": "x"}})"));
    // The first call has filled the variable, so it is reset; otherwise the check could not tell
    // an untouched value from an old result.
    url = L"before";
    EXPECT_FALSE(ZelWebService::GetFileUrlOfTemplate(err, L"r1", L"t1", url));
    EXPECT_EQ(url, L"before");
    EXPECT_EQ(err.GetValue(), ErrorValue::FAILED);
    EXPECT_EQ(err.GetErrorMessage(), L"response data not normal");

    // The body holds a usable URL, but the status 500 keeps it from reaching the caller.
    Service().Script("GET", kPath, ScriptedAnswer::Json(500, R"({"data": "https://x"})"));
    EXPECT_FALSE(ZelWebService::GetFileUrlOfTemplate(err, L"r1", L"t1", url));
    EXPECT_EQ(url, L"before");
    // The capture is never cleared in this test, so neither the wrong shape nor the failure status
    // may log a line.
    EXPECT_TRUE(ErrorLines().empty());
}

// ----- Project templates of the user -------------------------------------------------------

TEST_F(TemplateOperations, CreateTemplateAnswersTheNewId) {
    Service().Script("POST", "/project/project_templates",
                     ScriptedAnswer::Json(200, R"({"code": 10000, "data": {"id": "pt1"}})"));
    ErrorCode err;
    EXPECT_EQ(ZelWebService::CreateTemplate(err, L"p1", L"住宅模板"), L"pt1");
    EXPECT_EQ(Last().target, "/project/project_templates");
    // The source project and the name are all that is sent, and the text comparison would show any
    // further member.
    EXPECT_EQ(Last().Payload(),
              toStringT(std::wstring(L"{\"srcProjectId\":\"p1\",\"templateName\":\"住宅模板\"}")));
}

TEST_F(TemplateOperations, CreateTemplateFailuresLogTheStatus) {
    // Each answer is wrong in one way only: a numeric id, a refused code, a missing code or a
    // failure status. The last three hold a usable id, so returning it without the other checks
    // would be caught.
    const struct {
        ScriptedAnswer answer;
        std::wstring line;
    } cases[] = {
        {ScriptedAnswer::Json(200, R"({"code": 10000, "data": {"id": 5}})"),
         L"[ZELSDK]ZelWebService::CreateTemplate - code:200"},
        {ScriptedAnswer::Json(200, R"({"code": 10001, "data": {"id": "pt1"}})"),
         L"[ZELSDK]ZelWebService::CreateTemplate - code:200"},
        {ScriptedAnswer::Json(200, R"({"data": {"id": "pt1"}})"),
         L"[ZELSDK]ZelWebService::CreateTemplate - code:200"},
        {ScriptedAnswer::Json(500, R"({"code": 10000, "data": {"id": "pt1"}})"),
         L"[ZELSDK]ZelWebService::CreateTemplate - code:500"},
    };
    for (const auto& c : cases) {
        logging::ClearCapture();
        Service().Script("POST", "/project/project_templates", c.answer);
        ErrorCode err;
        EXPECT_TRUE(ZelWebService::CreateTemplate(err, L"p1", L"模板").empty()) << c.line;
        EXPECT_EQ(ErrorLines(), std::vector<std::wstring>{c.line});
    }
}

TEST_F(TemplateOperations, CreateTemplateThrowsOnANonJsonOrNonNumericAnswer) {
    // The first body has the right code but is sent as text, which the calls under /structure
    // accept and this one does not. The second has the code as text. Both end in an exception
    // instead of an empty id, and the test leaves its type open.
    for (const auto& answer : {ScriptedAnswer::Text(200, R"({"code": 10000})"),
                               ScriptedAnswer::Json(200, R"({"code": "10000"})")}) {
        Service().Script("POST", "/project/project_templates", answer);
        ErrorCode err;
        EXPECT_ANY_THROW(ZelWebService::CreateTemplate(err, L"p1", L"模板"));
    }
}

TEST_F(TemplateOperations, DeleteTemplateAnswersTheBooleanData) {
    // As with the name test, false without a log line is the service's own answer, while false
    // with a line means that the code or the status was refused. Both refused bodies say true, so
    // neither may be taken at its word.
    const struct {
        ScriptedAnswer answer;
        bool result;
        std::vector<std::wstring> lines;
    } cases[] = {
        {ScriptedAnswer::Json(200, R"({"code": 10000, "data": true})"), true, {}},
        {ScriptedAnswer::Json(200, R"({"code": 10000, "data": false})"), false, {}},
        {ScriptedAnswer::Json(200, R"({"code": 10001, "data": true})"),
         false,
         {L"[ZELSDK]ZelWebService::DeleteTemplate - code:200"}},
        {ScriptedAnswer::Json(404, R"({"code": 10000, "data": true})"),
         false,
         {L"[ZELSDK]ZelWebService::DeleteTemplate - code:404"}},
    };
    for (const auto& c : cases) {
        logging::ClearCapture();
        Service().Script("DELETE", "/project/project_templates/pt1", c.answer);
        ErrorCode err;
        EXPECT_EQ(ZelWebService::DeleteTemplate(err, L"pt1"), c.result);
        EXPECT_EQ(Last().method, "DELETE");
        EXPECT_EQ(Last().target, "/project/project_templates/pt1");
        EXPECT_EQ(ErrorLines(), c.lines);
    }
    // The code is accepted but data is missing. This throws, whereas the name test above returns
    // false and logs a line for a missing data member.
    Service().Script("DELETE", "/project/project_templates/pt1",
                     ScriptedAnswer::Json(200, R"({"code": 10000})"));
    ErrorCode err;
    EXPECT_THROW(ZelWebService::DeleteTemplate(err, L"pt1"), web::json::json_exception);
}

TEST_F(TemplateOperations, DeleteTemplateIdCannotReachAnotherEndpoint) {
    Service().ScriptPrefix("*", "/", ScriptedAnswer::Json(200, R"({"code": 10000, "data": true})"));
    ErrorCode err;
    // With raw slashes this id would resolve to /project/v2/projects/p1 and the DELETE would hit a
    // project. Encoded as %2F they keep the whole id in one segment.
    ZelWebService::DeleteTemplate(err, L"../v2/projects/p1");
    EXPECT_EQ(Last().rawPath, "/project/project_templates/..%2Fv2%2Fprojects%2Fp1");
    // An empty id would delete on the collection: refused, nothing sent.
    const auto sent = Service().RequestCount();
    EXPECT_FALSE(ZelWebService::DeleteTemplate(err, L""));
    EXPECT_EQ(Service().RequestCount(), sent);
}

TEST_F(TemplateOperations, TemplatesOfTheUserReplaceTheList) {
    Service().Script("GET", "/project/project_templates", ScriptedAnswer::Json(200, R"({
        "code": 10000, "data": [{"id": "pt1", "templateName": "住宅", "srcProjectId": "p1"},
                                {"id": 2, "templateName": "办公"}]})"));
    ErrorCode err;
    // Three entries beforehand and two in the answer, so a size of 2 can only come from replacing
    // the list.
    std::vector<ZELHTTPPayloadTemplate> templates(3);
    ASSERT_TRUE(ZelWebService::GetProjectTemplatesOfUser(err, templates));
    ASSERT_EQ(templates.size(), 2u);
    EXPECT_EQ(templates[0].id, L"pt1");
    EXPECT_EQ(templates[0].templateName, L"住宅");
    EXPECT_EQ(templates[0].srcProjectId, L"p1");
    // The number 2 is not text and leaves the id empty, but the record stays in the list with its
    // name. Callers must expect entries without an id, unlike the resource call above, which turns
    // a numeric id into text.
    EXPECT_TRUE(templates[1].id.empty());
    EXPECT_EQ(templates[1].templateName, L"办公");

    Service().Script("GET", "/project/project_templates",
                     ScriptedAnswer::Json(200, R"({"code": 10000, "data": []})"));
    EXPECT_TRUE(ZelWebService::GetProjectTemplatesOfUser(err, templates));
    // A successful empty answer clears the two entries left from the first call.
    EXPECT_TRUE(templates.empty());
}

TEST_F(TemplateOperations, RefusedTemplatesOfTheUserKeepTheList) {
    // The 401 answer holds an accepted code and an empty array, so a call that looked only at the
    // body would clear the list.
    const struct {
        ScriptedAnswer answer;
        std::wstring line;
    } cases[] = {
        {ScriptedAnswer::Json(200, R"({"code": 10001})"),
         L"[ZELSDK]ZelWebService::GetProjectTemplatesOfUser - code:200"},
        {ScriptedAnswer::Json(401, R"({"code": 10000, "data": []})"),
         L"[ZELSDK]ZelWebService::GetProjectTemplatesOfUser - code:401"},
    };
    for (const auto& c : cases) {
        logging::ClearCapture();
        Service().Script("GET", "/project/project_templates", c.answer);
        ErrorCode err;
        std::vector<ZELHTTPPayloadTemplate> templates(2);
        EXPECT_FALSE(ZelWebService::GetProjectTemplatesOfUser(err, templates));
        EXPECT_EQ(templates.size(), 2u);
        EXPECT_EQ(ErrorLines(), std::vector<std::wstring>{c.line});
    }
    // An accepted code with an object for data throws rather than returning false. The list must
    // still have its two entries, so the array has to be read before the old content is dropped.
    Service().Script("GET", "/project/project_templates",
                     ScriptedAnswer::Json(200, R"({"code": 10000, "data": {}})"));
    ErrorCode err;
    std::vector<ZELHTTPPayloadTemplate> templates(2);
    EXPECT_THROW(ZelWebService::GetProjectTemplatesOfUser(err, templates),
                 web::json::json_exception);
    EXPECT_EQ(templates.size(), 2u);
}

}  // namespace
}  // namespace zel
