/*
 * Fetches scripted answers through ws::ExecuteRequest with an in-place body stream and compares
 * what arrives with what was sent. Successful bodies are read in full by ws::ReadWholeBody, error
 * bodies end up in the ErrorCode, and ws::WidenBody is checked on its own without a service. An
 * answer must be scripted before GetInPlace is called, because the request goes out inside it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "NetworkTestFixture.h"
#include "ZelNetwork/ResponseBody.h"
#include "ZelNetwork/ZelWebService.h"

namespace zel::testing_network {
namespace {

using test::ScriptedAnswer;
using web::http::methods;
namespace ws = ZelWebService;

// The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, but byte 256 is
// (1792 + 1) & 0xFF = 1. A chunk that is lost, doubled or misplaced therefore shows up in a
// comparison.
std::string EveryByteValue(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    }
    return bytes;
}

std::vector<unsigned char> AsBytes(const std::string& text) {
    return {text.begin(), text.end()};
}

class ResponseBodyTest : public NetworkTest {
protected:
    // A GET whose answer's body goes to an in-place destination.
    web::http::http_response GetInPlace(const std::wstring& path, ErrorCode& err) {
        auto client = ws::CreateClient(BaseUrl(), web::http::client::http_client_config());
        auto request = ws::CreateRequest(methods::GET, path, web::json::value::null());
        // Must be set before the request is executed, as the body is delivered to this stream.
        request->set_response_stream(ws::InPlaceBodyStream());
        return ws::ExecuteRequest(*client, request, err);
    }
};

TEST_F(ResponseBodyTest, AWholeBodyReadInPlaceIsTheBodySent) {
    // The large sizes, 3145745 and 1048581 bytes, are no multiples of a power-of-two chunk, so the
    // last piece is a partial one.
    const struct {
        std::string name;
        std::string body;
        bool readAfterArrival;  // the read starts only once the whole body is there
    } cases[] = {
        {"empty", "", false},
        {"small", "design", false},
        {"several chunks", EveryByteValue((3 << 20) + 17), false},
        {"arrived before the read", EveryByteValue((1 << 20) + 5), true},
    };
    for (const auto& c : cases) {
        service.Script("GET", "/project/body", ScriptedAnswer::Bytes(200, c.body));
        ErrorCode err;
        const auto response = GetInPlace(L"/body", err);
        ASSERT_EQ(response.status_code(), 200) << c.name;
        if (c.readAfterArrival) {
            // content_ready completes once the body has fully arrived, so this row covers a read
            // that finds all its data waiting.
            response.content_ready().wait();
        }

        const auto body = ws::ReadWholeBody(response).get();
        ASSERT_NE(body, nullptr) << c.name;
        EXPECT_EQ(*body, AsBytes(c.body)) << c.name;
    }
}

TEST_F(ResponseBodyTest, AnErrorBodyReadInPlaceIsKeptUpToItsCap) {
    const std::string huge(4 << 20, 'e');
    service.Script("GET", "/project/huge", ScriptedAnswer::Text(500, huge));
    ErrorCode err;
    // ReadWholeBody is not needed here: the error text is already in err when the request returns.
    const auto response = GetInPlace(L"/huge", err);

    EXPECT_EQ(response.status_code(), 500);
    // The text is cut to exactly the cap, with no mark added for the part left out of the 4194304
    // characters.
    EXPECT_EQ(err.GetErrorMessage(), std::wstring(ws::kErrorBodyCap, L'e'));
}

TEST(WidenBody, EachByteBecomesTheCharacterOfTheSameValue) {
    // Covers the empty body, a single byte and both sides of 4096.
    for (const size_t size : {size_t{0}, size_t{1}, size_t{4095}, size_t{4096}, size_t{10000}}) {
        const auto bytes = AsBytes(EveryByteValue(size));
        const auto text = ws::WidenBody(bytes);
        // Has to stop the test on a mismatch, because std::equal below reads as many characters
        // from text as there are bytes.
        ASSERT_EQ(text.size(), bytes.size()) << size;
        // Bytes from 128 up must be neither sign-extended nor decoded as UTF-8: 0xE9 has to become
        // character 233.
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), text.begin(),
                               [](unsigned char b, wchar_t c) { return c == wchar_t(b); }))
            << size;
    }
}

}  // namespace
}  // namespace zel::testing_network
