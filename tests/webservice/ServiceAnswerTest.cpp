// The answer step: each rule's acceptance and refusal with the lines it logs, the argument
// refusal and the JSON array builder.

#include <gtest/gtest.h>

#include <cpprest/http_msg.h>

#include <optional>
#include <string>
#include <vector>

#include "ErrorValue.h"
#include "OperationTestSupport.h"
#include "ZelLogging/Testing.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/NetworkProject.h"
#include "webservice/ServiceAnswer.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace {

using test::ScriptedAnswer;
using web::http::methods;
using ZelWebService::core::AnswerMark;
using ZelWebService::core::AnswerMember;
using ZelWebService::core::AnswerRule;
using ZelWebService::core::RefusalLog;
namespace Answer = ZelWebService::core::Answer;

// Checks how ReadAnswer turns an HTTP response and a rule into an accepted or refused answer,
// which payload it yields and which lines it logs under the name given here. Fetch scripts an
// answer and sends a real request for it, and the table feeds the response through one rule per
// row. Separate tests cover reading that throws, masking in refusal lines and access to the body
// after a refusal. The last parts need no service: RefuseArgument is run from a table of its own,
// and JsonArray is compared with its serialized text.
const std::wstring kName = L"[ZELSDK]ZelWebService::core::Probe";

struct AnswerCase {
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique within the
    // table and made of letters, digits and underscores.
    const char* label;
    AnswerRule rule;
    ScriptedAnswer answer;
    // Differs from read when the status passes but the body is refused: {"code":10001} under 200
    // is read but not accepted. A failing status such as 404 leaves both false.
    bool accepted;
    bool read;
    // The payload's JSON text once accepted.
    std::optional<const char*> payload;
    // The complete list of error lines in the order they are logged; an empty list demands
    // silence.
    std::vector<std::wstring> lines;
};

class ServiceAnswerTest : public test::SingleAttemptFixture,
                          public ::testing::WithParamInterface<AnswerCase> {
protected:
    // Scripts the answer under "/project/probe" and requests "/probe" of the Project service,
    // which adds the "/project" part. The response is thus a genuine one from the REST SDK, with
    // its own headers and body stream.
    web::http::http_response Fetch(const ScriptedAnswer& answer) {
        Service().Script("GET", "/project/probe", answer);
        return ZelWebService::core::ServiceRequest(ServiceKey::Project, methods::GET, L"/probe")
            .Send(m_err);
    }

    ErrorCode m_err;
};

TEST_P(ServiceAnswerTest, ReadsTheAnswerByItsRule) {
    const auto& c = GetParam();
    const auto response = Fetch(c.answer);

    const auto answer = ZelWebService::core::ReadAnswer(response, c.rule, kName);

    EXPECT_EQ(answer.Accepted(), c.accepted);
    // The conversion to bool must agree with Accepted(), since callers test the answer directly in
    // conditions.
    EXPECT_EQ(static_cast<bool>(answer), c.accepted);
    EXPECT_EQ(answer.Read(), c.read);
    EXPECT_EQ(answer.Status(), c.answer.status);
    // Refused rows have no expected payload, so Payload() is not called for them. "null" is an
    // expectation of its own: accepted, but with no content.
    if (c.payload) {
        EXPECT_EQ(answer.Payload().serialize(), toStringT(*c.payload));
    }
    EXPECT_EQ(test::ErrorLines(), c.lines);
}

// Combines parts that the ready-made rules do not offer together: a numeric mark, "data" handed
// back as the payload, and a line that quotes the body on refusal.
constexpr AnswerRule kNumericData = AnswerRule{}
                                        .Marked(AnswerMark::NumericCode)
                                        .HandingBack(AnswerMember::Data)
                                        .LoggingOnRefusal(RefusalLog::NotNormal);
// Expects the mark 0 instead of 10000, so the usual success code 10000 counts as a refusal under
// this rule.
constexpr AnswerRule kIssueMark = AnswerRule{}.Marked(AnswerMark::Code, 0);

// The status line of answers that arrived with 200 and were refused for their body; the number is
// the HTTP status, not the body's code.
const std::wstring kStatusLine200 = kName + L" - code:200";

// Neighbouring rows differ in one point. For {"code":10000.5} MarkedBody refuses quietly, while
// NumericMarkedBody cuts the fraction to 10000 and accepts. A missing "data" refuses under
// kNumericData and DataAnyType, but under Envelope it is accepted as null. StatusOnly leaves
// "<xml/>" unparsed and gives null. Where two lines are logged, the one quoting the body comes
// before the status line. Text that is not JSON is refused by Envelope without an exception.
INSTANTIATE_TEST_SUITE_P(
    Rules, ServiceAnswerTest,
    ::testing::Values(
        AnswerCase{"WholeBodyAccepted",
                   Answer::WholeBody,
                   ScriptedAnswer::Json(200, R"({"a":[1]})"),
                   true,
                   true,
                   R"({"a":[1]})",
                   {}},
        AnswerCase{"WholeBodyStatusLine",
                   Answer::WholeBody,
                   ScriptedAnswer::Json(404, "{}"),
                   false,
                   false,
                   std::nullopt,
                   {kName + L" - code:404"}},
        AnswerCase{"QuietStatusFailure",
                   Answer::QuietWholeBody,
                   ScriptedAnswer::Json(500, "{}"),
                   false,
                   false,
                   std::nullopt,
                   {}},
        AnswerCase{"AnyContentType",
                   Answer::WholeBodyAnyType,
                   ScriptedAnswer::Text(200, R"({"a":2})"),
                   true,
                   true,
                   R"({"a":2})",
                   {}},
        AnswerCase{"StatusOnlyLeavesTheBody",
                   Answer::StatusOnly,
                   ScriptedAnswer::Text(200, "<xml/>"),
                   true,
                   true,
                   "null",
                   {}},
        AnswerCase{"StatusOnlyLine",
                   Answer::StatusOnly,
                   ScriptedAnswer::Text(503, ""),
                   false,
                   false,
                   std::nullopt,
                   {kName + L" - code:503"}},
        AnswerCase{"MarkAccepted",
                   Answer::MarkedBody,
                   ScriptedAnswer::Json(200, R"({"code":10000,"data":3})"),
                   true,
                   true,
                   R"({"code":10000,"data":3})",
                   {}},
        AnswerCase{"MarkRefusedQuietly",
                   Answer::MarkedBody,
                   ScriptedAnswer::Json(200, R"({"code":10000.5})"),
                   false,
                   true,
                   std::nullopt,
                   {}},
        AnswerCase{"IssueMarkZero",
                   kIssueMark,
                   ScriptedAnswer::Json(200, R"({"code":0})"),
                   true,
                   true,
                   R"({"code":0})",
                   {}},
        AnswerCase{"IssueMarkRefusesTheEnvelopeMark",
                   kIssueMark,
                   ScriptedAnswer::Json(200, R"({"code":10000})"),
                   false,
                   true,
                   std::nullopt,
                   {}},
        AnswerCase{"NumericMarkCutsFractions",
                   Answer::NumericMarkedBody,
                   ScriptedAnswer::Json(200, R"({"code":10000.5})"),
                   true,
                   true,
                   R"({"code":10000.5})",
                   {}},
        AnswerCase{"NumericMarkRefusalLine",
                   Answer::NumericMarkedBody,
                   ScriptedAnswer::Json(200, R"({"code":10001})"),
                   false,
                   true,
                   std::nullopt,
                   {kStatusLine200}},
        AnswerCase{"DataHandedBack",
                   kNumericData,
                   ScriptedAnswer::Json(200, R"({"code":10000,"data":{"id":"x"}})"),
                   true,
                   true,
                   R"({"id":"x"})",
                   {}},
        AnswerCase{"MissingDataLogsTheBody",
                   kNumericData,
                   ScriptedAnswer::Json(200, R"({"code":10000})"),
                   false,
                   true,
                   std::nullopt,
                   {kName + LR"( - response is not normal: {"code":10000})"}},
        AnswerCase{"DataAnyTypeBothLines",
                   Answer::DataAnyType,
                   ScriptedAnswer::Text(200, R"({"msg":"x"})"),
                   false,
                   true,
                   std::nullopt,
                   {kName + LR"( - response is not normal: {"msg":"x"})", kStatusLine200}},
        AnswerCase{
            "ShapeRefusesTheWrongType",
            ZelWebService::core::WithShape(Answer::DataAnyType, ZelWebService::core::IsJsonArray),
            ScriptedAnswer::Json(200, R"({"data":{}})"),
            false,
            true,
            std::nullopt,
            {kName + LR"( - response is not normal: {"data":{}})", kStatusLine200}},
        AnswerCase{
            "ShapeAccepted",
            ZelWebService::core::WithShape(Answer::DataAnyType, ZelWebService::core::IsJsonArray),
            ScriptedAnswer::Json(200, R"({"data":[1,2]})"),
            true,
            true,
            "[1,2]",
            {}},
        AnswerCase{"EnvelopeData",
                   Answer::Envelope,
                   ScriptedAnswer::Text(200, R"({"code":10000,"data":[7]})"),
                   true,
                   true,
                   "[7]",
                   {}},
        AnswerCase{"EnvelopeWithoutDataGivesNull",
                   Answer::Envelope,
                   ScriptedAnswer::Json(200, R"({"code":10000})"),
                   true,
                   true,
                   "null",
                   {}},
        AnswerCase{"EnvelopeNotJsonRefused",
                   Answer::Envelope,
                   ScriptedAnswer::Text(200, "not json"),
                   false,
                   true,
                   std::nullopt,
                   {}},
        AnswerCase{"EnvelopeRefusalStatusLine",
                   Answer::EnvelopeWithStatusLine,
                   ScriptedAnswer::Json(200, R"({"code":1})"),
                   false,
                   true,
                   std::nullopt,
                   {kStatusLine200}},
        AnswerCase{"EnvelopeStatusFailureLine",
                   Answer::EnvelopeWithStatusLine,
                   ScriptedAnswer::Json(400, R"({"code":10000})"),
                   false,
                   false,
                   std::nullopt,
                   {kName + L" - code:400"}}),
    [](const auto& info) { return std::string(info.param.label); });

// Reuses Fetch and m_err for tests without a table. These run as TEST_F and have no parameter, so
// they must not call GetParam().
class ServiceAnswerErrorsTest : public ServiceAnswerTest {};

// Some unreadable answers are not turned into refusals: the exception passes through ReadAnswer,
// and callers using these rules have to be ready for it. The same kind of text answer is accepted
// under WholeBodyAnyType, which skips the content-type test.
TEST_F(ServiceAnswerErrorsTest, ReadingExceptionsReachTheCaller) {
    // The content-type test on: a text answer throws the REST SDK's http_exception.
    EXPECT_THROW(ZelWebService::core::ReadAnswer(Fetch(ScriptedAnswer::Text(200, "{}")),
                                                 Answer::WholeBody, kName),
                 web::http::http_exception);
    // A "code" that is no number cannot be read as one.
    EXPECT_THROW(
        ZelWebService::core::ReadAnswer(Fetch(ScriptedAnswer::Json(200, R"({"code":"x"})")),
                                        Answer::NumericMarkedBody, kName),
        web::json::json_exception);
}

// The answer has no "data", so the refusal line quotes its body. The quoted URL must lose its
// query, because a signature there would otherwise end up in the log.
TEST_F(ServiceAnswerErrorsTest, RefusedBodyLinesHideUrlQueries) {
    const auto answer = ZelWebService::core::ReadAnswer(
        Fetch(ScriptedAnswer::Json(200, R"({"url":"https://files.example/a?sig=SECRET"})")),
        Answer::DataAnyType, kName);

    EXPECT_FALSE(answer);
    const auto lines = test::ErrorLines();
    // DataAnyType logs the body line and then the status line. The count is asserted first because
    // the next check indexes into the list.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].find(L"SECRET"), std::wstring::npos) << lines[0];
}

TEST_F(ServiceAnswerErrorsTest, RefusedAnswerKeepsItsBodyAndMovesThePayloadOut) {
    auto refused = ZelWebService::core::ReadAnswer(
        Fetch(ScriptedAnswer::Json(200, R"({"msg":"no"})")), Answer::MarkedBody, kName);
    // The mark is missing, so the answer is refused, yet the parsed body stays available and a
    // caller can still take the service's message from it.
    EXPECT_FALSE(refused);
    EXPECT_EQ(ZelPayloadProcessor::GetStringField(refused.Body(), ZSTR("msg")), L"no");

    auto accepted = ZelWebService::core::ReadAnswer(
        Fetch(ScriptedAnswer::Json(200, R"({"code":10000,"data":[1]})")),
        WithShape(Answer::Envelope, ZelWebService::core::IsJsonArray), kName);
    ASSERT_TRUE(accepted);
    // What is taken is the "data" member alone, not the envelope around it. The object is not
    // const because the payload is moved out of it.
    EXPECT_EQ(accepted.TakePayload().serialize(), ZSTR("[1]"));
}

// Whatever is not a 32-bit integer reads as -1: a string, a fraction, a missing member, or a body
// that is no object. 4294967296 is 2^32 and would become 0 if cut to 32 bits, which the issue rule
// takes as success, so it must give -1 too.
TEST(IntegerFieldTest, ReadsTheIssueListCodeByThePayloadRule) {
    const struct {
        const char* body;
        int expected;
    } cases[] = {{R"({"code":0})", 0},           {R"({"code":"0"})", -1}, {R"({"code":0.5})", -1},
                 {R"({"code":4294967296})", -1}, {R"({})", -1},           {"[0]", -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(ZelWebService::GetIntegerField(test::JsonOf(c.body), ZSTR("code")), c.expected)
            << c.body;
    }
}

// ----- argument refusal --------------------------------------------------------------------------

struct RefusalCase {
    const char* label;
    // Filled in the order value, name, message, line, status; members left out at the end keep
    // their defaults.
    ZelWebService::core::ArgumentRefusal refusal;
    // Zero means that no error is assigned and the refusal shows in the log alone.
    int64_t value;
    std::wstring name;
    std::wstring message;
    // Selects the error type expected: zero stands for a GenericError, anything else for an
    // HttpError with this code.
    int status;
    std::vector<std::wstring> lines;
};

class ArgumentRefusalTest : public ::testing::TestWithParam<RefusalCase> {
protected:
    // This suite has no service fixture, so it empties the capture itself; otherwise lines from
    // earlier tests would enter the comparison.
    void SetUp() override { logging::ClearCapture(); }
};

TEST_P(ArgumentRefusalTest, AssignsAndLogsWhatTheCheckStates) {
    const auto& c = GetParam();
    ErrorCode err;

    // The result is false in the line-only case too, where the ErrorCode stays untouched, so a
    // caller cannot rely on the ErrorCode alone to notice a refusal.
    EXPECT_FALSE(ZelWebService::core::RefuseArgument(err, c.refusal));

    EXPECT_EQ(err.GetValue(), c.value);
    EXPECT_EQ(test::ErrorLines(), c.lines);
    if (c.value == 0) {
        // With value 0 there must be no category either, and the test ends here because the checks
        // below would dereference one.
        EXPECT_FALSE(err.GetCategory());
        return;
    }
    if (c.status != 0) {
        // The cast yields null when another category type is held, so the assertion checks the
        // type as well as protecting the lines after it.
        const auto http = test::HeldCategory<HttpError>(err);
        ASSERT_TRUE(http);
        EXPECT_EQ(http->GetName(), c.name);
        EXPECT_EQ(http->GetErrorMessage(), c.message);
        EXPECT_EQ(http->GetCode(), c.status);
        return;
    }
    const auto generic = test::HeldCategory<GenericError>(err);
    ASSERT_TRUE(generic);
    EXPECT_EQ(generic->GetName(), c.name);
    EXPECT_EQ(generic->GetErrorMessage(), c.message);
}

// LineOnly logs without assigning, and MessageOnly assigns without logging. MessageOnly gives no
// name either, so the expected one is taken from a GenericError built with the message alone.
// NamedAndLogged does both. In HttpError the 400 in the last place turns the error into an
// HttpError.
INSTANTIATE_TEST_SUITE_P(
    Refusals, ArgumentRefusalTest,
    ::testing::Values(
        RefusalCase{
            "LineOnly",
            {0, {}, {}, ZelWebService::core::EmptyArgumentLine(L"[ZELSDK]Op()", L"projectId")},
            0,
            L"",
            L"",
            0,
            {L"[ZELSDK]Op()未正常执行：projectId为空"}},
        RefusalCase{"MessageOnly",
                    {ErrorValue::FAILED, {}, L"invalid projectId"},
                    ErrorValue::FAILED,
                    GenericError(L"invalid projectId").GetName(),
                    L"invalid projectId",
                    0,
                    {}},
        RefusalCase{"NamedAndLogged",
                    {ErrorValue::INVALID_PARAMETER, L"ParameterError", L"x is empty", L"line"},
                    ErrorValue::INVALID_PARAMETER,
                    L"ParameterError",
                    L"x is empty",
                    0,
                    {L"line"}},
        RefusalCase{"HttpError",
                    {ErrorValue::HTTP_ERROR, L"Invalid argument", L"datasetId is empty", {}, 400},
                    ErrorValue::HTTP_ERROR,
                    L"Invalid argument",
                    L"datasetId is empty",
                    400,
                    {}}),
    [](const auto& info) { return std::string(info.param.label); });

// ----- JSON arrays -------------------------------------------------------------------------------

TEST(JsonArrayTest, BuildsOneElementPerItemInOrder) {
    // The second argument converts one item at a time, and the elements keep the order of the
    // vector.
    EXPECT_EQ(ZelWebService::core::JsonArray(std::vector<std::wstring>{L"a", L"b"},
                                             ZelWebService::core::JsonString)
                  .serialize(),
              ZSTR(R"(["a","b"])"));
    // Integers are written without quotes, and negative ones keep their sign.
    EXPECT_EQ(
        ZelWebService::core::JsonArray(std::vector<int>{3, -1}, ZelWebService::core::JsonInteger)
            .serialize(),
        ZSTR("[3,-1]"));
    // An empty list must give "[]" and not null, since an array with no elements is still an array
    // to the receiver.
    EXPECT_EQ(ZelWebService::core::JsonArray(std::vector<int>{}, ZelWebService::core::JsonInteger)
                  .serialize(),
              ZSTR("[]"));
    // This form takes JSON values that are already built, so no converter is passed.
    EXPECT_EQ(ZelWebService::core::JsonArray({ZelWebService::core::JsonString(L"x")}).serialize(),
              ZSTR(R"(["x"])"));
}

}  // namespace
}  // namespace zel
