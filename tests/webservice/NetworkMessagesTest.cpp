// Message operations against the scripted service.

#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "OperationTestSupport.h"
#include "ServiceFixture.h"
#include "ZELHTTPPayloadMessage.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/Control.h"
#include "webservice/NetworkProject.h"

namespace zel {
namespace {

using http::ZELHTTPMessage;
using test::ErrorLines;
using test::ScriptedAnswer;

// Drives GetMessages and MarkMessageByGivenStatus through a scripted service and pins what goes
// out, what comes back and what is logged. Each test scripts an answer for a method and path
// first, makes the call, then looks at the return value, the output list, the last recorded
// request or the captured error lines. Error lines are compared as a whole list, so one extra or
// missing line fails a test. Listing succeeds on a 200 even without data, while marking also needs
// the number 10000 in the body's code.
const char kMessagesPath[] = "/message/messages";
// Compared character for character with the captured line, so rewording the log message in the
// library breaks the test that uses it.
const std::wstring kNoDataLine =
    L"[ZelPayloadProcessor::CreateHttpMessagesByJson] get error data structure";

// The id 99 appears in no scripted answer, so a leftover element shows that a call appended to the
// caller's list or left it alone instead of replacing it.
std::vector<ZELHTTPMessage> OneOldMessage() {
    std::vector<ZELHTTPMessage> messages(1);
    messages[0].messageId = 99;
    return messages;
}

class MessageOperations : public test::ServiceFixture {};

// The status is left out of the query for the exact text ALL, while the project and dataset ids
// are left out when empty. An empty status is still sent, as "status=", and lower-case "all" is
// sent like any other value because the match respects case.
TEST_F(MessageOperations, ListSendsOnlyTheFiltersThatApply) {
    // Scripted without a query, this one answer serves all seven cases, whose targets differ after
    // the question mark.
    Service().Script("GET", kMessagesPath, ScriptedAnswer::Json(200, R"({"data": []})"));
    const struct {
        std::wstring status;
        std::wstring projectId;
        std::wstring datasetId;
        // Path and query as they go over the wire. Values are percent-encoded as UTF-8, so the
        // space becomes %20 and the & and = inside the project id become %26 and %3D; unescaped,
        // they would start a second parameter.
        std::string target;
    } cases[] = {
        {L"ALL", L"", L"", "/message/messages"},
        {L"READ", L"p1", L"", "/message/messages?status=READ&projectId=p1"},
        {L"UNREAD", L"p1", L"d1", "/message/messages?status=UNREAD&projectId=p1&datasetId=d1"},
        {L"ALL", L"", L"d1", "/message/messages?datasetId=d1"},
        {L"", L"", L"", "/message/messages?status="},
        {L"all", L"", L"", "/message/messages?status=all"},
        {L"READ", L"项目 1&x=y", L"",
         "/message/messages?status=READ&projectId=%E9%A1%B9%E7%9B%AE%201%26x%3Dy"},
    };
    for (const auto& c : cases) {
        ErrorCode err;
        std::vector<ZELHTTPMessage> messages;
        EXPECT_TRUE(ZelWebService::GetMessages(err, c.status, c.projectId, c.datasetId, messages));
        const auto request = *Service().LastRequest();
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.target, c.target);
        EXPECT_TRUE(request.body.empty());
    }
}

// The list starts with one old element and the answer holds two, so a size of 2 proves
// replacement; appending would give 3.
TEST_F(MessageOperations, ListReplacesWhatTheCallerHeld) {
    Service().Script("GET", kMessagesPath, ScriptedAnswer::Json(200, R"({"data": [
        {"messageId": 1, "title": "共享通知", "content": "c", "projectId": "p1",
         "datasetId": "d1", "messageType": "BUSINESS", "messageStatus": "UNREAD",
         "resourceId": "r1", "resourceType": "DataSet", "senderId": "u2",
         "senderAction": "SHARE", "sendTime": "2024-05-01 10:00"},
        {"messageId": 2, "messageType": "SYSTEM"}]})"));
    ErrorCode err;
    auto messages = OneOldMessage();
    EXPECT_TRUE(ZelWebService::GetMessages(err, L"ALL", L"", L"", messages));
    ASSERT_EQ(messages.size(), 2u);
    const auto& first = messages[0];
    EXPECT_EQ(first.messageId, 1);
    EXPECT_EQ(first.title, L"共享通知");
    EXPECT_EQ(first.content, L"c");
    EXPECT_EQ(first.projectId, L"p1");
    EXPECT_EQ(first.datasetId, L"d1");
    EXPECT_EQ(first.messageType, L"BUSINESS");
    EXPECT_EQ(first.messageStatus, L"UNREAD");
    EXPECT_EQ(first.resourceId, L"r1");
    EXPECT_EQ(first.resourceType, L"DataSet");
    EXPECT_EQ(first.senderId, L"u2");
    EXPECT_EQ(first.senderAction, L"SHARE");
    EXPECT_EQ(first.sendTime, L"2024-05-01 10:00");
    // The second record carries just an id and a type. Members missing from the JSON do not reject
    // the record, and its title stays empty.
    EXPECT_EQ(messages[1].messageId, 2);
    EXPECT_EQ(messages[1].messageType, L"SYSTEM");
    EXPECT_TRUE(messages[1].title.empty());
}

// A 200 without a data member still counts as success, yet the old element is dropped and one
// error line is logged. Callers therefore can't tell this from a truly empty list by the return
// value.
TEST_F(MessageOperations, ListWithoutDataIsTrueAndEmpty) {
    Service().Script("GET", kMessagesPath, ScriptedAnswer::Json(200, R"({"code": 10000})"));
    ErrorCode err;
    auto messages = OneOldMessage();
    EXPECT_TRUE(ZelWebService::GetMessages(err, L"ALL", L"", L"", messages));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ErrorLines(), std::vector<std::wstring>{kNoDataLine});
}

// The body holds one data element on purpose: an empty list after the call shows that a 500
// answer's data is not turned into messages, and that the old element is gone even on failure.
TEST_F(MessageOperations, ListFailureLeavesAnEmptyList) {
    // Set before the call, since the check below accepts exactly one error line for the 500.
    ZelNetworkControl::SetRetryLimitation(0);
    Service().Script("GET", kMessagesPath, ScriptedAnswer::Json(500, R"({"data": [{}]})"));
    ErrorCode err;
    auto messages = OneOldMessage();
    EXPECT_FALSE(ZelWebService::GetMessages(err, L"ALL", L"", L"", messages));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ErrorLines(), std::vector<std::wstring>{L"ZelWebService::GetMessages - code:500"});
}

// Type, id and status fill path segments in that order. Each text is encoded as one segment, so
// "a/../b" becomes a%2F..%2Fb and can't change the path, and the ? in "READ?x" becomes %3F instead
// of opening a query. A negative id is sent as it is.
TEST_F(MessageOperations, MarkPutsTheFilledPath) {
    // A prefix is scripted because every case has its own full path.
    Service().ScriptPrefix("PUT", "/message/messages/",
                           ScriptedAnswer::Json(200, R"({"code": 10000})"));
    const struct {
        int id;
        std::wstring type;
        std::wstring status;
        std::string target;
    } cases[] = {
        {42, L"SYSTEM", L"READ", "/message/messages/SYSTEM/42/mark/READ"},
        {-3, L"BUSINESS", L"UNREAD", "/message/messages/BUSINESS/-3/mark/UNREAD"},
        {5, L"a/../b", L"READ?x", "/message/messages/a%2F..%2Fb/5/mark/READ%3Fx"},
    };
    for (const auto& c : cases) {
        ErrorCode err;
        EXPECT_TRUE(ZelWebService::MarkMessageByGivenStatus(err, c.id, c.type, c.status));
        const auto request = *Service().LastRequest();
        EXPECT_EQ(request.method, "PUT");
        EXPECT_EQ(request.target, c.target);
        EXPECT_TRUE(request.body.empty());
    }
    // Nothing clears the capture between the cases, so this covers all three calls.
    EXPECT_TRUE(ErrorLines().empty());
}

// Success needs code to be the number 10000: zero, the string "10000" and a missing code are all
// refused despite the 200. The logged body is the JSON written out again without spaces, so
// {"code": 0} is expected as {"code":0}.
TEST_F(MessageOperations, MarkWithoutTheMarkLogsTheBody) {
    const struct {
        const char* body;
        std::wstring logged;
    } cases[] = {
        {R"({"code": 0})", LR"({"code":0})"},
        {R"({"code": "10000"})", LR"({"code":"10000"})"},
        {R"({"msg": "x"})", LR"({"msg":"x"})"},
    };
    for (const auto& c : cases) {
        // Without this, lines from earlier cases would pile up and the whole-list comparison would
        // fail from the second case on.
        logging::ClearCapture();
        Service().Script("PUT", "/message/messages/SYSTEM/42/mark/READ",
                         ScriptedAnswer::Json(200, c.body));
        ErrorCode err;
        EXPECT_FALSE(ZelWebService::MarkMessageByGivenStatus(err, 42, L"SYSTEM", L"READ"));
        EXPECT_EQ(
            ErrorLines(),
            std::vector<std::wstring>{
                L"ZelWebService::MarkMessageByGivenStatus - response is not normal: " + c.logged});
        // The refusal shows in the return value and the log alone; err carries nothing, so a
        // caller testing err would miss it.
        EXPECT_FALSE(err.HasError());
    }
}

// The body carries the success mark, which shows that the status is judged first: a 404 fails
// whatever the body says, and the line names the status instead of the body.
TEST_F(MessageOperations, MarkLogsAnErrorStatus) {
    Service().Script("PUT", "/message/messages/SYSTEM/42/mark/READ",
                     ScriptedAnswer::Json(404, R"({"code": 10000})"));
    ErrorCode err;
    EXPECT_FALSE(ZelWebService::MarkMessageByGivenStatus(err, 42, L"SYSTEM", L"READ"));
    EXPECT_EQ(ErrorLines(),
              std::vector<std::wstring>{L"ZelWebService::MarkMessageByGivenStatus - code:404"});
}

}  // namespace
}  // namespace zel
