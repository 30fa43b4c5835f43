// The message-list reader.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordTestSupport.h"
#include "ZELHTTPPayloadMessage.h"
#include "ZelLogging/Testing.h"
#include "datamodel/ZelPayloadProcessor.h"

namespace zel {
namespace {

using test::JsonOf;

using http::ZELHTTPMessage;
using logging::LogLevel;

// Checks how CreateHttpMessagesByJson turns the "data" array of a JSON body into messages appended
// to the caller's list. A body without such an array must return false, leave the list as it was
// and log exactly this one error line. The fixture clears the log capture, and Ids reduces a list
// to its message ids for comparison.
const std::wstring kNoDataLine =
    L"[ZelPayloadProcessor::CreateHttpMessagesByJson] get error data structure";

// Comparing these ids checks the number and the order of the messages in one step.
std::vector<int> Ids(const std::vector<ZELHTTPMessage>& messages) {
    std::vector<int> ids;
    for (const auto& message : messages) {
        ids.push_back(message.messageId);
    }
    return ids;
}

class MessagePayload : public ::testing::Test {
protected:
    // The tests look at the whole capture, so a line left by an earlier test would break them.
    void SetUp() override { logging::ClearCapture(); }
};

TEST_F(MessagePayload, BodiesWithoutADataArrayAreRefusedWithOneLine) {
    // The last body shows that the key is case-sensitive: "Data" is not taken for "data".
    for (const char* body : {R"({"data": {}})", R"({"code": 10000})", R"({"data": "x"})", "[]",
                             "null", R"({"Data": []})"}) {
        // Cleared for each body, because exactly one line is expected per call.
        logging::ClearCapture();
        std::vector<ZELHTTPMessage> messages(1);
        messages[0].messageId = 9;
        EXPECT_FALSE(ZelPayloadProcessor::CreateHttpMessagesByJson(JsonOf(body), messages)) << body;
        EXPECT_EQ(Ids(messages), std::vector<int>{9}) << body;
        // The total rules out any further line; the count below shows that the single line is the
        // expected error.
        EXPECT_EQ(logging::CapturedLines().size(), 1u) << body;
        EXPECT_EQ(logging::CountLines(LogLevel::Error, kNoDataLine), 1u) << body;
    }
}

TEST_F(MessagePayload, ElementsAreAppendedInOrder) {
    std::vector<ZELHTTPMessage> messages;
    EXPECT_TRUE(ZelPayloadProcessor::CreateHttpMessagesByJson(JsonOf(R"({"data": []})"), messages));
    EXPECT_TRUE(messages.empty());
    // The same body is read twice into one list and gives 1, 2, 1, 2: nothing is cleared or
    // checked for duplicates, so a caller who wants a fresh list must pass an empty one.
    const auto body = JsonOf(R"({"data": [{"messageId": 1}, {"messageId": 2}]})");
    EXPECT_TRUE(ZelPayloadProcessor::CreateHttpMessagesByJson(body, messages));
    EXPECT_TRUE(ZelPayloadProcessor::CreateHttpMessagesByJson(body, messages));
    EXPECT_EQ(Ids(messages), (std::vector<int>{1, 2, 1, 2}));
    EXPECT_TRUE(logging::CapturedLines().empty());
}

// An unusable member keeps its default while its neighbours are still read. 8589934592 is 2^33 and
// would narrow to 0, so -1 shows the range check. Elements that are no objects still add a default
// message.
TEST_F(MessagePayload, MembersAreTakenOnlyWithTheirType) {
    const struct {
        const char* element;
        int id;
        std::wstring title;
        std::wstring sendTime;
    } cases[] = {
        {R"({"messageId": 7, "title": 3})", 7, L"", L""},
        {R"({"messageId": "7", "title": "通知"})", -1, L"通知", L""},
        {R"({"messageId": 7.5, "sendTime": "2024-05-01"})", -1, L"", L"2024-05-01"},
        {R"({"messageId": 8589934592})", -1, L"", L""},
        {"[]", -1, L"", L""},
        {"null", -1, L"", L""},
    };
    for (const auto& c : cases) {
        std::vector<ZELHTTPMessage> messages;
        ASSERT_TRUE(ZelPayloadProcessor::CreateHttpMessagesByJson(
            JsonOf(std::string(R"({"data": [)") + c.element + "]}"), messages))
            << c.element;
        ASSERT_EQ(messages.size(), 1u) << c.element;
        EXPECT_EQ(messages[0].messageId, c.id) << c.element;
        EXPECT_EQ(messages[0].title, c.title) << c.element;
        EXPECT_EQ(messages[0].sendTime, c.sendTime) << c.element;
    }
}

TEST_F(MessagePayload, EveryMemberOfAMessage) {
    std::vector<ZELHTTPMessage> messages;
    ASSERT_TRUE(ZelPayloadProcessor::CreateHttpMessagesByJson(JsonOf(R"({"data": [{
        "messageId": 3, "title": "共享", "content": "内容", "projectId": "p1", "datasetId": "d1",
        "messageType": "SYSTEM", "messageStatus": "READ", "resourceId": "r1",
        "resourceType": "Folder", "senderId": "u1", "senderAction": "SHARE",
        "sendTime": "t"}]})"),
                                                              messages));
    ASSERT_EQ(messages.size(), 1u);
    const auto& m = messages[0];
    EXPECT_EQ(m.messageId, 3);
    EXPECT_EQ(m.title, L"共享");
    EXPECT_EQ(m.content, L"内容");
    EXPECT_EQ(m.projectId, L"p1");
    EXPECT_EQ(m.datasetId, L"d1");
    EXPECT_EQ(m.messageType, L"SYSTEM");
    EXPECT_EQ(m.messageStatus, L"READ");
    EXPECT_EQ(m.resourceId, L"r1");
    EXPECT_EQ(m.resourceType, L"Folder");
    EXPECT_EQ(m.senderId, L"u1");
    EXPECT_EQ(m.senderAction, L"SHARE");
    EXPECT_EQ(m.sendTime, L"t");
}

}  // namespace
}  // namespace zel
