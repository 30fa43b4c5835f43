/*
 * Checks what a built request puts on the wire. Most tests build a request with CreateRequest,
 * pass it to Send, which runs it through ExecuteRequest against the scripted local service, and
 * compare the recorded method, target, headers and body. SetUp scripts a 200 answer for the whole
 * /project/ prefix, so a difference in the record comes from the request and not from the answer.
 * Targets that cannot form a URI throw while the request is being built, and the session tests
 * change the sign-in state with auth::SignIn and auth::SignOut around their calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "NetworkTestFixture.h"
#include "ZelNetwork/ZelWebService.h"
#include "zelcompat/StringT.h"

namespace zel::testing_network {
namespace {

using test::RecordedRequest;
using test::ScriptedAnswer;
namespace ws = ZelWebService;

class CreateRequestTest : public NetworkTest {
protected:
    // Returns the request as the service received it. If nothing arrived, value_or hands back an
    // empty record, so the caller's comparisons fail instead of reading an empty optional.
    RecordedRequest Send(std::shared_ptr<web::http::http_request> request) {
        ErrorCode err;
        const auto response = ws::ExecuteRequest(*ws::CreateClient(BaseUrl()), request, err);
        EXPECT_EQ(response.status_code(), 200);
        const auto last = service.LastRequest();
        return last.value_or(RecordedRequest());
    }

    void SetUp() override {
        NetworkTest::SetUp();
        // Has to be scripted before the first Send, which expects status 200.
        service.ScriptPrefix("*", "/project/", ScriptedAnswer::Json(200, "{}"));
    }
};

TEST_F(CreateRequestTest, NullJsonBodyMeansNoBody) {
    const auto sent = Send(
        ws::CreateRequest(web::http::methods::GET, L"/v2/projects/p1", web::json::value::null()));
    EXPECT_EQ(sent.method, "GET");
    // The client's base URL contributes /project and the request contributes the rest.
    EXPECT_EQ(sent.target, "/project/v2/projects/p1");
    EXPECT_TRUE(sent.body.empty());
    EXPECT_EQ(sent.Header("Accept"), "application/json");
    EXPECT_FALSE(sent.HasHeader("Authorization"));
}

TEST_F(CreateRequestTest, JsonBodyGoesOutAsJson) {
    web::json::value body = web::json::value::array();
    body[0] = web::json::value::string("ds-1");
    const auto sent =
        Send(ws::CreateRequest(web::http::methods::POST, L"/dataset/xmonitor/list", body));
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.body, R"(["ds-1"])");
    // rfind with position 0 is a prefix test, so a charset suffix after the media type is
    // accepted.
    EXPECT_EQ(sent.Header("Content-Type").rfind("application/json", 0), 0u);
}

TEST_F(CreateRequestTest, TextBodyGoesOutAsUtf8Json) {
    const auto sent = Send(ws::CreateRequest(web::http::methods::PUT, L"/config",
                                             std::wstring(LR"({"name":"楼层"})")));
    // The wide text is converted to UTF-8 on the way out: each of the two Chinese characters
    // becomes three bytes, and the comparison is byte for byte.
    EXPECT_EQ(sent.body, u8R"({"name":"楼层"})");
    EXPECT_EQ(sent.Header("Content-Type"), "application/json; charset=utf-8");
}

TEST_F(CreateRequestTest, EmptyTextBodyMeansNoBody) {
    const auto sent =
        Send(ws::CreateRequest(web::http::methods::GET, L"/font?x=1", std::wstring()));
    EXPECT_TRUE(sent.body.empty());
    // The query is part of the target and must survive when there is no body.
    EXPECT_EQ(sent.target, "/project/font?x=1");
}

TEST_F(CreateRequestTest, ControlCharactersInTheTargetAreRefused) {
    for (const wchar_t bad : {L'\0', L'\r', L'\n', L'\x1B', L'\x7F', L'\x85'}) {
        // Adding a wchar_t appends one character, so the NUL case really sits inside the string
        // instead of ending it.
        const std::wstring target = std::wstring(L"/a") + bad + L"b?sig=x";
        EXPECT_THROW(ws::CreateRequest(web::http::methods::GET, target, web::json::value::null()),
                     web::uri_exception)
            << int(bad);
    }
    // Spaces and letters outside ASCII are not control characters. U+00E9 lies above the second
    // control range, which ends at U+009F.
    EXPECT_FALSE(ws::HoldsControlCharacter(L"/a b/\u00e9?x=\u4e2d"));
}

TEST_F(CreateRequestTest, MethodAsWideText) {
    EXPECT_EQ(Send(ws::CreateRequest(L"GET", L"/teams", web::json::value::null())).method, "GET");
    web::json::value body = web::json::value::array();
    EXPECT_EQ(Send(ws::CreateRequest(L"POST", L"/teams", body)).method, "POST");
    // An empty text body is used here so that the wide-text method is also tried with the text
    // overload, next to the JSON ones above.
    EXPECT_EQ(Send(ws::CreateRequest(L"DELETE", L"/teams/t1", std::wstring())).method, "DELETE");
}

TEST_F(CreateRequestTest, SignedInUserSendsItsBearerToken) {
    ASSERT_TRUE(auth::SignIn(L"session", L"account", L"tok-123", L"name"));
    EXPECT_EQ(Send(ws::CreateRequest(web::http::methods::GET, L"/me", web::json::value::null()))
                  .Header("Authorization"),
              "Bearer tok-123");
    // A request built after sign-out must not carry the earlier token.
    auth::SignOut();
    EXPECT_FALSE(Send(ws::CreateRequest(web::http::methods::GET, L"/me", web::json::value::null()))
                     .HasHeader("Authorization"));
}

TEST_F(CreateRequestTest, EncodedQueryIsSentAsGiven) {
    web::uri_builder builder(ZSTR("/projects"));
    builder.append_query(ZSTR("name"), toStringT(std::wstring(L"a b 楼")));
    const auto sent = Send(ws::CreateRequest(
        web::http::methods::GET, fromStringT(builder.to_string()), web::json::value::null()));
    // The builder has already encoded the space as %20 and the last character as %E6%A5%BC.
    // Encoding a second time would give %2520 for the space, which this exact comparison would
    // catch.
    EXPECT_EQ(sent.target, "/project/projects?name=a%20b%20%E6%A5%BC");
    EXPECT_EQ(sent.QueryParam("name"), u8"a b 楼");
}

TEST_F(CreateRequestTest, UnparsablePathThrowsTheRestSdkException) {
    // %zz is no valid percent escape, so the exception comes from building the request, before a
    // client is involved.
    EXPECT_THROW(ws::CreateRequest(web::http::methods::GET, L"/a b%zz", web::json::value::null()),
                 web::uri_exception);
}

TEST_F(CreateRequestTest, SignedInUserIsReadFromTheSession) {
    EXPECT_EQ(ws::GetCurrentUserInfo(), nullptr);
    ASSERT_TRUE(auth::SignIn(L"session", L"账号-1", L"secret", L"张三"));
    const auto user = ws::GetCurrentUserInfo();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->getAccountId(), L"账号-1");
    EXPECT_EQ(user->getDisplayName(), L"张三");
    auth::SignOut();
    EXPECT_EQ(ws::GetCurrentUserInfo(), nullptr);
    // A snapshot: signing out does not change what was handed out.
    EXPECT_EQ(user->getAccountId(), L"账号-1");
}

}  // namespace
}  // namespace zel::testing_network
