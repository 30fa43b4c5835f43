// Dataset permission operations against the scripted service.

#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ErrorValue.h"
#include "OperationTestSupport.h"
#include "ServiceFixture.h"
#include "ZelLogging/Testing.h"
#include "webservice/NetworkProject.h"

namespace zel {
namespace {

using http::ZELHTTPAcquireDataSetUploadIdResponse;
using http::ZELHTTPPermissionInfo;
using test::AnyLogLineHolds;
using test::BodyJson;
using test::ErrorLines;
using test::HeldCategory;
using test::JsonOf;
using test::ScriptedAnswer;

// Exercises the calls that apply for, acknowledge, look up and release dataset permission tokens.
// A test scripts one or more answers, calls the operation and compares the return value, the
// caller's token, the response object and the captured log. The operations disagree on what a 200
// means: some also demand code 10000 in the body, others look just at the status or at the data,
// and the tests pin each rule. Secret-looking tokens are planted in several answers to prove that
// they stay out of logs and error texts.
const char kGrant[] = R"({"code": 10000, "msg": "ok", "data": {"token": "tok-1", "monitor": 2}})";
// Holds a code other than 10000 and no data, so it serves both as a 200 without the success mark
// and as the body of an error status, from which code and msg can be read.
const char kRefusal[] = R"({"code": 20001, "msg": "数据集已被他人编辑"})";

// Prefilled with values that no scripted answer contains, so a test can tell a response that was
// written from one that was left alone.
ZELHTTPAcquireDataSetUploadIdResponse UntouchedResponse() {
    ZELHTTPAcquireDataSetUploadIdResponse response;
    response.code = 123;
    response.msg = L"untouched";
    return response;
}

class PermissionOperations : public test::ServiceFixture {};

// The token goes both ways: a held one is sent in the query ahead of ack, an empty one is left out
// entirely, and on success it is replaced by the granted one.
TEST_F(PermissionOperations, WriteApplicationSendsTheHeldTokenThenAck) {
    const char path[] = "/project/v3/dataset/d1/xmonitor/apply";
    Service().Script("POST", path, ScriptedAnswer::Json(200, kGrant));
    const struct {
        std::string token;
        std::string target;
    } cases[] = {
        {"", "/project/v3/dataset/d1/xmonitor/apply?ack=1"},
        {"ab", "/project/v3/dataset/d1/xmonitor/apply?token=ab&ack=1"},
    };
    for (const auto& c : cases) {
        ErrorCode err;
        std::string token = c.token;
        // A value the grant doesn't contain, so reading 2 afterwards proves that monitor was
        // written from the answer.
        int monitor = -7;
        auto response = UntouchedResponse();
        EXPECT_TRUE(ZelWebService::ApplyForWriteDataset(err, "d1", token, monitor, response));
        const auto sent = Service().LastRequest();
        EXPECT_EQ(sent->method, "POST");
        EXPECT_EQ(sent->target, c.target);
        EXPECT_TRUE(sent->body.empty());
        EXPECT_EQ(token, "tok-1");
        EXPECT_EQ(monitor, 2);
        // On success the response object is not filled in; it describes refusals.
        EXPECT_EQ(response.code, 123);
        EXPECT_EQ(response.msg, L"untouched");
    }
    EXPECT_TRUE(ErrorLines().empty());
}

// Success needs both token and monitor in the data. A 200 lacking either gives code -1 and a fixed
// message, even when the body has its own code, so 20001 is not passed on. With an error status
// the body's code and msg are copied. If that body isn't JSON, its raw text becomes the message,
// the code is -1 and a second line is logged.
TEST_F(PermissionOperations, WriteApplicationRefusals) {
    const struct {
        ScriptedAnswer answer;
        int code;
        std::wstring msg;
        std::vector<std::wstring> logs;
    } cases[] = {
        {ScriptedAnswer::Json(200, R"({"code": 10000, "data": {"token": "t9"}})"),
         -1,
         L"ExtractTokenByJson error",
         {}},
        {ScriptedAnswer::Json(200, kRefusal), -1, L"ExtractTokenByJson error", {}},
        {ScriptedAnswer::Json(409, kRefusal),
         20001,
         L"数据集已被他人编辑",
         {L"ZelWebService::ApplyForWriteDataset - code:409"}},
        {ScriptedAnswer::Text(503, "Service Unavailable"),
         -1,
         L"Service Unavailable",
         {L"ZelWebService::ApplyForWriteDataset - code:503",
          L"[CreateDatasetPermissionByString] : Failed extract message to json"}},
    };
    for (const auto& c : cases) {
        // Both the number and the order of lines are compared, so each case has to start with an
        // empty capture.
        logging::ClearCapture();
        Service().Script("POST", "/project/v3/dataset/d1/xmonitor/apply", c.answer);
        ErrorCode err;
        std::string token = "held";
        int monitor = 5;
        auto response = UntouchedResponse();
        EXPECT_FALSE(ZelWebService::ApplyForWriteDataset(err, "d1", token, monitor, response))
            << c.answer.body;
        // A refused application must not cost the caller the permission already held: the old
        // token and monitor survive every failure in the table.
        EXPECT_EQ(token, "held");
        EXPECT_EQ(monitor, 5);
        EXPECT_EQ(response.code, c.code) << c.answer.body;
        EXPECT_EQ(response.msg, c.msg) << c.answer.body;
        EXPECT_EQ(ErrorLines(), c.logs) << c.answer.body;
    }
}

// Uses the same grant as the write application, but this call has no monitor output, and its query
// is ack alone.
TEST_F(PermissionOperations, ReadApplicationChangesOnlyTheToken) {
    Service().Script("POST", "/project/dataset/d1/smonitor/apply",
                     ScriptedAnswer::Json(200, kGrant));
    ErrorCode err;
    std::string token;
    auto response = UntouchedResponse();
    EXPECT_TRUE(ZelWebService::ApplyForReadDataset(err, "d1", token, response));
    EXPECT_EQ(Service().LastRequest()->target, "/project/dataset/d1/smonitor/apply?ack=1");
    EXPECT_EQ(token, "tok-1");
    EXPECT_EQ(response.code, 123);
}

// Unlike the write application, this one checks the mark first, so a 200 with kRefusal passes on
// 20001 and its message and logs the missing mark. With the mark but no monitor the answer is
// still refused, and the response then pairs the success code 10000 with an error message, so code
// alone doesn't prove success.
TEST_F(PermissionOperations, ReadApplicationRefusals) {
    const std::wstring noMark =
        L"ZelWebService::ApplyForReadDataset: response code is 200 but has no mark 10000";
    const struct {
        ScriptedAnswer answer;
        int code;
        std::wstring msg;
        std::vector<std::wstring> logs;
    } cases[] = {
        {ScriptedAnswer::Json(200, kRefusal), 20001, L"数据集已被他人编辑", {noMark}},
        {ScriptedAnswer::Json(200, R"({"code": 10000, "data": {"token": "t"}})"),
         10000,
         L"ExtractTokenByJson error",
         {}},
        {ScriptedAnswer::Json(403, kRefusal),
         20001,
         L"数据集已被他人编辑",
         {L"ZelWebService::ApplyForReadDataset - code:403"}},
    };
    for (const auto& c : cases) {
        logging::ClearCapture();
        Service().Script("POST", "/project/dataset/d1/smonitor/apply", c.answer);
        ErrorCode err;
        std::string token = "held";
        auto response = UntouchedResponse();
        EXPECT_FALSE(ZelWebService::ApplyForReadDataset(err, "d1", token, response))
            << c.answer.body;
        EXPECT_EQ(token, "held");
        EXPECT_EQ(response.code, c.code) << c.answer.body;
        EXPECT_EQ(response.msg, c.msg) << c.answer.body;
        EXPECT_EQ(ErrorLines(), c.logs) << c.answer.body;
    }

    // A marked answer with no data member at all is a separate outcome: the JSON library's
    // exception reaches the caller instead of a false return.
    Service().Script("POST", "/project/dataset/d1/smonitor/apply",
                     ScriptedAnswer::Json(200, R"({"code": 10000})"));
    ErrorCode err;
    std::string token;
    auto response = UntouchedResponse();
    EXPECT_THROW(ZelWebService::ApplyForReadDataset(err, "d1", token, response),
                 web::json::json_exception);
}

// Status 200 is the sole condition here, so a refusal code and even a body that isn't JSON are
// accepted. The body is read for the response on other statuses.
TEST_F(PermissionOperations, AcknowledgementIsTrueOnAny200) {
    // The three answers are used up in order, one per call, so the calls below must keep this
    // sequence.
    Service().Script("PUT", "/project/dataset/d1/monitor/ack",
                     {ScriptedAnswer::Json(200, kRefusal), ScriptedAnswer::Text(200, "not json"),
                      ScriptedAnswer::Json(500, kRefusal)});
    ErrorCode err;
    auto response = UntouchedResponse();
    EXPECT_TRUE(ZelWebService::ObtainPermissionTokenAck(err, "d1", "t 1", response));
    EXPECT_EQ(Service().LastRequest()->method, "PUT");
    // The space in the token is encoded as %20; with an empty token, as in the next call, the
    // query disappears altogether.
    EXPECT_EQ(Service().LastRequest()->target, "/project/dataset/d1/monitor/ack?token=t%201");
    EXPECT_TRUE(ZelWebService::ObtainPermissionTokenAck(err, "d1", "", response));
    EXPECT_EQ(Service().LastRequest()->target, "/project/dataset/d1/monitor/ack");
    // Checked after two successful calls and before the failing one, which does overwrite the
    // response.
    EXPECT_EQ(response.code, 123);

    EXPECT_FALSE(ZelWebService::ObtainPermissionTokenAck(err, "d1", "t", response));
    EXPECT_EQ(response.code, 20001);
    EXPECT_EQ(response.msg, L"数据集已被他人编辑");
    EXPECT_EQ(ErrorLines(),
              std::vector<std::wstring>{L"ZelWebService::ObtainPermissionTokenAck - code:500"});
}

// The request body is a JSON array holding the one dataset id, and the answer must be an array
// with exactly one element.
TEST_F(PermissionOperations, EditTokenOfOneDataset) {
    Service().Script("POST", "/project/dataset/xmonitor/list",
                     {ScriptedAnswer::Json(200, R"({"code": 10000, "data": [
                          {"dsId": "d1", "monitor": 3, "token": "edit-secret-1"}]})"),
                      ScriptedAnswer::Json(200, R"({"code": 10000, "data": [{}]})")});
    ErrorCode err;
    ZELHTTPPermissionInfo info;
    EXPECT_TRUE(ZelWebService::GetDatasetEditToken(err, L"d1", info));
    const auto sent = Service().LastRequest();
    EXPECT_EQ(sent->method, "POST");
    EXPECT_EQ(BodyJson(*sent), JsonOf(R"(["d1"])"));
    EXPECT_EQ(info.dsId, L"d1");
    EXPECT_EQ(info.monitor, 3);
    EXPECT_EQ(info.token, L"edit-secret-1");

    // The second answer's element is empty and info still holds the first result. Every field is
    // expected to be reset, monitor to -1, so nothing of the earlier token lingers.
    EXPECT_TRUE(ZelWebService::GetDatasetEditToken(err, L"d1", info));
    EXPECT_TRUE(info.dsId.empty());
    EXPECT_EQ(info.monitor, -1);
    EXPECT_TRUE(info.token.empty());
    // Searches the captured log for the token itself, since a successful lookup must not reveal it
    // either.
    EXPECT_FALSE(AnyLogLineHolds(L"edit-secret-1"));
}

// An answer of another shape is described without the tokens it carries.
TEST_F(PermissionOperations, EditTokenAnswerOfAnotherShapeHidesTheTokens) {
    // The description gives structure without values: member names for objects, type names for
    // plain values, a count for arrays. At most four elements are spelled out, so five end in
    // "...". Missing data is described as null.
    const struct {
        const char* body;
        std::wstring shape;
    } cases[] = {
        {R"({"code": 10000, "data": [{"dsId": "d1", "monitor": 1, "token": "secret-A"},
                                     {"dsId": "d1", "monitor": 2, "token": "secret-B"}]})",
         L"array of 2 elements: {dsId, monitor, token}, {dsId, monitor, token}"},
        {R"({"code": 10000, "data": []})", L"array of 0 elements"},
        {R"({"code": 10000, "data": {"token": "secret-A"}})", L"{token}"},
        {R"({"code": 10000})", L"null"},
        {R"({"code": 10000, "data": ["secret-A", 1, [], {}, "secret-B"]})",
         L"array of 5 elements: string, number, array of 0 elements, {}, ..."},
    };
    for (const auto& c : cases) {
        logging::ClearCapture();
        Service().Script("POST", "/project/dataset/xmonitor/list",
                         ScriptedAnswer::Json(200, c.body));
        ErrorCode err;
        ZELHTTPPermissionInfo info;
        // Preset to show that an answer of the wrong shape leaves the caller's info as it was.
        info.token = L"held";
        EXPECT_FALSE(ZelWebService::GetDatasetEditToken(err, L"d1", info)) << c.body;
        EXPECT_EQ(info.token, L"held");
        EXPECT_EQ(err.GetValue(), ErrorValue::HTTP_ERROR);
        // The value is HTTP_ERROR, but the object behind it is a GenericError; asking for
        // HttpError, as the forced release test does, would be the wrong type here.
        const auto category = HeldCategory<GenericError>(err);
        ASSERT_TRUE(category) << c.body;
        EXPECT_EQ(category->GetName(), L"GenericError");
        EXPECT_EQ(category->GetErrorMessage(), c.shape);
        EXPECT_EQ(ErrorLines(),
                  std::vector<std::wstring>{
                      L"ZelWebService::GetDatasetEditToken - response is not normal: " + c.shape});
        // The error message is searched as well as the log, because it travels on to the caller
        // and may be shown or logged there.
        for (const std::wstring secret : {L"secret-A", L"secret-B"}) {
            EXPECT_FALSE(AnyLogLineHolds(secret)) << c.body;
            EXPECT_EQ(category->GetErrorMessage().find(secret), std::wstring::npos);
        }
    }
}

// A wrong code under a 200 and an error status are treated alike: one line with the HTTP status,
// which reads "code:200" in the first case. The second body would be accepted under a 200, so the
// status has to be checked as well.
TEST_F(PermissionOperations, EditTokenRefusedAnswers) {
    const struct {
        ScriptedAnswer answer;
        std::wstring log;
    } cases[] = {
        {ScriptedAnswer::Json(200, R"({"code": 20001, "data": []})"),
         L"ZelWebService::GetDatasetEditToken - code:200"},
        {ScriptedAnswer::Json(500, R"({"code": 10000, "data": [{}]})"),
         L"ZelWebService::GetDatasetEditToken - code:500"},
    };
    for (const auto& c : cases) {
        logging::ClearCapture();
        Service().Script("POST", "/project/dataset/xmonitor/list", c.answer);
        ErrorCode err;
        ZELHTTPPermissionInfo info;
        info.monitor = 8;
        EXPECT_FALSE(ZelWebService::GetDatasetEditToken(err, L"d1", info));
        EXPECT_EQ(info.monitor, 8);
        EXPECT_EQ(ErrorLines(), std::vector<std::wstring>{c.log});
    }
}

// The token is part of the path, and an ordinary release states force=false explicitly. Success
// takes both status 200 and the mark; the three scripted answers cover success, a missing mark and
// an error status, in that order.
TEST_F(PermissionOperations, ReleaseNeedsTheMark) {
    const char path[] = "/project/dataset/monitor/tok-1/release";
    const std::wstring noMark =
        L"ZelWebService::ReleaseDatasetPermissionMonitor: response code is 200 but has no mark "
        L"10000";
    Service().Script("PUT", path,
                     {ScriptedAnswer::Json(200, R"({"code": 10000})"),
                      ScriptedAnswer::Json(200, kRefusal), ScriptedAnswer::Json(404, kRefusal)});
    ErrorCode err;
    auto response = UntouchedResponse();
    EXPECT_TRUE(ZelWebService::ReleaseDatasetPermissionMonitor(err, "tok-1", response));
    EXPECT_EQ(Service().LastRequest()->target, std::string(path) + "?force=false");
    EXPECT_EQ(response.code, 123);

    EXPECT_FALSE(ZelWebService::ReleaseDatasetPermissionMonitor(err, "tok-1", response));
    EXPECT_EQ(response.code, 20001);
    EXPECT_EQ(ErrorLines(), std::vector<std::wstring>{noMark});

    // Needed because the line of the previous refusal is still in the capture and the last check
    // allows one line.
    logging::ClearCapture();
    // The previous refusal already left 20001 in the response. Without this reset the next checks
    // would pass even if the 404 answer were never read.
    response = UntouchedResponse();
    EXPECT_FALSE(ZelWebService::ReleaseDatasetPermissionMonitor(err, "tok-1", response));
    EXPECT_EQ(response.code, 20001);
    EXPECT_EQ(response.msg, L"数据集已被他人编辑");
    EXPECT_EQ(ErrorLines(), std::vector<std::wstring>{
                                L"ZelWebService::ReleaseDatasetPermissionMonitor - code:404"});
}

// Unlike the ordinary release, the forced one has no response object, so the details go into err.
// The full text sits in the error's name and its message is empty. The code is the HTTP status
// 200, and the sub code is the body's own code, or -1 when there is none.
TEST_F(PermissionOperations, ForcedReleaseWithoutTheMarkAssignsAnHttpError) {
    const std::wstring prefix =
        L"ZelWebService::ReleaseDatasetPermissionMonitorForce: response code is 200 but has no "
        L"mark 10000, error message: ";
    const struct {
        const char* body;
        // Member names alone, in alphabetical order, so {"msg", "data"} is expected as {data,
        // msg}. The token placed in the values must not show up.
        std::wstring shape;
        int subCode;
    } cases[] = {
        {R"({"msg": "gone", "data": {"token": "secret-edit"}})", L"{data, msg}", -1},
        {R"({"code": 20001, "msg": "secret-edit"})", L"{code, msg}", 20001},
    };
    for (const auto& c : cases) {
        logging::ClearCapture();
        Service().Script("PUT", "/project/dataset/monitor/secret-edit/release",
                         ScriptedAnswer::Json(200, c.body));
        ErrorCode err;
        EXPECT_FALSE(ZelWebService::ReleaseDatasetPermissionMonitorForce(err, L"secret-edit"));
        EXPECT_EQ(Service().LastRequest()->query, "force=true");
        EXPECT_EQ(err.GetValue(), ErrorValue::HTTP_ERROR);
        const auto category = HeldCategory<HttpError>(err);
        ASSERT_TRUE(category) << c.body;
        EXPECT_EQ(category->GetName(), prefix + c.shape);
        EXPECT_TRUE(category->GetErrorMessage().empty());
        EXPECT_EQ(category->GetCode(), 200);
        EXPECT_EQ(category->GetSubCode(), c.subCode);
        EXPECT_EQ(ErrorLines(), std::vector<std::wstring>{prefix + c.shape});
        // The same text is both the token in the request path and a value in the body, so this
        // catches a leak from either side.
        EXPECT_FALSE(AnyLogLineHolds(L"secret-edit")) << c.body;
    }
}

// A token containing / or ? is encoded to remain one path segment: "a/b?c" becomes a%2Fb%3Fc. On
// an error status the single log line carries both the status and the body text.
TEST_F(PermissionOperations, ForcedReleaseEncodesTheTokenAndLogsTheRefusal) {
    // Scripted by prefix because the two calls use different tokens and so different paths; the
    // answers are still handed out in order.
    Service().ScriptPrefix(
        "PUT", "/project/dataset/monitor/",
        {ScriptedAnswer::Json(200, R"({"code": 10000})"), ScriptedAnswer::Text(500, "internal")});
    ErrorCode err;
    EXPECT_TRUE(ZelWebService::ReleaseDatasetPermissionMonitorForce(err, L"a/b?c"));
    EXPECT_EQ(Service().LastRequest()->target,
              "/project/dataset/monitor/a%2Fb%3Fc/release?force=true");
    EXPECT_FALSE(ZelWebService::ReleaseDatasetPermissionMonitorForce(err, L"t1"));
    EXPECT_EQ(ErrorLines(),
              std::vector<std::wstring>{
                  L"ZelWebService::ReleaseDatasetPermissionMonitorForce - code:500error message "
                  L"is: internal"});
}

}  // namespace
}  // namespace zel
