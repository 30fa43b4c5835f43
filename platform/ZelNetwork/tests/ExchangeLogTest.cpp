/*
 * Checks that the log shows the shape of a URL, with query values and tokens replaced by their
 * lengths, and not the values themselves. LogRequest runs before a request is sent and LogResponse
 * after its answer, each adding one line, and the tests search the captured lines. LogResponse
 * also puts an HttpError into the ErrorCode when the status is an error. The capture gathers lines
 * across exchanges, so a test that counts lines for a second exchange clears it first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NetworkTestFixture.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/Sanitizer.h"
#include "ZelNetwork/ZelWebService.h"

namespace zel::testing_network {
namespace {

using test::ScriptedAnswer;
namespace ws = ZelWebService;

// The expected shape counts characters as written, without undoing the escapes: the sig value is
// 28 characters plus %3D, which makes 31.
const std::string kSignature = "sv=2024&sig=Zm9vYmFyc2VjcmV0c2lnbmF0dXJl%3D&se=2030-01-01";
const std::wstring kAccessToken = L"eyJhbGciOiJIUzI1NiJ9.c2VjcmV0.dG9rZW4";
const std::wstring kPermissionToken = L"a8f3c2d19b7e4f60a1b2c3d4e5f60718";

class ExchangeLogTest : public NetworkTest {
protected:
    // Keeps only the lines with the network prefix, so that lines logged elsewhere do not disturb
    // the counts.
    std::vector<std::wstring> NetworkLines() const {
        std::vector<std::wstring> lines;
        for (const auto& record : logging::CapturedLines()) {
            if (record.message.rfind(L"[ZelNetwork]", 0) == 0) {
                lines.push_back(record.message);
            }
        }
        return lines;
    }

    // Searches the whole capture and not just the network lines, since a secret must not leak
    // through another component's line either.
    void ExpectNoLineContains(const std::wstring& secret) const {
        for (const auto& line : logging::CapturedLines()) {
            EXPECT_EQ(line.message.find(secret), std::wstring::npos)
                << utils::toString(line.message);
        }
    }

    // The async form: the request is made directly on a client for the full URL.
    void ExchangeWithSignedUrl(ErrorCode& err) {
        const std::wstring url = utils::toWstring(service.StorageUrl("model.bin", kSignature));
        web::http::client::http_client_config config;
        config.set_timeout(std::chrono::seconds(5));
        auto client = ws::CreateClient(url, config);
        // No path is set on the request, because the client's base URL already holds the full
        // signed URL.
        auto request = std::make_shared<web::http::http_request>(web::http::methods::GET);
        ws::LogRequest(client, request);
        // Blocks until the answer is there, so both log lines exist when the helper returns. A
        // transport failure would be rethrown here.
        const auto response = client->request(*request).get();
        ws::LogResponse(response, request, err);
    }
};

TEST_F(ExchangeLogTest, SignedUrlIsLoggedByItsShapeOnly) {
    service.PutObject("/storage/model.bin", "bytes");
    ErrorCode err;
    ExchangeWithSignedUrl(err);

    const auto lines = NetworkLines();
    ASSERT_EQ(lines.size(), 2u);
    // Names and order of the query parameters stay visible, while each value becomes its length:
    // "2024" turns into <4 chars>.
    const std::wstring shape = L"/storage/model.bin?sv=<4 chars>&sig=<31 chars>&se=<10 chars>";
    EXPECT_NE(lines[0].find(L"request GET " + utils::toWstring(service.Origin()) + shape),
              std::wstring::npos)
        << utils::toString(lines[0]);
    EXPECT_NE(lines[1].find(L"response 200 to GET"), std::wstring::npos)
        << utils::toString(lines[1]);
    EXPECT_NE(lines[1].find(shape), std::wstring::npos) << utils::toString(lines[1]);
    // The size of the stored text "bytes", which has five characters.
    EXPECT_NE(lines[1].find(L"5 bytes"), std::wstring::npos) << utils::toString(lines[1]);
    // Looks for the beginning of the signature only, so that a partly masked value is caught too.
    ExpectNoLineContains(L"Zm9vYmFyc2VjcmV0");
    ExpectNoLineContains(L"2030-01-01");
    // A 200 answer leaves the error value without a category.
    EXPECT_EQ(err.GetCategory(), nullptr);
}

TEST_F(ExchangeLogTest, TokensInPathQueryAndHeaderAreNotLogged) {
    // The library teaches the log its route words as it builds its paths.
    ws::AddKnownPathWords(L"/dataset/monitor/{token}/release");
    ASSERT_TRUE(auth::SignIn(L"s1", L"a1", kAccessToken, L"user"));
    // A long token and a short lower-case one are masked alike.
    for (const std::wstring& token : {kPermissionToken, std::wstring(L"qzv")}) {
        // Drops the previous round's lines, so that the count of two below holds for each token.
        logging::ClearCapture();
        const std::string path = "/project/dataset/monitor/" + utils::toString(token) + "/release";
        service.Script("PUT", path, ScriptedAnswer::Json(200, R"({"code":10000})"));
        auto client = ws::CreateClient(BaseUrl());
        auto request =
            ws::CreateRequest(web::http::methods::PUT,
                              L"/dataset/monitor/" + token + L"/release?force=false&token=" + token,
                              web::json::value::null());
        ws::LogRequest(client, request);
        ErrorCode err;
        const auto response = ws::ExecuteRequest(*client, request, err);
        ws::LogResponse(response, request, err);

        ASSERT_EQ(response.status_code(), 200);
        ASSERT_TRUE(service.LastRequest().has_value());
        // The token did go out, in the header and the path, but no log line shows it.
        EXPECT_EQ(service.LastRequest()->Header("Authorization"),
                  "Bearer " + utils::toString(kAccessToken));
        EXPECT_EQ(service.LastRequest()->rawPath, path);
        const auto lines = NetworkLines();
        // One line from LogRequest and one from LogResponse: ExecuteRequest between them adds no
        // network line for a successful exchange.
        ASSERT_EQ(lines.size(), 2u);
        const std::wstring length = std::to_wstring(token.size());
        // The taught route words stay readable and the token does not. For the 32-character token
        // the segment reads <32 chars>, for "qzv" it reads <3 chars>, both in the path and in the
        // query.
        const std::wstring shape = L"/project/dataset/monitor/<" + length +
                                   L" chars>/release?force=<5 chars>&token=<" + length + L" chars>";
        for (const auto& line : lines) {
            EXPECT_NE(line.find(shape), std::wstring::npos) << utils::toString(line);
        }
        ExpectNoLineContains(token);
        ExpectNoLineContains(kAccessToken);
        // The header name's scheme word must be absent as well, which shows that the header is
        // left out and not merely masked.
        ExpectNoLineContains(L"Bearer");
    }
}

TEST_F(ExchangeLogTest, ErrorStatusLeavesTheAnswerTextForTheHandler) {
    ErrorCode err;
    // Nothing stored under that name: the storage route answers 404.
    ExchangeWithSignedUrl(err);
    // The cast gives null both for a missing category and for one of another type, so the next
    // check covers both.
    const auto error = std::dynamic_pointer_cast<HttpError>(err.GetCategory());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetName(), L"http status error");
    EXPECT_EQ(error->GetCode(), 404);
    EXPECT_EQ(err.GetValue(), ws::kStatusFailure);
    const auto lines = NetworkLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find(L"response 404"), std::wstring::npos) << utils::toString(lines[1]);
}

TEST_F(ExchangeLogTest, DiagnosticsAreInfoLinesAndCanBeMuted) {
    service.PutObject("/storage/model.bin", "bytes");
    ErrorCode err;
    ExchangeWithSignedUrl(err);
    for (const auto& line : logging::CapturedLines()) {
        EXPECT_EQ(line.level, logging::LogLevel::Info);
    }
    // Without this the first exchange's lines would still be there and the final check would fail.
    logging::ClearCapture();
    logging::SetStandInDiagnosticsMuted(true);
    ExchangeWithSignedUrl(err);
    // The setting stays in force until changed, so it is switched back right after the muted
    // exchange.
    logging::SetStandInDiagnosticsMuted(false);
    EXPECT_TRUE(NetworkLines().empty());
}

}  // namespace
}  // namespace zel::testing_network
