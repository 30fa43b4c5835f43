/*
 * Checks how ExecuteRequest reports the outcome of an exchange through its response and the
 * ErrorCode. Success statuses leave the ErrorCode alone, an answer with an error status gives a
 * negative value plus the answer text, and an exchange that brings no answer gives a positive
 * value and a response with status 0. The tests script the local service, call it through Get and
 * pass the resulting error to CalculateIsNeedRetryRequest to see whether it counts as retryable.
 * Redirects, size limits and unusable URLs are covered with the same helpers.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "NetworkTestFixture.h"
#include "ZelNetwork/HttpRetry.h"
#include "ZelNetwork/ResponseBody.h"
#include "ZelNetwork/ZelWebService.h"

namespace zel::testing_network {
namespace {

using test::ScriptedAnswer;
using web::http::methods;
namespace ws = ZelWebService;

// Gives null when there is no category or it is of another type, so callers assert on the result
// before using it.
std::shared_ptr<HttpError> HttpErrorOf(const ErrorCode& err) {
    return std::dynamic_pointer_cast<HttpError>(err.GetCategory());
}

class ExecuteRequestTest : public NetworkTest {
protected:
    // Builds a fresh client for each call, because the timeout belongs to the client's
    // configuration. Failures come back through err and the response and are not expected as
    // exceptions.
    web::http::http_response Get(const std::wstring& baseUrl, const std::wstring& path,
                                 ErrorCode& err,
                                 std::chrono::seconds timeout = std::chrono::seconds(5)) {
        web::http::client::http_client_config config;
        config.set_timeout(timeout);
        auto client = ws::CreateClient(baseUrl, config);
        return ws::ExecuteRequest(
            *client, ws::CreateRequest(methods::GET, path, web::json::value::null()), err);
    }

    // A transport failure: status 0, positive value, "connection error", retried.
    static void ExpectTransportFailure(const web::http::http_response& response, ErrorCode& err) {
        EXPECT_EQ(response.status_code(), 0);
        EXPECT_EQ(err.GetValue(), ws::kTransportFailure);
        EXPECT_GT(err.GetValue(), 0);
        const auto error = HttpErrorOf(err);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->GetName(), L"connection error");
        EXPECT_FALSE(error->GetErrorMessage().empty());
        EXPECT_TRUE(http::CalculateIsNeedRetryRequest(error, err));
    }
};

TEST_F(ExecuteRequestTest, SuccessLeavesTheErrorCodeAloneAndTheBodyUnread) {
    service.Script("GET", "/project/v2/projects/p1",
                   ScriptedAnswer::Json(200, R"({"code":10000,"data":{"id":"p1"}})"));
    ErrorCode err;
    const auto response = Get(BaseUrl(), L"/v2/projects/p1", err);
    EXPECT_EQ(response.status_code(), 200);
    EXPECT_EQ(err.GetValue(), 0);
    EXPECT_EQ(err.GetCategory(), nullptr);
    // Reading the body works here because ExecuteRequest has not consumed it.
    EXPECT_EQ(response.extract_json().get().at("data").at("id").as_string(), "p1");
    ASSERT_TRUE(service.LastRequest().has_value());
    EXPECT_EQ(service.LastRequest()->target, "/project/v2/projects/p1");
}

TEST_F(ExecuteRequestTest, OtherSuccessStatusesAreNotErrors) {
    service.Script("GET", "/project/none", ScriptedAnswer::Empty(204));
    ErrorCode err;
    EXPECT_EQ(Get(BaseUrl(), L"/none", err).status_code(), 204);
    EXPECT_EQ(err.GetCategory(), nullptr);
}

TEST_F(ExecuteRequestTest, ErrorStatusKeepsTheAnswerTextAndTheBodyReadable) {
    // The Chinese text makes the message comparison below check the UTF-8 conversion as well.
    const std::string refusal = R"({"code":20001,"msg":"数据集已被锁定"})";
    service.Script("GET", "/project/locked", ScriptedAnswer::Json(409, refusal));
    ErrorCode err;
    const auto response = Get(BaseUrl(), L"/locked", err);

    EXPECT_EQ(response.status_code(), 409);
    // Negative: an answer came, so "value > 0" (the exchange failed) does not hold.
    EXPECT_EQ(err.GetValue(), ws::kStatusFailure);
    EXPECT_LT(err.GetValue(), 0);
    const auto error = HttpErrorOf(err);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetName(), L"http status error");
    EXPECT_EQ(error->GetCode(), 409);
    // The message is the whole answer text as sent, not just its msg member.
    EXPECT_EQ(err.GetErrorMessage(), utils::toWstring(refusal));
    // A 409 would give the same refusal again, so it is not retried, unlike the 503 in a later
    // test.
    EXPECT_FALSE(http::CalculateIsNeedRetryRequest(error, err));
    // The caller can still read the body, with its content type.
    EXPECT_EQ(response.extract_json().get().at("code").as_integer(), 20001);
}

TEST_F(ExecuteRequestTest, ALargeErrorBodyIsKeptOnlyUpToItsCap) {
    // 4 << 20 is 4,194,304 bytes. Each 'e' is one byte in UTF-8 and one wide character, so the
    // same cap applies to the message and to the body.
    const std::string huge(4 << 20, 'e');
    service.Script("GET", "/project/huge", ScriptedAnswer::Text(500, huge));
    ErrorCode err;
    const auto response = Get(BaseUrl(), L"/huge", err);

    EXPECT_EQ(response.status_code(), 500);
    EXPECT_EQ(err.GetErrorMessage(), std::wstring(ws::kErrorBodyCap, L'e'));
    // The body handed back is cut as well: a caller cannot count on getting a long error answer in
    // full.
    EXPECT_EQ(response.extract_vector().get().size(), ws::kErrorBodyCap);
}

TEST_F(ExecuteRequestTest, ServerErrorStatusIsRetried) {
    service.Script("GET", "/project/load", ScriptedAnswer::Text(503, "busy"));
    ErrorCode err;
    EXPECT_EQ(Get(BaseUrl(), L"/load", err).status_code(), 503);
    EXPECT_EQ(err.GetErrorMessage(), L"busy");
    // A 503 is retryable although an answer came, so the decision rests on the status and not only
    // on the sign of the error value.
    EXPECT_TRUE(http::CalculateIsNeedRetryRequest(HttpErrorOf(err), err));
}

TEST_F(ExecuteRequestTest, NonJsonBodyIsTheCallersToRefuse) {
    service.Script(
        "GET", "/project/page",
        ScriptedAnswer::Text(200, "<html>maintenance</html>").WithContentType("text/html"));
    ErrorCode err;
    const auto response = Get(BaseUrl(), L"/page", err);
    EXPECT_EQ(response.status_code(), 200);
    EXPECT_EQ(err.GetCategory(), nullptr);
    // The content-type check of a JSON read raises the REST SDK's exception, which is the
    // caller's to catch; with that check off the text is still no JSON.
    EXPECT_THROW(response.extract_json().get(), web::http::http_exception);
    web::json::value data;
    EXPECT_FALSE(ws::ExtractSuccData(response, data));
}

TEST_F(ExecuteRequestTest, RefusedConnectionIsATransportFailure) {
    // The URL is taken while the service is still running; after Stop nothing listens there and
    // the connection is refused.
    const std::wstring url = BaseUrl();
    service.Stop();
    ErrorCode err;
    ExpectTransportFailure(Get(url, L"/anything", err), err);
}

TEST_F(ExecuteRequestTest, DroppedConnectionIsATransportFailure) {
    service.Script("GET", "/project/drop", ScriptedAnswer::Dropped());
    ErrorCode err;
    ExpectTransportFailure(Get(BaseUrl(), L"/drop", err), err);
}

TEST_F(ExecuteRequestTest, TimeoutIsATransportFailureThatSaysTimeout) {
    service.Script("GET", "/project/slow",
                   ScriptedAnswer::Json(200, "{}").Delayed(std::chrono::seconds(4)));
    ErrorCode err;
    // The answer is held back for four seconds and the client waits one, so the client's own
    // timeout ends the exchange.
    ExpectTransportFailure(Get(BaseUrl(), L"/slow", err, std::chrono::seconds(1)), err);
    EXPECT_NE(err.GetErrorMessage().find(L"timeout"), std::wstring::npos) << err.GetErrorMessage();
}

TEST_F(ExecuteRequestTest, OtherTransportFailuresDoNotSayTimeout) {
    service.Script("GET", "/project/drop", ScriptedAnswer::Dropped());
    ErrorCode err;
    Get(BaseUrl(), L"/drop", err);
    // Callers can tell a timeout from other transport failures by this word alone, so it must not
    // turn up in a dropped connection's message.
    EXPECT_EQ(err.GetErrorMessage().find(L"timeout"), std::wstring::npos) << err.GetErrorMessage();
}

TEST_F(ExecuteRequestTest, UnusableOrOffMachineUrlsFailWithoutLeavingTheMachine) {
    // Covers an empty URL, text without a scheme, a scheme other than HTTP, a host outside the
    // machine, an embedded NUL and an embedded line break. The NUL is built with a count, since a
    // string literal passed as a pointer would end at it.
    for (const std::wstring& url :
         {std::wstring(), std::wstring(L"not a url"), std::wstring(L"ftp://127.0.0.1/x"),
          std::wstring(L"http://example.invalid/project"),
          BaseUrl() + std::wstring(1, L'\0') + L"x", BaseUrl() + L"\r\nHost: elsewhere"}) {
        SCOPED_TRACE(utils::toString(url));
        ErrorCode err;
        ExpectTransportFailure(Get(url, L"/v2/projects", err), err);
    }
    // The last two URLs begin with the service's own address, so cutting them at the bad character
    // would have produced a request that is counted here.
    EXPECT_EQ(service.RequestCount(), 0u);
}

TEST_F(ExecuteRequestTest, RedirectIsNotFollowedSoTheTokenStaysWithItsHost) {
    test::ScriptedService elsewhere;
    // The second service accepts everything, so a followed redirect would succeed there and show
    // up in its request count.
    elsewhere.ScriptPrefix("*", "/", ScriptedAnswer::Json(200, "{}"));
    service.Script(
        "GET", "/project/moved",
        ScriptedAnswer::Empty(302).WithHeader("Location", elsewhere.Origin() + "/taken"));
    // Signing in gives the request a token that a followed redirect could carry to the other host.
    ASSERT_TRUE(auth::SignIn(L"s", L"a", L"secret-token", L"n"));
    ErrorCode err;
    const auto response = Get(BaseUrl(), L"/moved", err);
    EXPECT_EQ(response.status_code(), 302);
    const auto error = HttpErrorOf(err);
    ASSERT_NE(error, nullptr);
    // An unfollowed redirect is reported like any other error status, with the status as its code.
    EXPECT_EQ(error->GetCode(), 302);
    EXPECT_EQ(elsewhere.RequestCount(), 0u);
}

TEST_F(ExecuteRequestTest, SharedPointerFormSendsTheSameRequest) {
    service.Script("POST", "/project/items", ScriptedAnswer::Json(200, "{}"));
    ErrorCode err;
    auto client = ws::CreateClient(BaseUrl());
    web::json::value body = web::json::value::object();
    body["name"] = web::json::value::string("a b");
    // Passes the client as a shared pointer, where the other tests pass a reference.
    const auto response =
        ws::ExecuteRequest(client, ws::CreateRequest(methods::POST, L"/items", body), err);
    EXPECT_EQ(response.status_code(), 200);
    ASSERT_TRUE(service.LastRequest().has_value());
    // Parses the body before comparing, so the check does not depend on how the JSON is spaced.
    EXPECT_EQ(web::json::value::parse(service.LastRequest()->body).at("name").as_string(), "a b");
}

}  // namespace
}  // namespace zel::testing_network
