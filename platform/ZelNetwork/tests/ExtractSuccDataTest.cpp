/*
 * Runs a table of answers through ExecuteRequest and ExtractSuccData to pin down which ones count
 * as a success. An answer is accepted only with status 200 and a JSON object whose code is the
 * integer 10000; its data member is then handed out, or null if there is none. Every other row
 * must be refused and must leave the caller's value as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetworkTestFixture.h"
#include "ZelNetwork/ZelWebService.h"

namespace zel::testing_network {
namespace {

using test::ScriptedAnswer;
namespace ws = ZelWebService;

struct EnvelopeCase {
    const char* name;
    ScriptedAnswer answer;
    bool accepted;
    // The serialised payload when accepted.
    const char* data;
};

// The table is built on the first call and then shared by reference.
const std::vector<EnvelopeCase>& Cases() {
    static const std::vector<EnvelopeCase> cases = {
        {"object payload",
         ScriptedAnswer::Json(200, R"({"code":10000,"msg":"ok","data":{"id":"p1"}})"), true,
         R"({"id":"p1"})"},
        {"array payload", ScriptedAnswer::Json(200, R"({"code":10000,"data":[1,2]})"), true,
         "[1,2]"},
        {"no data member", ScriptedAnswer::Json(200, R"({"code":10000})"), true, "null"},
        {"json under a text content type", ScriptedAnswer::Text(200, R"({"code":10000,"data":7})"),
         true, "7"},
        {"other mark", ScriptedAnswer::Json(200, R"({"code":10001,"data":{}})"), false, ""},
        {"mark as text", ScriptedAnswer::Json(200, R"({"code":"10000","data":{}})"), false, ""},
        {"mark as fraction", ScriptedAnswer::Json(200, R"({"code":10000.5,"data":{}})"), false, ""},
        {"no mark", ScriptedAnswer::Json(200, R"({"data":{}})"), false, ""},
        {"array body", ScriptedAnswer::Json(200, R"([{"code":10000}])"), false, ""},
        {"empty body", ScriptedAnswer::Empty(200), false, ""},
        {"not json", ScriptedAnswer::Text(200, "<html/>"), false, ""},
        {"mark under error status", ScriptedAnswer::Json(500, R"({"code":10000,"data":{}})"), false,
         ""},
        {"mark under 201", ScriptedAnswer::Json(201, R"({"code":10000,"data":{}})"), false, ""},
    };
    return cases;
}

// Adds nothing to the fixture; it only gives the suite its own name.
class ExtractSuccDataTest : public NetworkTest {};

TEST_F(ExtractSuccDataTest, JudgesTheEnvelope) {
    for (const EnvelopeCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // All rows use the same path, so the answer is set anew before each request.
        service.Script("GET", "/project/envelope", c.answer);
        ErrorCode err;
        auto client = ws::CreateClient(BaseUrl());
        const auto response = ws::ExecuteRequest(
            *client,
            ws::CreateRequest(web::http::methods::GET, L"/envelope", web::json::value::null()),
            err);
        // A marker that no row yields. It separates a refusal, which leaves it in place, from an
        // accepted answer without data, which overwrites it with null.
        web::json::value data = web::json::value::string("untouched");
        EXPECT_EQ(ws::ExtractSuccData(response, data), c.accepted);
        // serialize keeps the quotes around a JSON string, hence the quoted marker in the expected
        // text.
        EXPECT_EQ(data.serialize(), c.accepted ? std::string(c.data) : R"("untouched")");
    }
}

}  // namespace
}  // namespace zel::testing_network
