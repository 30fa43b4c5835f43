// Readers of the dataset permission answers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bedrock/Utils.h"
#include "RecordTestSupport.h"
#include "ZELHTTPPermissionInfo.h"
#include "ZelLogging/Testing.h"
#include "datamodel/ZelPayloadProcessor.h"

namespace zel {
namespace {

using test::JsonOf;

using logging::LogLevel;

// LoggedMessages() results are compared whole, so both texts must equal the reader's log messages
// character for character. The cases below expect kNotJson when the text cannot be parsed, and
// kNoCode when it parses but holds no usable integer code.
const std::wstring kNotJson = L"[CreateDatasetPermissionByString] : Failed extract message to json";
const std::wstring kNoCode = L"[CreateDatasetPermissionByString] : have no define error code";

// Drops records flagged diagnostic but ignores the level, so a caller that cares about severity
// has to check it separately.
std::vector<std::wstring> LoggedMessages() {
    std::vector<std::wstring> messages;
    for (const auto& record : logging::CapturedLines()) {
        if (!record.diagnostic) {
            messages.push_back(record.message);
        }
    }
    return messages;
}

TEST(PermissionPayload, DefaultRecords) {
    const http::ZELHTTPAcquireDataSetUploadIdResponse response;
    EXPECT_EQ(response.code, -1);
    EXPECT_TRUE(response.data.empty());
    EXPECT_TRUE(response.msg.empty());
    const http::ZELHTTPPermissionInfo info;
    EXPECT_EQ(info.monitor, -1);
    EXPECT_TRUE(info.token.empty());
}

// Without a usable code the reader falls back to -1 and hands the whole input back as msg.
// 4294967296 is 2^32, too big for a 32-bit int, so that text comes back unread, just as a code
// given as a string does. A msg of the wrong type only leaves msg empty and logs nothing.
TEST(PermissionPayload, AnswerTextGivesCodeAndMessage) {
    const struct {
        std::wstring text;
        int code;
        std::wstring msg;
        std::vector<std::wstring> logs;
    } cases[] = {
        {LR"({"code": 20001, "msg": "数据集已被占用"})", 20001, L"数据集已被占用", {}},
        {LR"({"code": 20001, "msg": 5})", 20001, L"", {}},
        {LR"({"code": 10000})", 10000, L"", {}},
        {LR"({"code": "20001", "msg": "m"})", -1, LR"({"code": "20001", "msg": "m"})", {kNoCode}},
        {LR"({"code": 4294967296})", -1, LR"({"code": 4294967296})", {kNoCode}},
        {LR"([1, 2])", -1, LR"([1, 2])", {kNoCode}},
        {L"Service Unavailable", -1, L"Service Unavailable", {kNotJson}},
        {L"", -1, L"", {kNotJson}},
        {LR"({"code": 1)", -1, LR"({"code": 1)", {kNotJson}},
    };
    for (const auto& c : cases) {
        // The capture is cleared for each case, otherwise messages of earlier cases would show up
        // in this one's list.
        logging::ClearCapture();
        const auto response = ZelPayloadProcessor::CreateDatasetPermissionByString(c.text);
        EXPECT_EQ(response.code, c.code) << utils::toString(c.text);
        EXPECT_EQ(response.msg, c.msg) << utils::toString(c.text);
        EXPECT_TRUE(response.data.empty());
        EXPECT_EQ(LoggedMessages(), c.logs) << utils::toString(c.text);
        for (const auto& log : c.logs) {
            // Adds what LoggedMessages() leaves out: the message was logged at Error level, and
            // exactly once.
            EXPECT_EQ(logging::CountLines(LogLevel::Error, log), 1u);
        }
    }
}

// Token and monitor are written independently, and the result is true only if both were found with
// the right type. {"monitor": 0} therefore sets monitor to 0, leaves token at "old" and still
// returns false.
TEST(PermissionPayload, TokenReaderWritesWhatItFinds) {
    const struct {
        const char* data;
        bool result;
        std::string token;
        int monitor;
    } cases[] = {
        {R"({"token": "t1", "monitor": 2})", true, "t1", 2},
        {R"({"token": "t1"})", false, "t1", 77},
        {R"({"token": "t1", "monitor": 2.5})", false, "t1", 77},
        {R"({"monitor": 0})", false, "old", 0},
        {R"({"token": 5, "monitor": "2"})", false, "old", 77},
        {R"({"token": "令牌", "monitor": -3})", true, "\xE4\xBB\xA4\xE7\x89\x8C", -3},
        {"null", false, "old", 77},
    };
    for (const auto& c : cases) {
        // Both start from values that tell "left alone" apart from "written", and are set anew for
        // each case because the reader changes them in place.
        std::string token = "old";
        int monitor = 77;
        EXPECT_EQ(ZelPayloadProcessor::ExtractTokenByJson(JsonOf(c.data), token, monitor), c.result)
            << c.data;
        EXPECT_EQ(token, c.token) << c.data;
        EXPECT_EQ(monitor, c.monitor) << c.data;
    }
}

}  // namespace
}  // namespace zel
