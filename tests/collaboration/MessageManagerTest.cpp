// Messages: the message object, the manager's text tables, and its listings and marks against
// the scripted service.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ErrorValue.h"
#include "IMessage.h"
#include "IMessageManager.h"
#include "OperationTestSupport.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/Control.h"
#include "collaboration/MessageManager.h"

namespace zel {
namespace {

using test::ErrorLines;
using test::HeldCategory;
using test::ScriptedAnswer;

// Checks how messages are built, how type and status convert to and from text, and how listings
// and marks reach the service and come back. A listing test builds its answer with the JSON
// helpers, calls the shared manager and compares the grouped map, the request target and the log.
// The conversions and the mark with a freely chosen status are called on a MessageManager created
// in the test, the rest through IMessageManager. Requests and log lines gather within a test and
// are cleared where a count must start afresh.
const char kMessages[] = "/message/messages";
const wchar_t kListFailed[] = L"fail to get messages";
// The tests look for these texts in the log as they stand here, so rewording a message in the
// manager means changing it here too.
const wchar_t kTranslateFailed[] =
    L"[MessageManager::CreateMessageByRequestResult] translate message type faile";
const wchar_t kMarkFailed[] = L"[MessageManager::MarkMessageStatus]fail to mark message status";

// Only these three fields are written, and listings accept a message without the others. The texts
// are inserted unescaped, so a quote or backslash in them would break the JSON.
std::string MessageJson(int id, const std::string& type, const std::string& status) {
    return R"({"messageId": )" + std::to_string(id) + R"(, "messageType": ")" + type +
           R"(", "messageStatus": ")" + status + R"("})";
}

// Success is marked by code 10000 for messages. No messages at all gives "data": [], which is a
// valid answer and not a failure.
std::string ListAnswer(const std::vector<std::string>& messages) {
    std::string list;
    for (const auto& message : messages) {
        // The comma goes before every message but the first, recognised by the list still being
        // empty. Two messages a and b thus become "a,b" with nothing trailing.
        list += (list.empty() ? "" : ",") + message;
    }
    return R"({"code": 10000, "data": [)" + list + "]}";
}

// Keeps the order of the vector, so comparing ids checks both which messages arrived and in what
// sequence.
std::vector<int> IdsOf(const std::vector<std::shared_ptr<IMessage>>& messages) {
    std::vector<int> ids;
    for (const auto& message : messages) {
        ids.push_back(message->GetMessageId());
    }
    return ids;
}

// A map that holds something, so a test can tell whether a call replaced it.
MessagesByType Filled() {
    // No scripted answer in these tests uses the id -5, so finding it after a call means that the
    // map was left alone.
    MessagesByType messages;
    messages[EMessageType::BUSINESS].push_back(
        IMessage::CreateMessage(-5, L"", L"", L"", L"", EMessageType::BUSINESS,
                                EMessageStatus::READ, L"", L"", L"", L"", L""));
    return messages;
}

size_t InfoLines(const std::wstring& message) {
    // Counts at Info level because an empty id is reported there and not as an error.
    return logging::CountLines(logging::LogLevel::Info, message);
}

class MessageManagerTest : public test::ServiceFixture {
protected:
    // Returns the interface of the one shared manager. MarkMessageByGivenStatus and the text
    // conversions are called on a MessageManager object instead.
    IMessageManager& Manager() { return *IMessageManager::Get(); }
};

// ----- Objects and texts ---------------------------------------------------------------------

TEST(MessageObject, CreateMessageKeepsEveryValue) {
    // All the texts differ from each other, so two swapped parameters or getters would show up in
    // the comparison.
    const auto message = IMessage::CreateMessage(
        7, L"标题", L"内容", L"p1", L"d1", EMessageType::BUSINESS, EMessageStatus::UNREAD, L"r1",
        L"DataSet", L"u1", L"share", L"2024-01-02 03:04:05");
    ASSERT_TRUE(message);
    // The getters are listed in the parameter order of CreateMessage, which lets the expected
    // tuple repeat the arguments above.
    EXPECT_EQ(std::make_tuple(
                  message->GetMessageId(), message->GetTitle(), message->GetContent(),
                  message->GetProjectId(), message->GetDatasetId(), message->GetMessageType(),
                  message->GetMessageStatus(), message->GetResourceId(), message->GetResourceType(),
                  message->GetSenderId(), message->GetSenderAction(), message->GetSendTime()),
              std::make_tuple(7, std::wstring(L"标题"), std::wstring(L"内容"), std::wstring(L"p1"),
                              std::wstring(L"d1"), EMessageType::BUSINESS, EMessageStatus::UNREAD,
                              std::wstring(L"r1"), std::wstring(L"DataSet"), std::wstring(L"u1"),
                              std::wstring(L"share"), std::wstring(L"2024-01-02 03:04:05")));
}

TEST(MessageTexts, ToTextAndBack) {
    MessageManager manager;
    // The values are plain integers so that numbers outside the enum can be cast to it. Such a
    // value, here 2 and -1, gives an empty text.
    const std::pair<int, std::wstring> types[] = {
        {0, L"SYSTEM"}, {1, L"BUSINESS"}, {2, L""}, {-1, L""}};
    for (const auto& [value, text] : types) {
        EXPECT_EQ(manager.MessageTypeToString(static_cast<EMessageType>(value)), text) << value;
    }
    // ALL has a text, although the reverse conversion further down does not accept it: it works as
    // a filter but is not a state a message can be in.
    const std::pair<int, std::wstring> statuses[] = {
        {0, L"ALL"}, {1, L"READ"}, {2, L"UNREAD"}, {3, L""}, {-1, L""}};
    for (const auto& [value, text] : statuses) {
        EXPECT_EQ(manager.MessageStatusToString(static_cast<EMessageStatus>(value)), text) << value;
    }

    // The last column is what the output must hold after the call. For an unknown text that is the
    // value it started with, so a failed conversion leaves the output alone.
    const struct {
        std::wstring text;
        bool known;
        EMessageType type;
    } typeTexts[] = {{L"SYSTEM", true, EMessageType::SYSTEM},
                     {L"BUSINESS", true, EMessageType::BUSINESS},
                     {L"business", false, EMessageType::BUSINESS},
                     {L"", false, EMessageType::BUSINESS}};
    for (const auto& c : typeTexts) {
        // Starting from BUSINESS makes the SYSTEM row prove that the output is written, and the
        // unknown rows prove that it is not.
        EMessageType out = EMessageType::BUSINESS;
        EXPECT_EQ(manager.MessageTypeFromString(c.text, out), c.known) << utils::toString(c.text);
        EXPECT_EQ(out, c.type) << utils::toString(c.text);
    }
    // Matching is exact: another case or a trailing space makes the text unknown, and so does
    // "ALL".
    const struct {
        std::wstring text;
        bool known;
        EMessageStatus status;
    } statusTexts[] = {{L"READ", true, EMessageStatus::READ},
                       {L"UNREAD", true, EMessageStatus::UNREAD},
                       {L"ALL", false, EMessageStatus::UNREAD},
                       {L"Read", false, EMessageStatus::UNREAD},
                       {L"READ ", false, EMessageStatus::UNREAD}};
    for (const auto& c : statusTexts) {
        // Set to UNREAD for the same purpose: only the READ row may change it.
        EMessageStatus out = EMessageStatus::UNREAD;
        EXPECT_EQ(manager.MessageStatusFromString(c.text, out), c.known) << utils::toString(c.text);
        EXPECT_EQ(out, c.status) << utils::toString(c.text);
    }
}

// ----- Listings ------------------------------------------------------------------------------

TEST_F(MessageManagerTest, EachListingSendsItsFilters) {
    // Scripted once for the bare path, this answer serves all the rows, whatever query they add.
    Service().Script("GET", kMessages, ScriptedAnswer::Json(200, ListAnswer({})));
    // The listings take different parameters, so each is wrapped in a function of one common
    // shape. ALL adds no status to the query; any other status comes first, followed by the
    // project id.
    const struct {
        std::function<bool(IMessageManager&, MessagesByType&, ErrorCode&)> call;
        std::string target;
    } cases[] = {
        {[](IMessageManager& m, MessagesByType& out, ErrorCode& e) {
             return m.GetMessages(EMessageStatus::ALL, out, e);
         },
         "/message/messages"},
        {[](IMessageManager& m, MessagesByType& out, ErrorCode& e) {
             return m.GetMessages(EMessageStatus::UNREAD, out, e);
         },
         "/message/messages?status=UNREAD"},
        {[](IMessageManager& m, MessagesByType& out, ErrorCode& e) {
             return m.GetMessagesInProject(EMessageStatus::READ, L"p1", out, e);
         },
         "/message/messages?status=READ&projectId=p1"},
        {[](IMessageManager& m, MessagesByType& out, ErrorCode& e) {
             // Ids are sent as percent-encoded UTF-8. The three characters take three bytes each,
             // which makes the nine %XX groups in the expected target.
             return m.GetMessagesInDataset(EMessageStatus::ALL, L"数据集", out, e);
         },
         "/message/messages?datasetId=%E6%95%B0%E6%8D%AE%E9%9B%86"},
    };
    for (const auto& c : cases) {
        ErrorCode err;
        // Filled anew for each row, since the row before has emptied its map.
        auto messages = Filled();
        EXPECT_TRUE(c.call(Manager(), messages, err)) << c.target;
        EXPECT_EQ(Service().LastRequest()->target, c.target);
        // An empty list replaces what the map held.
        EXPECT_TRUE(messages.empty()) << c.target;
    }
}

TEST_F(MessageManagerTest, MessagesAreGroupedByTypeInListOrder) {
    // A BUSINESS message stands between two SYSTEM ones, so the result {1, 3} shows that a group
    // keeps the list order across the gap.
    Service().Script("GET", kMessages,
                     ScriptedAnswer::Json(200, ListAnswer({MessageJson(1, "SYSTEM", "READ"),
                                                           MessageJson(2, "BUSINESS", "UNREAD"),
                                                           MessageJson(3, "SYSTEM", "UNREAD")})));
    ErrorCode err;
    auto messages = Filled();
    ASSERT_TRUE(Manager().GetMessages(EMessageStatus::ALL, messages, err));
    // Checked before the lookups below, because operator[] on a map adds a missing key and would
    // change the size.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(IdsOf(messages[EMessageType::SYSTEM]), (std::vector<int>{1, 3}));
    // Filled put message -5 under this same type. Finding only 2 shows that the old group was
    // replaced and not extended.
    EXPECT_EQ(IdsOf(messages[EMessageType::BUSINESS]), (std::vector<int>{2}));
    EXPECT_EQ(messages[EMessageType::SYSTEM][1]->GetMessageStatus(), EMessageStatus::UNREAD);
    EXPECT_EQ(messages[EMessageType::BUSINESS][0]->GetMessageType(), EMessageType::BUSINESS);
    EXPECT_FALSE(err.HasError());
}

TEST_F(MessageManagerTest, AListedMessageKeepsEveryText) {
    Service().Script("GET", kMessages, ScriptedAnswer::Json(200, ListAnswer({R"(
        {"messageId": 9, "title": "共享", "content": "c", "projectId": "p1", "datasetId": "d1",
         "messageType": "BUSINESS", "messageStatus": "UNREAD", "resourceId": "r1",
         "resourceType": "DataSet", "senderId": "u2", "senderAction": "share",
         "sendTime": "2024-05-06T07:08:09Z"})"})));
    ErrorCode err;
    MessagesByType messages;
    ASSERT_TRUE(Manager().GetMessages(EMessageStatus::UNREAD, messages, err));
    // Ensures that there is an element before the next line takes a reference to it. That
    // reference stays valid while the map holds the message.
    ASSERT_EQ(messages[EMessageType::BUSINESS].size(), 1u);
    const auto& m = *messages[EMessageType::BUSINESS][0];
    // Type and status are left out because they are converted and not kept as text. The send time
    // passes through as it came, with its "T" and "Z".
    EXPECT_EQ(std::make_tuple(m.GetMessageId(), m.GetTitle(), m.GetContent(), m.GetProjectId(),
                              m.GetDatasetId(), m.GetResourceId(), m.GetResourceType(),
                              m.GetSenderId(), m.GetSenderAction(), m.GetSendTime()),
              std::make_tuple(9, std::wstring(L"共享"), std::wstring(L"c"), std::wstring(L"p1"),
                              std::wstring(L"d1"), std::wstring(L"r1"), std::wstring(L"DataSet"),
                              std::wstring(L"u2"), std::wstring(L"share"),
                              std::wstring(L"2024-05-06T07:08:09Z")));
}

TEST_F(MessageManagerTest, AnUnknownTextStopsTheConversionKeepingThoseBefore) {
    // Each bad message has one unusable text. "ALL" fails here although it is a valid filter,
    // because no listed message may have it as its status.
    const struct {
        const char* label;
        std::string bad;
    } cases[] = {
        {"status ALL", MessageJson(2, "SYSTEM", "ALL")},
        {"status in lower case", MessageJson(2, "SYSTEM", "read")},
        {"unknown type", MessageJson(2, "NOTICE", "READ")},
    };
    for (const auto& c : cases) {
        logging::ClearCapture();
        // The bad message sits in the middle: message 1 has been stored by then, and message 3,
        // though valid, is no longer reached.
        Service().Script(
            "GET", kMessages,
            ScriptedAnswer::Json(200, ListAnswer({MessageJson(1, "SYSTEM", "READ"), c.bad,
                                                  MessageJson(3, "SYSTEM", "READ")})));
        ErrorCode err;
        MessagesByType messages;
        // The return value is false although the map is not empty, so a caller who ignores it
        // would take a partial list for a complete one.
        EXPECT_FALSE(Manager().GetMessages(EMessageStatus::ALL, messages, err)) << c.label;
        ASSERT_EQ(messages.size(), 1u) << c.label;
        EXPECT_EQ(IdsOf(messages[EMessageType::SYSTEM]), std::vector<int>{1}) << c.label;
        // The request itself succeeded, so the ErrorCode stays clear. Only the false return and
        // the log line report the failed conversion.
        EXPECT_FALSE(err.HasError()) << c.label;
        EXPECT_EQ(ErrorLines(), std::vector<std::wstring>{kTranslateFailed}) << c.label;
    }
}

TEST_F(MessageManagerTest, EmptyIdsAreRefusedWithoutARequest) {
    ErrorCode err;
    // The held error and the filled map both have to survive the two refusals, which shows that an
    // empty id is rejected before either is touched.
    err.Assign(ErrorValue::FAILED, std::make_shared<GenericError>(L"kept"));
    auto messages = Filled();
    EXPECT_FALSE(Manager().GetMessagesInProject(EMessageStatus::ALL, L"", messages, err));
    EXPECT_FALSE(Manager().GetMessagesInDataset(EMessageStatus::ALL, L"", messages, err));
    EXPECT_EQ(Service().RequestCount(), 0u);
    EXPECT_EQ(err.GetErrorMessage(), L"kept");
    EXPECT_EQ(IdsOf(messages[EMessageType::BUSINESS]), std::vector<int>{-5});
    // Each refusal logs its own line, naming the method and the missing id.
    EXPECT_EQ(InfoLines(L"[MessageManager::GetMessagesInProject] projectId is empty"), 1u);
    EXPECT_EQ(InfoLines(L"[MessageManager::GetMessagesInDataset] datasetId is empty"), 1u);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(MessageManagerTest, AFailedListingLeavesAnEmptyMapAndRetriesServerFailures) {
    // The limit counts repeats and not attempts: 2 allows the first request and two more, hence
    // the 3 requests expected below.
    ZelNetworkControl::SetRetryLimitation(2);
    Service().Script("GET", kMessages, ScriptedAnswer::Text(503, "busy"));
    ErrorCode err;
    auto messages = Filled();
    EXPECT_FALSE(Manager().GetMessages(EMessageStatus::READ, messages, err));
    // Unlike a refused empty id, a failed request does empty the map, so old messages cannot pass
    // for the new result.
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Service().RequestCount(), 3u);
    const auto category = HeldCategory<HttpError>(err);
    ASSERT_TRUE(category);
    EXPECT_EQ(category->GetCode(), 503);
    // The failure is logged once for the whole call and not once for each of the three attempts.
    EXPECT_EQ(logging::CountLines(logging::LogLevel::Error, kListFailed), 1u);

    // Resets the count of 3, so that the next check sees only the requests of the second call.
    Service().ClearRequests();
    Service().Script("GET", kMessages,
                     {ScriptedAnswer::Text(500, "once"),
                      ScriptedAnswer::Json(200, ListAnswer({MessageJson(4, "SYSTEM", "READ")}))});
    // err still holds the 503 here, and the successful retry clears it.
    EXPECT_TRUE(Manager().GetMessages(EMessageStatus::READ, messages, err));
    EXPECT_EQ(Service().RequestCount(), 2u);
    EXPECT_EQ(IdsOf(messages[EMessageType::SYSTEM]), std::vector<int>{4});
    EXPECT_FALSE(err.HasError());
}

// ----- Marks ---------------------------------------------------------------------------------

TEST_F(MessageManagerTest, MarksSendTypeIdAndStatusInThePath) {
    // Scripted by prefix because the type, the id and the status are all part of the path and
    // change with each call.
    Service().ScriptPrefix("PUT", "/message/messages/",
                           ScriptedAnswer::Json(200, R"({"code": 10000})"));
    ErrorCode err;
    // MarkMessageRead takes no status and sends READ. The expected path is built as type, id,
    // "mark", status.
    EXPECT_TRUE(Manager().MarkMessageRead(7, EMessageType::BUSINESS, err));
    EXPECT_EQ(Service().LastRequest()->target, "/message/messages/BUSINESS/7/mark/READ");
    MessageManager manager;
    // A negative id is passed on as it is, so -3 appears in the path. The manager does not check
    // the range.
    EXPECT_TRUE(
        manager.MarkMessageByGivenStatus(-3, EMessageType::SYSTEM, EMessageStatus::UNREAD, err));
    EXPECT_EQ(Service().LastRequest()->target, "/message/messages/SYSTEM/-3/mark/UNREAD");
    EXPECT_FALSE(err.HasError());
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(MessageManagerTest, AFailedMarkIsLogged) {
    // Code 0 is a failure for messages, where 10000 means success. The issue service uses 0 the
    // other way round.
    Service().ScriptPrefix("PUT", "/message/messages/",
                           ScriptedAnswer::Json(200, R"({"code": 0})"));
    ErrorCode err;
    EXPECT_FALSE(Manager().MarkMessageRead(7, EMessageType::SYSTEM, err));
    // The service answered with HTTP 200, so the failure in the body does not lead to a retry.
    EXPECT_EQ(Service().RequestCount(), 1u);
    EXPECT_EQ(logging::CountLines(logging::LogLevel::Error, kMarkFailed), 1u);
}

TEST_F(MessageManagerTest, AHeldErrorIsLoggedByTheFrameUnderItsName) {
    Service().Script("GET", kMessages, ScriptedAnswer::Json(200, ListAnswer({})));
    Service().ScriptPrefix("PUT", "/message/messages/",
                           ScriptedAnswer::Json(200, R"({"code": 10000})"));
    // The logged name belongs to the method that does the work and not to the one called:
    // GetMessagesInProject goes through GetMessages, and MarkMessageRead through
    // MarkMessageByGivenStatus.
    const struct {
        std::function<bool(ErrorCode&)> call;
        std::string function;
    } cases[] = {
        {[this](ErrorCode& e) {
             MessagesByType messages;
             return Manager().GetMessagesInProject(EMessageStatus::ALL, L"p1", messages, e);
         },
         "zel::MessageManager::GetMessages"},
        {[this](ErrorCode& e) { return Manager().MarkMessageRead(1, EMessageType::SYSTEM, e); },
         "zel::MessageManager::MarkMessageByGivenStatus"},
    };
    for (const auto& c : cases) {
        // Each row expects exactly one line, so the line of the row before has to go.
        logging::ClearCapture();
        ErrorCode err;
        // An error already held is logged and then cleared by the successful call; it does not
        // prevent the request.
        err.Assign(ErrorValue::FAILED, std::make_shared<GenericError>(L"earlier"));
        EXPECT_TRUE(c.call(err)) << c.function;
        EXPECT_FALSE(err.HasError());
        const auto lines = logging::CapturedLines();
        ASSERT_EQ(lines.size(), 1u) << c.function;
        EXPECT_EQ(lines[0].file, "MessageManager");
        EXPECT_EQ(lines[0].function, c.function);
        EXPECT_EQ(lines[0].message, L"传入的ErrorCode，已有错误存在:earlier");
    }
}

// ----- Overloads without an ErrorCode --------------------------------------------------------

TEST_F(MessageManagerTest, OverloadsWithoutAnErrorCodeAnswerAsTheirPartners) {
    using Pair = std::pair<std::function<bool(IMessageManager&, ErrorCode*)>, const char*>;
    // A null pointer selects the overload without an ErrorCode, so one function can run either
    // partner with the same arguments. Each call uses a fresh map, and so the first run cannot
    // influence the second.
    const Pair calls[] = {
        {[](IMessageManager& m, ErrorCode* e) {
             MessagesByType out;
             return e ? m.GetMessages(EMessageStatus::ALL, out, *e)
                      : m.GetMessages(EMessageStatus::ALL, out);
         },
         "GetMessages"},
        {[](IMessageManager& m, ErrorCode* e) {
             MessagesByType out;
             return e ? m.GetMessagesInProject(EMessageStatus::ALL, L"p1", out, *e)
                      : m.GetMessagesInProject(EMessageStatus::ALL, L"p1", out);
         },
         "GetMessagesInProject"},
        {[](IMessageManager& m, ErrorCode* e) {
             MessagesByType out;
             return e ? m.GetMessagesInDataset(EMessageStatus::ALL, L"d1", out, *e)
                      : m.GetMessagesInDataset(EMessageStatus::ALL, L"d1", out);
         },
         "GetMessagesInDataset"},
        {[](IMessageManager& m, ErrorCode* e) {
             return e ? m.MarkMessageRead(3, EMessageType::SYSTEM, *e)
                      : m.MarkMessageRead(3, EMessageType::SYSTEM);
         },
         "MarkMessageRead"},
    };
    // Leaves each call with a single attempt, so the scripted status directly decides the result.
    ZelNetworkControl::SetRetryLimitation(0);
    // Runs every pair once with success and once with failure. The 404 keeps a body that would
    // count as success, so only the HTTP status can turn the result.
    for (const int status : {200, 404}) {
        Service().Script("GET", kMessages, ScriptedAnswer::Json(status, ListAnswer({})));
        Service().ScriptPrefix("PUT", "/message/messages/",
                               ScriptedAnswer::Json(status, R"({"code": 10000})"));
        for (const auto& [call, name] : calls) {
            ErrorCode err;
            EXPECT_EQ(call(Manager(), nullptr), call(Manager(), &err)) << name << status;
            // Agreement between the partners is not enough, as two calls that always failed would
            // agree too. This line ties the result to the status.
            EXPECT_EQ(call(Manager(), nullptr), status == 200) << name << status;
        }
    }
}

TEST(MessageManagerInstance, OneManagerForEveryCaller) {
    // Rules out null first, since two null pointers would pass the comparison below.
    ASSERT_NE(IMessageManager::Get(), nullptr);
    EXPECT_EQ(IMessageManager::Get(), IMessageManager::Get());
}

}  // namespace
}  // namespace zel
