/*
 * Runs a live scripted service on loopback and checks it from the client's side, using httplib for
 * ordinary exchanges and a hand-written request where the exact bytes or the closing of the
 * connection matter. A test usually scripts its routes, sends requests, then compares the replies
 * with what the service recorded, stored or counted. The fixture gives each of its tests a new
 * service, so no script, count or stored object carries over. Tests that need other options, or
 * that stop the service themselves, build their own. Where requests come from another thread, the
 * test waits for their number or joins the thread before it reads the log.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <future>
#include <set>
#include <thread>

#include "GzipCodec.h"
#include "NginxFixture.h"
#include "RawHttp.h"
#include "ScriptedService.h"

namespace zel::test {
namespace {

using namespace std::chrono_literals;

// Each call makes a new client with a connection of its own. The timeouts keep a silent service
// from hanging a test. With decompression left on, an httplib built with zlib would inflate gzip
// replies itself, and the tests that inspect the compressed bytes would see plain text.
httplib::Client ClientFor(const ScriptedService& service) {
    httplib::Client client("127.0.0.1", service.Port());
    client.set_connection_timeout(5s);
    client.set_read_timeout(10s);
    client.set_decompress(false);  // the bytes as the service sent them
    return client;
}

class ScriptedServiceTest : public ::testing::Test {
protected:
    // GoogleTest constructs the fixture anew for each test, so the service starts with an empty
    // log and zero counts, and its destructor stops it when the test ends.
    ScriptedService service_;
};

// One ping goes out per key, in the order of ServiceKeys(), so entry i of the log must carry key
// i. The pings are unscripted and get 404, which still counts as a reply for ASSERT_TRUE.
TEST_F(ScriptedServiceTest, GivesEveryServiceKeyItsOwnBaseUrl) {
    const std::string origin = "http://127.0.0.1:" + std::to_string(service_.Port());
    EXPECT_EQ(service_.Origin(), origin);
    auto client = ClientFor(service_);
    for (const auto& key : ScriptedService::ServiceKeys()) {
        EXPECT_EQ(service_.BaseUrl(key), origin + "/" + key);
        ASSERT_TRUE(client.Get(("/" + key + "/ping").c_str()));
    }
    const auto requests = service_.Requests();
    ASSERT_EQ(requests.size(), ScriptedService::ServiceKeys().size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].Key(), ScriptedService::ServiceKeys()[i]);
    }
    // The name goes in with "%20" already encoded and must come out the same; encoding it again
    // would give "%2520".
    EXPECT_EQ(service_.StorageUrl("a%20b.bin", "sig=s"), origin + "/storage/a%20b.bin?sig=s");
}

// One scripted answer and the Content-Type it must produce. The name becomes part of the test's
// name, so it has to be unique and made of letters, digits or underscores.
struct AnswerCase {
    const char* name;
    ScriptedAnswer answer;
    const char* expectedContentType;
};

class ScriptedAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

// The scripted answer itself serves as the expectation for status, body and extra headers. Only
// Content-Type is listed apart, because a case can get it from the kind of answer rather than from
// a header it names.
TEST_P(ScriptedAnswerTest, AnswersStatusHeadersAndBodyAsScripted) {
    ScriptedService service;
    const AnswerCase& c = GetParam();
    service.Script("GET", "/project/v2/projects/p1", c.answer);
    auto result = ClientFor(service).Get("/project/v2/projects/p1");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.answer.status);
    EXPECT_EQ(result->body, c.answer.body);
    // get_header_value gives an empty string for a missing header, so the "" of EmptyNoContent is
    // met when no Content-Type is sent at all.
    EXPECT_EQ(result->get_header_value("Content-Type"), c.expectedContentType);
    for (const auto& [name, value] : c.answer.headers) {
        EXPECT_EQ(result->get_header_value(name), value) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripted, ScriptedAnswerTest,
    ::testing::Values(
        AnswerCase{"Json", ScriptedAnswer::Json(200, R"({"code":10000,"data":{"id":"p1"}})"),
                   "application/json"},
        AnswerCase{"BusyWithRetryAfter",
                   ScriptedAnswer::Text(503, "busy").WithHeader("Retry-After", "1"), "text/plain"},
        AnswerCase{"EmptyNoContent", ScriptedAnswer::Empty(204), ""},
        AnswerCase{"ExplicitContentTypeHeader",
                   ScriptedAnswer::Json(200, "<a/>").WithHeader("Content-Type", "text/xml"),
                   "text/xml"},
        AnswerCase{"ServerError", ScriptedAnswer::Json(500, R"({"code":5,"msg":"bad"})"),
                   "application/json"}),
    [](const auto& info) { return std::string(info.param.name); });

// Routes match without the query, yet the error body has to show the full target, "?x=1" included,
// so that a failing test tells which call lacked a script. The unmatched request is counted and
// recorded like a scripted one.
TEST_F(ScriptedServiceTest, UnscriptedRouteAnswers404WithRecognisableBody) {
    auto result = ClientFor(service_).Post("/module/nothing?x=1", "{}", "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
    EXPECT_NE(result->body.find(ScriptedService::kUnscriptedError), std::string::npos);
    EXPECT_NE(result->body.find("/module/nothing?x=1"), std::string::npos);
    ASSERT_EQ(service_.RequestCount(), 1u);
    EXPECT_EQ(service_.Requests()[0].method, "POST");
}

// The request is written by hand so that no client library can re-encode the target on the way.
// Decoding turns "a%20b%2Fc" into "a b/c", where the encoded slash looks like a path separator;
// routes and RequestsTo therefore compare the raw path, and the decoded one finds nothing.
TEST_F(ScriptedServiceTest, RecordsRawTargetWithPercentEncodingIntact) {
    service_.Script("GET", "/project/files/a%20b%2Fc", ScriptedAnswer::Text(200, "hit"));
    const auto exchange =
        SendRawRequest(service_.Port(),
                       "GET /project/files/a%20b%2Fc?name=x%26y&n=%E4%B8%AD "
                       "HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    ASSERT_TRUE(exchange.connected);
    // The blank line before "hit" ties the match to the start of the body, so a header containing
    // the word would not satisfy it.
    EXPECT_NE(exchange.received.find("\r\n\r\nhit"), std::string::npos) << exchange.received;
    const auto request = service_.LastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->target, "/project/files/a%20b%2Fc?name=x%26y&n=%E4%B8%AD");
    EXPECT_EQ(request->rawPath, "/project/files/a%20b%2Fc");
    EXPECT_EQ(request->path, "/project/files/a b/c");
    EXPECT_EQ(request->query, "name=x%26y&n=%E4%B8%AD");
    // The query has to be split at "&" before it is decoded. Decoding first would turn
    // "name=x%26y" into "name=x&y" and cut the value down to "x".
    EXPECT_EQ(request->QueryParam("name"), "x&y");
    EXPECT_EQ(request->QueryParam("n"), "\xE4\xB8\xAD");
    EXPECT_EQ(service_.RequestsTo("GET", "/project/files/a%20b%2Fc").size(), 1u);
    EXPECT_TRUE(service_.RequestsTo("GET", "/project/files/a b/c").empty());
}

// Gzipped() announces the compression in a header, while GzippedWithoutHeader() sends compressed
// bytes a client can recognise only by looking at them. Both must inflate to the same body.
TEST_F(ScriptedServiceTest, GzipsTheBodyWithOrWithoutContentEncoding) {
    const std::string body = R"({"data":")" + std::string(2000, 'x') + R"("})";
    service_.Script("GET", "/storage/with", ScriptedAnswer::Json(200, body).Gzipped());
    service_.Script("GET", "/storage/raw", ScriptedAnswer::Bytes(200, body).GzippedWithoutHeader());
    auto client = ClientFor(service_);
    const httplib::Headers acceptGzip = {{"Accept-Encoding", "gzip"}};

    auto with = client.Get("/storage/with", acceptGzip);
    ASSERT_TRUE(with);
    EXPECT_EQ(with->get_header_value("Content-Encoding"), "gzip");
    EXPECT_EQ(GzipDecompress(with->body, 1 << 20), body);

    auto raw = client.Get("/storage/raw", acceptGzip);
    ASSERT_TRUE(raw);
    EXPECT_FALSE(raw->has_header("Content-Encoding"));
    EXPECT_TRUE(LooksGzipped(raw->body));
    EXPECT_EQ(GzipDecompress(raw->body, 1 << 20), body);
}

// Accepting gzip must not make the service compress by itself: what goes out is decided by the
// script alone. The long run of one letter would shrink well, and the body is tried both with a
// plain answer and in chunks.
TEST_F(ScriptedServiceTest, PlainAnswerStaysPlainWhenTheClientAcceptsGzip) {
    const std::string body = R"({"items":")" + std::string(5000, 'a') + R"("})";
    service_.Script("GET", "/project/list", ScriptedAnswer::Json(200, body));
    service_.Script("GET", "/project/chunks", ScriptedAnswer::Json(200, body).Chunked());
    for (const char* path : {"/project/list", "/project/chunks"}) {
        auto result = ClientFor(service_).Get(path, {{"Accept-Encoding", "gzip, deflate, br"}});
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->has_header("Content-Encoding")) << path;
        EXPECT_EQ(result->body, body) << path;
    }
    EXPECT_EQ(service_.Requests()[0].Header("Accept-Encoding"), "gzip, deflate, br");
}

// Five requests meet three answers: the first gets 503, the second 502, the third 200, and the
// fourth and fifth repeat that 200. An error status is still a complete reply, so each result is
// true.
TEST_F(ScriptedServiceTest, SequenceAnswersInOrderAndRepeatsTheLast) {
    service_.Script("POST", "/message/messages",
                    {ScriptedAnswer::Text(503, "first"), ScriptedAnswer::Text(502, "second"),
                     ScriptedAnswer::Json(200, "{}")});
    auto client = ClientFor(service_);
    std::vector<int> statuses;
    for (int i = 0; i < 5; ++i) {
        auto result = client.Post("/message/messages", "{}", "application/json");
        ASSERT_TRUE(result);
        statuses.push_back(result->status);
    }
    EXPECT_EQ(statuses, (std::vector<int>{503, 502, 200, 200, 200}));
}

// The request does not ask for the connection to be closed, and HTTP/1.1 keeps it open by default.
// Empty input without a timeout therefore means that the service closed it.
TEST_F(ScriptedServiceTest, DroppedAnswerClosesTheConnectionWithoutAByte) {
    service_.Script("GET", "/project/v2/projects", ScriptedAnswer::Dropped());
    const auto exchange = SendRawRequest(
        service_.Port(), "GET /project/v2/projects HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_TRUE(exchange.connected);
    EXPECT_FALSE(exchange.timedOut);
    EXPECT_EQ(exchange.received, "");

    auto result = ClientFor(service_).Get("/project/v2/projects");
    EXPECT_FALSE(result);
    // A dropped request is still counted: one from the raw exchange and one from httplib. A client
    // that silently retried would push the number above two.
    EXPECT_EQ(service_.RequestCount(), 2u);
}

// The headers promise the full 10 bytes but only 5 follow, "01234", so a client can detect the
// loss by comparing the length with what arrived.
TEST_F(ScriptedServiceTest, CutShortAnswerSendsHalfItsBodyAndCloses) {
    service_.Script("GET", "/project/cut", ScriptedAnswer::Json(200, "0123456789").CutShort());
    const auto exchange =
        SendRawRequest(service_.Port(), "GET /project/cut HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_TRUE(exchange.connected);
    EXPECT_FALSE(exchange.timedOut);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // reply begins with the status line.
    EXPECT_EQ(exchange.received.rfind("HTTP/1.1 200", 0), 0u) << exchange.received;
    EXPECT_NE(exchange.received.find("Content-Length: 10\r\n"), std::string::npos);
    EXPECT_NE(exchange.received.find("Content-Type: application/json"), std::string::npos);
    const auto bodyStart = exchange.received.find("\r\n\r\n");
    ASSERT_NE(bodyStart, std::string::npos);
    EXPECT_EQ(exchange.received.substr(bodyStart + 4), "01234");
}

// The 3 s delay is ten times the client's 300 ms read timeout, so the client gives up first, with
// a read error rather than a connection error. The fast request then goes out on another
// connection and must not be held up by the delayed one.
TEST_F(ScriptedServiceTest, DelayedAnswerOutlastsAShortClientTimeout) {
    service_.Script("GET", "/project/slow", ScriptedAnswer::Json(200, "{}").Delayed(3s));
    service_.Script("GET", "/project/fast", ScriptedAnswer::Json(200, "{}"));
    auto client = ClientFor(service_);
    client.set_read_timeout(300ms);
    auto slow = client.Get("/project/slow");
    ASSERT_FALSE(slow);
    EXPECT_EQ(slow.error(), httplib::Error::Read);
    auto fast = ClientFor(service_).Get("/project/fast");
    ASSERT_TRUE(fast);
    EXPECT_EQ(fast->status, 200);
}

// Three requests over one kept connection count as one. The client from ClientFor does not keep
// its connection alive and adds a second, and clearing the request log leaves that count of two
// alone.
TEST_F(ScriptedServiceTest, CountsConnectionsNotRequests) {
    httplib::Client kept("127.0.0.1", service_.Port());
    kept.set_keep_alive(true);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(kept.Get("/project/ping"));
    }
    EXPECT_EQ(service_.ConnectionCount(), 1u);
    ASSERT_TRUE(ClientFor(service_).Get("/project/ping"));  // a client of its own, closed after
    EXPECT_EQ(service_.ConnectionCount(), 2u);
    service_.ClearRequests();
    EXPECT_EQ(service_.ConnectionCount(), 2u);
}

// Stop has to end two kinds of connection here: one idle after its reply and one whose answer is
// still 120 s away. Since the waits below last at most 30 s, they can succeed only if the delay is
// cut. The service is declared before both futures and so outlives them, as their destructors join
// the threads that use it.
TEST(ScriptedServiceStopTest, StopEndsDelayedAnswersAndIdleConnections) {
    ScriptedService service;
    service.Script("GET", "/project/slow", ScriptedAnswer::Json(200, "{}").Delayed(120s));
    service.Script("GET", "/project/fast", ScriptedAnswer::Json(200, "{}"));

    httplib::Client idle("127.0.0.1", service.Port());
    idle.set_keep_alive(true);
    ASSERT_TRUE(idle.Get("/project/fast"));  // leaves a keep-alive connection open

    auto slow = std::async(std::launch::async, [&] {
        httplib::Client client("127.0.0.1", service.Port());
        client.set_read_timeout(120s);
        return static_cast<bool>(client.Get("/project/slow"));
    });
    // The fast request and the slow one make two. Without this wait Stop could run before the slow
    // request arrives, and no delayed answer would be pending.
    ASSERT_TRUE(service.WaitForRequests(2, 10s));

    auto stop = std::async(std::launch::async, [&] { service.Stop(); });
    ASSERT_EQ(stop.wait_for(30s), std::future_status::ready) << "Stop waited for its clients";
    ASSERT_EQ(slow.wait_for(30s), std::future_status::ready);
    EXPECT_FALSE(slow.get());  // the delayed request was cut, not answered late
}

// The body is compressed by the test, so the service sees exactly the bytes in wire. It keeps them
// in body, puts the inflated text in gunzippedBody, and Payload() gives the inflated form. Header
// names are looked up in another case than they were sent in.
TEST_F(ScriptedServiceTest, RecordsHeadersBodyAndTheGunzippedBody) {
    const std::string json = R"({"name":"数据","size":3})";
    const std::string wire = GzipCompress(json);
    auto result = ClientFor(service_).Post("/vxproxy/v1/upload",
                                           {{"X-Trace", "t1"}, {"Content-Encoding", "gzip"}}, wire,
                                           "application/json");
    ASSERT_TRUE(result);
    const auto request = service_.LastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->Header("x-trace"), "t1");
    EXPECT_EQ(request->Header("CONTENT-TYPE"), "application/json");
    EXPECT_EQ(request->Header("Content-Encoding"), "gzip");
    EXPECT_FALSE(request->HasHeader("REMOTE_ADDR"));  // the server's own entries are left out
    EXPECT_EQ(request->body, wire);
    ASSERT_TRUE(request->gunzippedBody);
    EXPECT_EQ(*request->gunzippedBody, json);
    EXPECT_EQ(request->Payload(), json);
}

// A body that claims gzip but does not inflate must not break the exchange. An absent
// gunzippedBody keeps this apart from a body that inflated to nothing.
TEST_F(ScriptedServiceTest, BrokenGzipBodyIsRecordedAsSentWithoutInflating) {
    auto result = ClientFor(service_).Post("/project/x", {{"Content-Encoding", "gzip"}}, "not gzip",
                                           "application/json");
    ASSERT_TRUE(result);
    const auto request = service_.LastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->body, "not gzip");
    EXPECT_FALSE(request->gunzippedBody);
}

// The object is filed under the raw path without its query, with "%20" left encoded, and holds the
// inflated 100000 bytes, which the GET returns. A scripted PUT changes only the answer, so "abc"
// is stored all the same. PutObject presets an object that a GET can fetch without any earlier
// PUT.
TEST_F(ScriptedServiceTest, StoragePutKeepsTheBytesAndGetServesThem) {
    const std::string data(100000, 'q');
    auto client = ClientFor(service_);
    auto put = client.Put("/storage/dir/a%20b.bin?sig=secret", {{"Content-Encoding", "gzip"}},
                          GzipCompress(data), "application/octet-stream");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 200);
    EXPECT_EQ(service_.StoredObject("/storage/dir/a%20b.bin"), data);

    auto get = client.Get("/storage/dir/a%20b.bin?sig=secret");
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 200);
    EXPECT_EQ(get->body, data);

    service_.Script("PUT", "/storage/scripted.bin",
                    ScriptedAnswer::Json(200, R"({"data":{"fileId":"f1"}})"));
    auto scripted = client.Put("/storage/scripted.bin", "abc", "application/octet-stream");
    ASSERT_TRUE(scripted);
    EXPECT_EQ(scripted->body, R"({"data":{"fileId":"f1"}})");
    EXPECT_EQ(service_.StoredObject("/storage/scripted.bin"), "abc");
    EXPECT_FALSE(service_.StoredObject("/storage/never.bin"));

    service_.PutObject("/storage/preset.bin", "preset");
    auto preset = client.Get("/storage/preset.bin");
    ASSERT_TRUE(preset);
    EXPECT_EQ(preset->body, "preset");
}

// The broadest route is scripted first, so a search that took the first match would answer
// "any-prefix" in all the cases. An exact route covers its own path only:
// "/structure/structural/c1/more" goes to the longer prefix, not to "exact". DELETE matches none
// of the GET routes and falls back to "*".
TEST_F(ScriptedServiceTest, ChoosesTheMostSpecificRoute) {
    service_.ScriptPrefix("*", "/structure/", ScriptedAnswer::Text(200, "any-prefix"));
    service_.ScriptPrefix("GET", "/structure/", ScriptedAnswer::Text(200, "get-prefix"));
    service_.ScriptPrefix("GET", "/structure/structural/", ScriptedAnswer::Text(200, "longer"));
    service_.Script("GET", "/structure/structural/c1", ScriptedAnswer::Text(200, "exact"));
    service_.Script("*", "/structure/any", ScriptedAnswer::Text(200, "exact-any"));
    struct Case {
        const char* method;
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"GET", "/structure/structural/c1", "exact"},
        {"GET", "/structure/structural/c2", "longer"},
        {"GET", "/structure/other", "get-prefix"},
        {"DELETE", "/structure/other", "any-prefix"},
        {"POST", "/structure/any", "exact-any"},
        {"GET", "/structure/structural/c1/more", "longer"},
    };
    auto client = ClientFor(service_);
    for (const auto& c : cases) {
        // Building the request by hand lets the method come from the table instead of needing a
        // different client function for each.
        auto result = client.send([&] {
            httplib::Request request;
            request.method = c.method;
            request.path = c.path;
            return request;
        }());
        ASSERT_TRUE(result) << c.method << " " << c.path;
        EXPECT_EQ(result->body, c.expected) << c.method << " " << c.path;
    }
}

// A second script for the same route starts afresh: had it been appended to the first, the next
// reply would be "one". Clearing the scripts leaves the recorded requests, which need
// ClearRequests.
TEST_F(ScriptedServiceTest, ReplacingAndClearingScripts) {
    auto client = ClientFor(service_);
    service_.Script("GET", "/project/p", ScriptedAnswer::Text(200, "one"));
    service_.Script("GET", "/project/p", ScriptedAnswer::Text(200, "two"));
    EXPECT_EQ(client.Get("/project/p")->body, "two");
    service_.ClearScripts();
    EXPECT_EQ(client.Get("/project/p")->status, 404);
    service_.ClearRequests();
    EXPECT_EQ(service_.RequestCount(), 0u);
    EXPECT_TRUE(service_.Requests().empty());
}

TEST_F(ScriptedServiceTest, WaitForRequestsIsBounded) {
    EXPECT_FALSE(service_.WaitForRequests(1, 50ms));
    std::thread sender([port = service_.Port()] {
        httplib::Client client("127.0.0.1", port);
        for (int i = 0; i < 3; ++i) {
            client.Get("/message/m");
        }
    });
    // This is an EXPECT so that the join below runs even on failure; leaving the test with the
    // thread still joinable would end the whole process.
    EXPECT_TRUE(service_.WaitForRequests(3, 10s));
    sender.join();
    // After the join exactly three requests have been made, so a wait for a fourth has to run into
    // its timeout.
    EXPECT_FALSE(service_.WaitForRequests(4, 50ms));
}

// With a limit of 1024 bytes, the 4096-byte body gets 413 and leaves no stored object, although
// PUT bodies are otherwise kept whatever the answer. The 512-byte one then succeeds, so a refusal
// does not stop later uploads.
TEST(ScriptedServiceBoundsTest, RefusesBodiesAboveTheLimit) {
    ScriptedServiceOptions options;
    options.maxRequestBytes = 1024;
    ScriptedService service(options);
    auto client = ClientFor(service);
    auto big = client.Put("/storage/big.bin", std::string(4096, 'b'), "application/octet-stream");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);
    EXPECT_FALSE(service.StoredObject("/storage/big.bin"));
    auto small =
        client.Put("/storage/small.bin", std::string(512, 's'), "application/octet-stream");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->status, 200);
}

// Of the five requests r0 to r4 the log keeps r0, r1 and r2, numbered from 0, while RequestCount
// goes on to 5. A log that dropped its oldest entries would start at r2 instead.
TEST(ScriptedServiceBoundsTest, LogKeepsTheFirstRequestsUpToItsCap) {
    ScriptedServiceOptions options;
    options.maxRecordedRequests = 3;
    ScriptedService service(options);
    auto client = ClientFor(service);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(client.Get(("/project/r" + std::to_string(i)).c_str()));
    }
    const auto requests = service.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(service.RequestCount(), 5u);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].sequence, i);
        EXPECT_EQ(requests[i].rawPath, "/project/r" + std::to_string(i));
    }
}

// The header is checked along with the bytes, since the same body sent with a Content-Length would
// otherwise pass too.
TEST_F(ScriptedServiceTest, ChunkedAnswerArrivesWhole) {
    const std::string body = NginxFixture::PatternBytes(0, 300000);
    service_.Script("GET", "/storage/large.bin", ScriptedAnswer::Bytes(200, body).Chunked());
    auto result = ClientFor(service_).Get("/storage/large.bin");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->get_header_value("Transfer-Encoding"), "chunked");
    EXPECT_EQ(result->body, body);
}

// Eight clients send 25 requests each, 200 in all, well below the default log cap of 10000, so
// none may be missing. Each request has its own path, such as "/project/t3/7".
TEST_F(ScriptedServiceTest, RecordsEveryRequestOfConcurrentClients) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 25;
    service_.ScriptPrefix("GET", "/project/", ScriptedAnswer::Json(200, "{}"));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            auto client = ClientFor(service_);
            for (int i = 0; i < kPerThread; ++i) {
                client.Get(("/project/t" + std::to_string(t) + "/" + std::to_string(i)).c_str());
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const auto requests = service_.Requests();
    ASSERT_EQ(requests.size(), static_cast<std::size_t>(kThreads * kPerThread));
    std::set<std::string> paths;
    std::set<std::size_t> sequences;
    for (const auto& request : requests) {
        paths.insert(request.rawPath);
        sequences.insert(request.sequence);
    }
    // Sets drop duplicates, so equal sizes mean that no request was logged twice and no two share
    // a sequence number, even when they arrive together.
    EXPECT_EQ(paths.size(), requests.size());
    EXPECT_EQ(sequences.size(), requests.size());
}

}  // namespace
}  // namespace zel::test
