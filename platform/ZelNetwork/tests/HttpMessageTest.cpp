/*
 * Runs tables of JSON texts through http::ParseErrorBody, which fills an HttpMessage from an error
 * text, and through ParseZELHTTPGenericResponse, which splits an answer into code, msg and data.
 * For both, an object without a numeric code is a failure, shown by a false result and a code of
 * -1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bedrock/Utils.h"
#include "ZelNetwork/HttpMessage.h"
#include "ZelNetwork/ZELHTTPGenericResponse.h"

namespace zel {
namespace {

struct ErrorBodyCase {
    std::wstring text;
    bool parsed;
    int code;
    std::wstring message;
    std::wstring body;
};

TEST(ParseErrorBodyTest, RecoversTheServiceCodeAndMessage) {
    const std::wstring refusal = LR"({"code":20001,"msg":"数据集已被锁定"})";
    const std::wstring withMessage = LR"({"code":3,"message":"gone"})";
    const std::wstring noCode = LR"({"msg":"x"})";
    // An empty text counts as parsed, with code 0. The message is taken from "msg" or "message".
    // On failure the whole input becomes both message and body, so "[1,2]", valid JSON but no
    // object, comes back unchanged.
    const std::vector<ErrorBodyCase> cases = {
        {L"", true, 0, L"", L""},
        {refusal, true, 20001, L"数据集已被锁定", refusal},
        {withMessage, true, 3, L"gone", withMessage},
        {LR"({"code":7})", true, 7, L"", LR"({"code":7})"},
        {noCode, false, -1, noCode, noCode},
        {L"Failed to connect", false, -1, L"Failed to connect", L"Failed to connect"},
        {L"[1,2]", false, -1, L"[1,2]", L"[1,2]"},
    };
    for (const ErrorBodyCase& c : cases) {
        SCOPED_TRACE(utils::toString(c.text));
        // Each field starts with a leftover value, so a row that expects 0 or an empty string
        // proves that the parser overwrote it.
        HttpMessage message{99, L"stale", L"stale"};
        EXPECT_EQ(http::ParseErrorBody(message, c.text), c.parsed);
        EXPECT_EQ(message.code, c.code);
        EXPECT_EQ(message.message, c.message);
        EXPECT_EQ(message.body, c.body);
    }
}

struct GenericCase {
    const char* body;
    bool parsed;
    int code;
    std::wstring msg;
    const char* data;
};

TEST(ParseZELHTTPGenericResponseTest, ReadsTheEnvelope) {
    // Only the code decides success: "0" in quotes is refused, while a msg of the wrong type, such
    // as 3, is dropped and the answer still parses. Missing data reads as JSON null.
    const std::vector<GenericCase> cases = {
        {R"({"code":0,"msg":"ok","data":{"id":"i1"}})", true, 0, L"ok", R"({"id":"i1"})"},
        {R"({"code":10000})", true, 10000, L"", "null"},
        {R"({"code":5,"msg":3})", true, 5, L"", "null"},
        {R"({"msg":"no code"})", false, -1, L"", "null"},
        {R"({"code":"0"})", false, -1, L"", "null"},
        {R"([0])", false, -1, L"", "null"},
        {"null", false, -1, L"", "null"},
    };
    for (const GenericCase& c : cases) {
        SCOPED_TRACE(c.body);
        http::ZELHTTPGenericResponse out;
        EXPECT_EQ(
            ZelPayloadProcessor::ParseZELHTTPGenericResponse(web::json::value::parse(c.body), out),
            c.parsed);
        EXPECT_EQ(out.code, c.code);
        EXPECT_EQ(out.msg, c.msg);
        EXPECT_EQ(out.data.serialize(), c.data);
    }
}

}  // namespace
}  // namespace zel
