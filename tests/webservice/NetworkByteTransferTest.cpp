// The byte transfers to signed URLs: uploads with and without gzip, downloads into memory and
// streamed to a file, and the synchronous download; against the scripted service, a socket
// that breaks a body off, and nginx for large bodies.

#include <gtest/gtest.h>

#include <cpprest/http_client.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Bedrock/Control.h"
#include "Bedrock/ErrorCode.h"
#include "Bedrock/FileUtils.h"
#include "ErrorValue.h"
#include "GzipCodec.h"
#include "NginxFixture.h"
#include "ServiceFixture.h"
#include "TempFolder.h"
#include "TransferHandlerDouble.h"
#include "ZelAuth/Control.h"
#include "ZelCommon/Control.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/Control.h"
#include "ZelNetwork/GzipCodec.h"
#include "webservice/NetworkProject.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using logging::LogLevel;
using test::ContextFor;
using test::ContextRelease;
using test::ExpectOneFailedReport;
using test::HandlerCall;
using test::RecordingFileHandler;
using test::RecordingHandler;
using test::ScriptedAnswer;

// The fixture signs in with this token, and ExpectNoCredentials then searches the headers of a
// request for it. It is long and distinctive so that a match cannot be chance.
const std::wstring kAccessToken = L"access-token-0123456789";
// The query that signs the storage addresses. ExpectSignatureNotLogged searches the log for the
// part after the equals sign, written out there a second time, so the two have to change together.
const std::string kSignature = "sig=signature-abcdef";

// The standard fixes the output of mt19937 for a given seed, so the same count and seed give the
// same bytes in each run. The low eight bits of each draw are kept, which makes data that gzip can
// hardly shrink.
std::string RandomBytes(size_t count, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (auto& byte : bytes) {
        byte = static_cast<char>(generator() & 0xFF);
    }
    return bytes;
}

std::vector<unsigned char> AsBytes(const std::string& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as empty, so
// comparing the result with data that is not empty also fails when the file is missing.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::wstring Wide(const fs::path& path) {
    return utils::toWstring(path.string());
}

// Counts the direct entries, folders included, without going deeper. The iterator throws if the
// folder itself does not exist.
size_t FilesIn(const fs::path& folder) {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

bool HasLineStartingWith(const std::wstring& head) {
    for (const auto& line : logging::CapturedLines()) {
        // With a start position of 0, rfind can match only at the very beginning, so this is a
        // prefix test that does not search the rest of the line. It looks at what has been
        // captured so far and does not wait.
        if (line.message.rfind(head, 0) == 0) {
            return true;
        }
    }
    return false;
}

// The end line of a transfer may be written after its handler was called, so tests wait for it
// here, up to 20 seconds, rather than look once.
bool WaitForLineStartingWith(const std::wstring& head) {
    return logging::WaitForLine(
        [&](const logging::LogRecord& line) { return line.message.rfind(head, 0) == 0; },
        std::chrono::seconds(20));
}

// These are only the heads of the end lines, because the elapsed time that follows differs from
// run to run. The L and the quotation marks are part of the logged text itself. The upload's end
// line says PutFile although its begin line says PutFileAsync.
const std::wstring kGetFileEnd = L"[ZELSDK]L\"END TO GetFileAsync.\" --- time costing:";
const std::wstring kStreamEnd = L"[ZELSDK]L\"END TO GetFileByStreamModeAsync.\" --- time costing:";
const std::wstring kPutFileEnd = L"[ZELSDK]L\"END TO PutFile.\" --- time costing:";

// Nothing of the signed-in user's credentials goes to a storage host.
void ExpectNoCredentials(const test::RecordedRequest& request) {
    EXPECT_FALSE(request.HasHeader("Authorization")) << request.target;
    // The token is looked for in the value of each header, so it is found under whatever name it
    // might travel, not only in Authorization.
    for (const auto& [name, value] : request.headers) {
        EXPECT_EQ(value.find(utils::toString(kAccessToken)), std::string::npos) << name;
    }
}

void ExpectSignatureNotLogged() {
    EXPECT_FALSE(logging::ContainsText(L"signature-abcdef"));
}

// An answer whose body stops short of its Content-Length.
std::string CutShortAnswer(const std::string& extraHeaders, const std::string& body,
                           size_t declaredLength) {
    // The declared length is independent of the body, so passing the body's own size makes a
    // complete answer, which several tests do. Each extra header has to bring its own line end,
    // since the Content-Length follows directly.
    return "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n" + extraHeaders +
           "Content-Length: " + std::to_string(declaredLength) + "\r\n\r\n" + body;
}

// A server that answers one request with the bytes given (by default a body it breaks off), then
// closes.
class BodyBreakingServer {
public:
    // By default the answer promises 1,000,000 bytes and delivers 10,000.
    explicit BodyBreakingServer(std::string answer = CutShortAnswer("", std::string(10000, 'x'),
                                                                    1000000))
        : m_answer(std::move(answer)) {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        // The address starts zeroed, so the port is 0 and the system picks a free one. The port
        // chosen is read back with getsockname below, which lets several servers run without
        // agreeing on a number.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_socket, 1) != 0 ||
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("no loopback socket");
        }
        m_port = ntohs(address.sin_port);
        // The thread starts last: Serve uses the answer, the socket and the stop flag, and all of
        // them have to be ready by then.
        m_thread = std::thread([this] { Serve(); });
    }
    ~BodyBreakingServer() {
        // The order matters: raise the flag, wait for the thread, and only then close the socket,
        // which Serve may still be polling. A server that was never asked notices the flag within
        // one poll of 100 ms.
        m_stop = true;
        m_thread.join();
        ::close(m_socket);
    }
    std::wstring Url() const {
        return L"http://127.0.0.1:" + std::to_wstring(m_port) + L"/storage/broken.bin?sig=x";
    }

private:
    void Serve() {
        // Waiting in slices of 100 ms instead of blocking in accept lets the loop look at the stop
        // flag between two polls.
        pollfd waiting{m_socket, POLLIN, 0};
        for (int i = 0; i < 200 && !m_stop; ++i) {  // at most 20 s
            if (::poll(&waiting, 1, 100) > 0) {
                const int connection = ::accept(m_socket, nullptr, nullptr);
                char request[4096];
                // One read takes the request off the connection and its contents are ignored, so
                // the same answer goes out whatever path or method was asked for.
                [[maybe_unused]] const auto got = ::recv(connection, request, sizeof(request), 0);
                // MSG_NOSIGNAL turns a send to a client that has already hung up into an error
                // result. Without it the SIGPIPE raised would end the whole test process.
                [[maybe_unused]] const auto sent =
                    ::send(connection, m_answer.data(), m_answer.size(), MSG_NOSIGNAL);
                // The client gets 100 ms to read before the connection closes. The close is what
                // tells a client still waiting for the declared length that no more is coming.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                ::close(connection);
                // One connection is served and the thread ends, so a test needs a new server for
                // each download.
                return;
            }
        }
    }

    const std::string m_answer;
    int m_socket = -1;
    int m_port = 0;
    // Atomic because the destructor sets it on one thread while Serve reads it on another.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Gives each test a folder of its own, a Temp folder inside it and a signed-in user. Transfers go
// to addresses built by SignedUrl, results land under Local, and Temp shows whether a transfer
// left anything behind.
class ByteTransferTest : public test::ServiceFixture {
protected:
    void SetUp() override {
        test::ServiceFixture::SetUp();
        m_folder = std::make_unique<test::TempFolder>("zel-bytes");
        m_temp = m_folder->Path() / "temp";
        fs::create_directories(m_temp);
        // Temp is pointed at a new, empty folder, so FilesIn(Temp()) counts only what the
        // transfers of this test leave there.
        bedrock::SetLocalFolder(bedrock::LocalFolder::Temp, Wide(m_temp));
        // There has to be a token that could leak: without a signed-in user, ExpectNoCredentials
        // would pass without proving anything.
        ASSERT_TRUE(auth::SignIn(L"session-1", L"account-1", kAccessToken, L"Tester"));
    }

    // What SetUp added is undone before the base fixture is torn down, the reverse of the order in
    // which it was set up.
    void TearDown() override {
        auth::SignOut();
        bedrock::SetLocalFolder(bedrock::LocalFolder::Temp, L"");
        test::ServiceFixture::TearDown();
    }

    std::string SignedUrl(const std::string& rawName) {
        return Service().StorageUrl(rawName, kSignature);
    }
    // The downloads take a wide URL while PutFileAsync takes a narrow one, hence the two forms of
    // the same address.
    std::wstring WideSignedUrl(const std::string& rawName) {
        return utils::toWstring(SignedUrl(rawName));
    }
    fs::path Local(const std::string& name) const { return m_folder->Path() / name; }
    const fs::path& Temp() const { return m_temp; }

private:
    std::unique_ptr<test::TempFolder> m_folder;
    fs::path m_temp;
};

// ----- Uploads -------------------------------------------------------------------------------

TEST_F(ByteTransferTest, APlainUploadSendsTheBytesAsGiven) {
    // 65,536 random bytes and 3 more make the 65,539 named in the answer. The explicit count of 3
    // matters, because a string built from the literal alone would stop at the leading zero byte.
    // The tail shows that zeros and 0xFF survive the upload.
    const std::string data = RandomBytes(64 * 1024, 1) + std::string("\0\xFF\x00", 3);
    const std::string answer = R"({"data":{"fileId":"f1","versionIndex":2,"length":65539}})";
    Service().Script("PUT", "/storage/a.bin", ScriptedAnswer::Json(200, answer));
    auto handler = std::make_shared<RecordingHandler>();
    ErrorCode err;

    ASSERT_TRUE(
        ZelWebService::PutFileAsync(err, SignedUrl("a.bin"), data, ContextFor(handler), false));
    ASSERT_TRUE(handler->WaitForCalls(1));

    EXPECT_EQ(Service().StoredObject("/storage/a.bin"), data);
    const auto request = Service().LastRequest();
    EXPECT_EQ(request->method, "PUT");
    EXPECT_EQ(request->query, kSignature);
    EXPECT_FALSE(request->HasHeader("Content-Encoding"));
    // The empty "Content-Type" set first stays: the body's type does not replace it.
    EXPECT_EQ(request->Header("Content-Type"), "");
    ExpectNoCredentials(*request);
    const auto call = handler->Calls().at(0);
    EXPECT_EQ(call.status, 200);
    // The handler gets the JSON written out anew, not the raw answer, so the expected text goes
    // through the same parse and serialize to match in member order and spacing.
    EXPECT_EQ(call.text, utils::toWstring(web::json::value::parse(answer).serialize()));
    EXPECT_EQ(call.operation, "PutFile");
    EXPECT_TRUE(call.propagate);
    // The handler is given an error object other than the caller's, which may already be out of
    // scope when the answer arrives.
    EXPECT_NE(call.err, &err);
    EXPECT_EQ(logging::CountLines(LogLevel::Info, L"[ZELSDK]BEGIN TO PutFileAsync."), 1u);
    ASSERT_TRUE(WaitForLineStartingWith(kPutFileEnd));
    ExpectSignatureNotLogged();
}

// Shared bytes go out as they are, every attempt from the one copy: retried uploads of one
// buffer all arrive whole, and the caller may drop its reference as soon as the call returns.
TEST_F(ByteTransferTest, SharedBytesAreUploadedWithoutTheCallerHoldingThem) {
    const std::string data = RandomBytes(3 << 20, 9);
    for (const bool compress : {false, true}) {
        const auto name = std::string(compress ? "shared-gz" : "shared") + ".bin";
        auto bytes = std::make_shared<const std::string>(data);
        // The weak pointer watches the buffer without keeping it alive. Once the shared pointer is
        // moved into the call, the test holds no reference, so the bytes live only as long as the
        // transfer needs them.
        const std::weak_ptr<const std::string> watched = bytes;
        auto handler = std::make_shared<RecordingHandler>();
        ErrorCode err;

        ASSERT_TRUE(ZelWebService::PutFileAsync(err, SignedUrl(name), std::move(bytes),
                                                ContextFor(handler), compress));
        ASSERT_TRUE(handler->WaitForCalls(1)) << name;

        EXPECT_EQ(handler->Calls().at(0).status, 200) << name;
        const auto requests = Service().RequestsTo("PUT", "/storage/" + name);
        ASSERT_EQ(requests.size(), 1u) << name;
        // The payload has to equal the data in both rounds, with and without compression.
        // Comparing inside EXPECT_TRUE keeps 3 MiB out of the output when it fails.
        EXPECT_TRUE(requests[0].Payload() == data) << name;
        EXPECT_EQ(requests[0].Header("Content-Type"), "") << name;
        ASSERT_TRUE(WaitForLineStartingWith(kPutFileEnd)) << name;
        // Without this, the wait for the end line in the second round would be met by the line of
        // the first.
        logging::ClearCapture();
        // Nothing of the exchange keeps the bytes once it is over.
        for (int i = 0; i < 250 && !watched.expired(); ++i) {
            // Up to 250 waits of 20 ms, so 5 seconds in all, since the last reference may be
            // dropped slightly after the handler has run.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(watched.expired()) << name;
    }
    auto handler = std::make_shared<RecordingHandler>();
    ErrorCode err;
    // A null buffer is refused at once with a false result. The handler is still called, with the
    // propagate flag off, and no request reaches the service.
    EXPECT_FALSE(ZelWebService::PutFileAsync(err, SignedUrl("none.bin"),
                                             std::shared_ptr<const std::string>(),
                                             ContextFor(handler), false));
    ASSERT_TRUE(handler->WaitForCalls(1));
    EXPECT_FALSE(handler->Calls().at(0).propagate);
    EXPECT_TRUE(Service().RequestsTo("PUT", "/storage/none.bin").empty());
}

TEST_F(ByteTransferTest, ACompressedUploadInflatesToTheData) {
    // The sizes run from nothing to 4 MiB, with both data that shrinks well and data that does
    // not. The random rows matter most for the output buffer, as the compressed form can be larger
    // than the input.
    const std::vector<std::string> payloads = {
        "",
        "0123456789",
        RandomBytes(100, 2),  // small and incompressible: gzip makes it larger
        std::string(1000, 'a'),
        RandomBytes(1 << 20, 3),
        std::string(4 << 20, 'z'),
    };
    for (size_t i = 0; i < payloads.size(); ++i) {
        // The log is searched for the compressed size of this payload, so the lines of the
        // previous one are removed first.
        logging::ClearCapture();
        const auto name = "gz" + std::to_string(i) + ".bin";
        auto handler = std::make_shared<RecordingHandler>();
        ErrorCode err;

        ASSERT_TRUE(ZelWebService::PutFileAsync(err, SignedUrl(name), payloads[i],
                                                ContextFor(handler), true))
            << i;
        ASSERT_TRUE(handler->WaitForCalls(1)) << i;

        const auto requests = Service().RequestsTo("PUT", "/storage/" + name);
        ASSERT_EQ(requests.size(), 1u) << i;
        EXPECT_EQ(requests[0].Header("Content-Encoding"), "gzip") << i;
        ASSERT_TRUE(requests[0].gunzippedBody.has_value()) << i;
        EXPECT_EQ(*requests[0].gunzippedBody, payloads[i]) << i;
        EXPECT_EQ(handler->Calls().at(0).status, 200) << i;
        // The logged size has to be the number of bytes that arrived on the wire, not the size of
        // the data before compression.
        const std::wstring sizeTail =
            L" - gzipPayloadSize:" + std::to_wstring(requests[0].body.size());
        bool logged = false;
        for (const auto& line : logging::CapturedLines()) {
            const auto& m = line.message;
            // A match needs both the head infoId: and the size at the very end. The length test
            // comes before the subtraction because the sizes are unsigned: on a shorter line the
            // difference would wrap round to a huge position.
            logged =
                logged || (m.rfind(L"infoId:", 0) == 0 && m.size() > sizeTail.size() &&
                           m.compare(m.size() - sizeTail.size(), sizeTail.size(), sizeTail) == 0);
        }
        EXPECT_TRUE(logged) << i;
    }
}

TEST(GzipBufferSize, HoldsTheBoundOfTheCompressedInput) {
    // The figures fit zlib's compressBound plus 18 bytes, the size of a minimal gzip header and
    // trailer, with a floor of 100. For 4096: 4096 + 1 + 13 + 18 = 4128. For 10 the sum is only
    // 41, so 100 applies. A result of 0 says that the input cannot be compressed in one call.
    const std::vector<std::pair<uint64_t, size_t>> cases = {
        {0, 100},
        {10, 100},
        {1000, 1031},
        {4096, 4128},
        {1 << 20, 1048927},
        {std::numeric_limits<uint32_t>::max(), 0},  // beyond one call of the compressor
        {std::numeric_limits<uint64_t>::max(), 0},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(ZelWebService::GzipBufferSize(input), expected) << input;
    }
}

TEST_F(ByteTransferTest, BlanksOfTheUploadUrlGoOutEncoded) {
    // Each pair holds the address given and the target expected. Blanks in the path become %20,
    // while the question mark, the equals signs and the ampersand of the query have to stay, or
    // the signature would no longer be read as parameters.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {Service().StorageUrl("a b c.bin", "sig=x"), "/storage/a%20b%20c.bin?sig=x"},
        {Service().StorageUrl("plain.bin", "sig=x&se=2024"), "/storage/plain.bin?sig=x&se=2024"},
    };
    for (const auto& [url, target] : cases) {
        auto handler = std::make_shared<RecordingHandler>();
        ErrorCode err;
        ASSERT_TRUE(ZelWebService::PutFileAsync(err, url, "x", ContextFor(handler), false));
        ASSERT_TRUE(handler->WaitForCalls(1)) << url;
        EXPECT_EQ(Service().LastRequest()->target, target);
    }
}

TEST_F(ByteTransferTest, ARefusedUploadIsAFailedStepWithTheErrorMessage) {
    Service().Script("PUT", "/storage/a.bin", ScriptedAnswer::Text(403, "denied"));
    auto handler = std::make_shared<RecordingHandler>();
    ErrorCode err;

    // The call returns true because the upload was started. The 403 comes later and reaches the
    // handler alone: status and text are passed on, the propagate flag is off, and the caller's
    // err stays without an error.
    ASSERT_TRUE(
        ZelWebService::PutFileAsync(err, SignedUrl("a.bin"), "abc", ContextFor(handler), false));
    ASSERT_TRUE(handler->WaitForCalls(1));

    const auto call = handler->Calls().at(0);
    EXPECT_EQ(call.status, 403);
    EXPECT_EQ(call.text, L"denied");
    EXPECT_FALSE(call.propagate);
    EXPECT_FALSE(err.HasError());
    EXPECT_EQ(logging::CountLines(LogLevel::Error, L"ZelWebService::PutFileAsync - code:403"), 1u);
    ASSERT_TRUE(WaitForLineStartingWith(kPutFileEnd));
}

// ----- Timing lines --------------------------------------------------------------------------

TEST_F(ByteTransferTest, EachTimedTransferLogsItsBeginAndEndLines) {
    // The key selects the timer whose measured time is replaced; begin and end are the complete
    // lines expected. A key that does not belong to the transfer would leave the real time in the
    // end line, and the comparison would fail.
    struct Case {
        std::string key;
        std::wstring begin;
        std::wstring end;
        std::function<bool(ErrorCode&, std::shared_ptr<ZelCallbackContext>)> start;
    };
    Service().ScriptPrefix("GET", "/storage/", ScriptedAnswer::Bytes(200, "x"));
    const std::vector<Case> cases = {
        {"{52182BD1-774E-4DB7-8DE2-CC12526FFDC3}", L"[ZELSDK]BEGIN TO GetFileAsync.",
         L"[ZELSDK]L\"END TO GetFileAsync.\" --- time costing:1 ms.",
         [&](ErrorCode& err, auto context) {
             return ZelWebService::GetFileAsync(err, WideSignedUrl("t1.bin"), context);
         }},
        {"{8D78B598-F02A-40AD-9984-17126A4D3B38}", L"[ZELSDK]BEGIN TO GetFileByStreamModeAsync.",
         L"[ZELSDK]L\"END TO GetFileByStreamModeAsync.\" --- time costing:1 ms.",
         [&](ErrorCode& err, auto context) {
             return ZelWebService::GetFileByStreamModeAsync(err, WideSignedUrl("t2.bin"),
                                                            Wide(Local("t2.bin")), context);
         }},
        {"{70F6DC40-AE5E-4168-AE5C-A6C7B5001777}", L"[ZELSDK]BEGIN TO PutFileAsync.",
         L"[ZELSDK]L\"END TO PutFile.\" --- time costing:1 ms.",
         [&](ErrorCode& err, auto context) {
             return ZelWebService::PutFileAsync(err, SignedUrl("t3.bin"), "x", context, false);
         }},
    };
    for (const auto& c : cases) {
        logging::ClearCapture();
        // 1,999,999 ns is reported as 1 ms: the count is cut, not rounded.
        logging::SetDeltaOverride(c.key, std::chrono::nanoseconds(1999999));
        auto handler = std::make_shared<RecordingFileHandler>();
        ErrorCode err;

        ASSERT_TRUE(c.start(err, ContextFor(handler)));
        ASSERT_TRUE(handler->WaitForCalls(1)) << c.key;

        EXPECT_EQ(logging::CountLines(LogLevel::Info, c.begin), 1u) << c.key;
        // With the time fixed, the whole end line can be compared rather than only its head. It is
        // waited for because it can be written after the handler's call.
        EXPECT_TRUE(logging::WaitForLine(
            [&](const logging::LogRecord& line) {
                return line.level == LogLevel::Info && line.message == c.end;
            },
            std::chrono::seconds(20)))
            << c.key;
    }
    // The overrides are removed so that transfers timed afterwards report their real duration
    // again.
    logging::ClearDeltaOverrides();
}

TEST(GzipCompressor, IsBuiltIntoTheRestSdk) {
    // If the REST SDK were built without its compression support, this test would name the cause
    // directly, where the compressed transfers would fail in less obvious ways.
    EXPECT_TRUE(web::http::compression::builtin::supported());
}

// ----- Downloads into memory -----------------------------------------------------------------

struct DownloadCase {
    std::string name;
    ScriptedAnswer answer;
    // From here on the fields say what the handler should be given, which need not be what the
    // server sent: a 200 whose body turns out to be undeclared gzip is reported as 500.
    int status;
    std::wstring text;
    std::string bytes;
    bool propagate;
};

TEST_F(ByteTransferTest, DownloadAnswersReachTheByteOverload) {
    const std::string json = R"({"k":"v"})";
    // The text holds one wide character per byte with no decoding, so C3 A9 stays two characters.
    // A body starting with 1F 8B 08 and no Content-Encoding is refused, while 1F 8B alone is too
    // short to count as gzip and passes. With the header present the body is inflated, and the
    // handler sees the original JSON.
    const std::vector<DownloadCase> cases = {
        {"bytes", ScriptedAnswer::Bytes(200, "AB\xC3\xA9"), 200,
         std::wstring{L'\x41', L'\x42', L'\xC3', L'\xA9'}, "AB\xC3\xA9", true},
        {"gzip-magic", ScriptedAnswer::Bytes(200, "\x1F\x8B\x08"), 500, L"a_gzip_stream_extracted",
         "", false},
        {"two-magic-bytes", ScriptedAnswer::Bytes(200, "\x1F\x8B"), 200,
         std::wstring{L'\x1F', L'\x8B'}, "\x1F\x8B", true},
        {"gzip-declared", ScriptedAnswer::Json(200, json).Gzipped(), 200, utils::toWstring(json),
         json, true},
        {"gzip-undeclared", ScriptedAnswer::Json(200, json).GzippedWithoutHeader(), 500,
         L"a_gzip_stream_extracted", "", false},
        {"refused", ScriptedAnswer::Text(403, "no entry"), 403, L"no entry", "", false},
    };
    for (const auto& c : cases) {
        logging::ClearCapture();
        const auto name = c.name + ".bin";
        Service().Script("GET", "/storage/" + name, c.answer);
        auto handler = std::make_shared<RecordingFileHandler>();
        ErrorCode err;

        ASSERT_TRUE(ZelWebService::GetFileAsync(err, WideSignedUrl(name), ContextFor(handler)));
        ASSERT_TRUE(handler->WaitForCalls(1)) << c.name;

        const auto call = handler->Calls().at(0);
        EXPECT_TRUE(call.byteOverload) << c.name;
        EXPECT_EQ(call.status, c.status) << c.name;
        EXPECT_EQ(call.text, c.text) << c.name;
        EXPECT_EQ(call.bytes, AsBytes(c.bytes)) << c.name;
        EXPECT_EQ(call.operation, "GetFile") << c.name;
        EXPECT_EQ(call.propagate, c.propagate) << c.name;
        // The end line comes whatever the status.
        EXPECT_TRUE(WaitForLineStartingWith(kGetFileEnd)) << c.name;
        ExpectNoCredentials(*Service().LastRequest());
    }
    // This count stands after the loop and works only because the refused row is the last one: the
    // capture is cleared at the start of each row, so a row added behind it would wipe the line.
    EXPECT_EQ(logging::CountLines(LogLevel::Error, L"ZelWebService::GetFileAsync - code:403"), 1u);
}

TEST_F(ByteTransferTest, ABrokenOrShortDownloadIntoMemoryIsAFailure) {
    // The numbered lines give enough varied text for a gzip stream that can be halved and still
    // leave a sizeable piece.
    std::string data;
    for (int i = 0; i < 5000; ++i) {
        data += "design record " + std::to_string(i) + "\n";
    }
    const std::string gz = test::GzipCompress(data);
    std::string corrupt = gz;
    // A gzip stream ends with four bytes of checksum and four of length, so the sixth byte from
    // the end lies in the checksum. The XOR with a value other than zero is sure to change it.
    corrupt[corrupt.size() - 6] ^= 0x5A;  // the trailer's checksum
    const std::string coded = "Content-Encoding: gzip\r\n";
    // The first four rows and the last declare exactly the length they send, so the connection
    // sees a complete answer and only the decoding can find the fault. The two rows named short of
    // their length declare more than they send, and there the missing bytes are the fault, even
    // where the gzip stream itself is whole.
    const struct {
        std::string name;
        std::string answer;
    } cases[] = {
        {"half a gzip stream", CutShortAnswer(coded, gz.substr(0, gz.size() / 2), gz.size() / 2)},
        {"no trailer", CutShortAnswer(coded, gz.substr(0, gz.size() - 8), gz.size() - 8)},
        {"corrupt", CutShortAnswer(coded, corrupt, corrupt.size())},
        {"bytes after the end", CutShortAnswer(coded, gz + "more", gz.size() + 4)},
        {"gzip short of its length", CutShortAnswer(coded, gz, gz.size() + 1000)},
        {"plain short of its length", CutShortAnswer("", data.substr(0, 1000), data.size())},
        {"unknown coding", CutShortAnswer("Content-Encoding: br\r\n", data, data.size())},
    };
    for (const auto& c : cases) {
        // A new server for each row, as one answers a single request.
        BodyBreakingServer server(c.answer);
        auto handler = std::make_shared<RecordingFileHandler>();
        const ContextRelease chain;
        ErrorCode err;

        ASSERT_TRUE(ZelWebService::GetFileAsync(err, server.Url(), chain.Context(handler)))
            << c.name;
        ASSERT_TRUE(handler->WaitForCalls(1)) << c.name;
        // The reports are counted only after the context has been released. Counting straight
        // after the first call could miss a second one that arrives late.
        ASSERT_TRUE(chain.WaitForRelease()) << c.name;

        SCOPED_TRACE(c.name);
        const auto call = ExpectOneFailedReport(*handler);
        ASSERT_TRUE(call);
        // Bytes that did arrive before the failure are not handed out.
        EXPECT_TRUE(call->bytes.empty());
    }
}

TEST_F(ByteTransferTest, ACompressedAnswerPastItsBoundsIsRefused) {
    // The bounds apply above the floor only: 4 MiB must lie above it here.
    ZelNetworkControl::SetInflateFloor(1 << 20);
    const std::string zeros(4 << 20, '\0');
    const std::string gz = test::GzipCompress(zeros);
    const std::string coded = "Content-Encoding: gzip\r\n";
    // The data is 4 MiB of zeros. Deflate cannot exceed roughly 1032 to 1, so a ratio of 2000
    // never refuses and leaves the size to decide, while 50 is well exceeded. The size bound is
    // inclusive: 4 MiB passes at a limit of 4 MiB and fails at 1 MiB.
    const struct {
        std::string name;
        uint64_t ratio;
        uint64_t bytes;
        bool accepted;
    } cases[] = {
        {"within both", 2000, 8 << 20, true},
        {"past the ratio", 50, 8 << 20, false},
        {"past the size", 2000, 1 << 20, false},
        {"exactly the size", 2000, 4 << 20, true},
    };
    for (const auto& c : cases) {
        // The limits are set anew for each row before its download starts, so no row depends on
        // the one before it.
        ASSERT_TRUE(ZelNetworkControl::SetInflateLimits(c.ratio, c.bytes));
        BodyBreakingServer server(CutShortAnswer(coded, gz, gz.size()));
        auto handler = std::make_shared<RecordingFileHandler>();
        ErrorCode err;

        ASSERT_TRUE(ZelWebService::GetFileAsync(err, server.Url(), ContextFor(handler))) << c.name;
        ASSERT_TRUE(handler->WaitForCalls(1)) << c.name;

        const auto call = handler->Calls().at(0);
        EXPECT_EQ(call.status == 200, c.accepted) << c.name;
        EXPECT_EQ(call.bytes.size(), c.accepted ? zeros.size() : 0u) << c.name;
    }
    // Zero is no valid bound, whether for the ratio or for the size, and the refusal shows in the
    // result.
    EXPECT_FALSE(ZelNetworkControl::SetInflateLimits(0, 1));
    EXPECT_FALSE(ZelNetworkControl::SetInflateLimits(1, 0));
}

// A fragment is for the reader of a resource, never part of a request.
TEST_F(ByteTransferTest, ASignedUrlsFragmentIsNotSent) {
    Service().Script("GET", "/storage/f.bin", ScriptedAnswer::Bytes(200, "abc"));
    Service().Script("PUT", "/storage/f.bin", ScriptedAnswer::Json(200, "{}"));
    // The fragment follows the signed query. Sent along, it would become part of the signature's
    // value, so the target has to end at sig=s for the download as well as for the upload.
    const std::string url = Service().StorageUrl("f.bin", "sv=1&sig=s") + "#part=2";
    auto handler = std::make_shared<RecordingFileHandler>();
    ErrorCode err;

    ASSERT_TRUE(ZelWebService::GetFileAsync(err, utils::toWstring(url), ContextFor(handler)));
    ASSERT_TRUE(handler->WaitForCalls(1));
    ASSERT_TRUE(Service().LastRequest());
    EXPECT_EQ(Service().LastRequest()->target, "/storage/f.bin?sv=1&sig=s");
    ASSERT_TRUE(ZelWebService::PutFileAsync(err, url, "abc", ContextFor(handler), false));
    // Both transfers share one handler, so the upload's report is the second call in total.
    ASSERT_TRUE(handler->WaitForCalls(2));
    EXPECT_EQ(Service().LastRequest()->method, "PUT");
    EXPECT_EQ(Service().LastRequest()->target, "/storage/f.bin?sv=1&sig=s");
}

// Below the floor any ratio is accepted: zeros and repeated markup compress far past 200 to 1.
TEST_F(ByteTransferTest, ACompressibleAnswerBelowTheFloorIsAccepted) {
    std::string markup;
    while (markup.size() < 600000) {
        markup += "<item><name>wall</name><layer>0</layer></item>";
    }
    // One MiB of zeros and about 600,000 bytes of repeated markup. The floor is not set in this
    // test, so it depends on the floor in force being high enough for both.
    const std::string cases[] = {std::string(1 << 20, '\0'), markup};
    for (const auto& data : cases) {
        const std::string gz = test::GzipCompress(data);
        // Makes sure that the data really exceeds 200 to 1. One MiB has to compress to less than
        // 5,243 bytes, or the acceptance below would say nothing about the floor.
        ASSERT_GT(data.size(), 200 * gz.size());
        BodyBreakingServer server(CutShortAnswer("Content-Encoding: gzip\r\n", gz, gz.size()));
        auto handler = std::make_shared<RecordingFileHandler>();
        ErrorCode err;

        ASSERT_TRUE(ZelWebService::GetFileAsync(err, server.Url(), ContextFor(handler)));
        ASSERT_TRUE(handler->WaitForCalls(1));

        const auto call = handler->Calls().at(0);
        EXPECT_EQ(call.status, 200);
        EXPECT_EQ(std::string(call.bytes.begin(), call.bytes.end()), data);
    }
}

// What a refused stream says: cut before its trailer, or past the bounds above the floor.
TEST_F(ByteTransferTest, ARefusedCompressedAnswerSaysWhy) {
    const std::string zeros(1 << 20, '\0');
    const std::string gz = test::GzipCompress(zeros);
    // The first row lacks only the eight bytes of the trailer: the data could be inflated
    // completely, but the stream has no proper end. The second row is intact, and lowering the
    // floor to 64 KiB makes the ratio bound apply to its 1 MiB.
    const struct {
        const char* name;
        uint64_t floor;
        std::string body;
        std::wstring says;
    } cases[] = {
        {"cut", ZelNetworkControl::kDefaultInflateFloor, gz.substr(0, gz.size() - 8),
         L"the compressed answer is cut"},
        {"past the ratio above the floor", 64 << 10, gz, L"inflates past"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZelNetworkControl::SetInflateFloor(c.floor);
        BodyBreakingServer server(
            CutShortAnswer("Content-Encoding: gzip\r\n", c.body, c.body.size()));
        auto handler = std::make_shared<RecordingFileHandler>();
        ErrorCode err;

        ASSERT_TRUE(ZelWebService::GetFileAsync(err, server.Url(), ContextFor(handler)));
        ASSERT_TRUE(handler->WaitForCalls(1));

        const auto call = handler->Calls().at(0);
        EXPECT_NE(call.status, 200);
        EXPECT_TRUE(call.bytes.empty());
        // The reason may arrive in the text given to the handler or in its error message, and
        // either place is accepted.
        EXPECT_TRUE(call.text.find(c.says) != std::wstring::npos ||
                    call.errMessage.find(c.says) != std::wstring::npos)
            << utils::toString(call.text) << " / " << utils::toString(call.errMessage);
    }
}

TEST_F(ByteTransferTest, AnUndeclaredGzipBodyIsLogged) {
    Service().Script("GET", "/storage/g.bin", ScriptedAnswer::Bytes(200, "\x1F\x8B\x08\x00"));
    auto handler = std::make_shared<RecordingFileHandler>();
    ErrorCode err;

    ASSERT_TRUE(ZelWebService::GetFileAsync(err, WideSignedUrl("g.bin"), ContextFor(handler)));
    ASSERT_TRUE(handler->WaitForCalls(1));

    // The handler is told only the short text a_gzip_stream_extracted; this line in the log says
    // what was wrong with the answer, and it is written once.
    EXPECT_EQ(logging::CountLines(LogLevel::Error,
                                  L"[ZelWebService::GetFileAsync] It is a gzip stream but response "
                                  L"does not have required headers"),
              1u);
}

TEST_F(ByteTransferTest, APlainHandlerOfADownloadGetsTheTextOverload) {
    Service().Script("GET", "/storage/t.bin", ScriptedAnswer::Bytes(200, "hello"));
    // The kind of handler decides which overload is called: RecordingFileHandler gets the bytes
    // for the same sort of download, while this one gets the text.
    auto handler = std::make_shared<RecordingHandler>();
    ErrorCode err;

    ASSERT_TRUE(ZelWebService::GetFileAsync(err, WideSignedUrl("t.bin"), ContextFor(handler)));
    ASSERT_TRUE(handler->WaitForCalls(1));

    const auto call = handler->Calls().at(0);
    EXPECT_FALSE(call.byteOverload);
    EXPECT_EQ(call.status, 200);
    EXPECT_EQ(call.text, L"hello");
}

TEST_F(ByteTransferTest, OnlyTheDownloadIntoMemoryAsksForACompressedAnswer) {
    // One answer serves all three downloads, and each uses a name of its own so that its request
    // can be looked up separately afterwards.
    Service().ScriptPrefix("GET", "/storage/", ScriptedAnswer::Bytes(200, "x"));
    auto memory = std::make_shared<RecordingFileHandler>();
    auto streamed = std::make_shared<RecordingHandler>();
    ErrorCode err;

    ASSERT_TRUE(ZelWebService::GetFileAsync(err, WideSignedUrl("m.bin"), ContextFor(memory)));
    ASSERT_TRUE(memory->WaitForCalls(1));
    ASSERT_TRUE(ZelWebService::GetFileByStreamModeAsync(
        err, WideSignedUrl("s.bin"), Wide(Local("s.bin")), ContextFor(streamed)));
    ASSERT_TRUE(streamed->WaitForCalls(1));
    ASSERT_TRUE(
        ZelWebService::DownloadFileFromUrl(err, WideSignedUrl("d.bin"), Wide(Local("d.bin"))));

    // Only the download into memory offers an encoding. The two that write to a file make no such
    // offer.
    EXPECT_TRUE(Service().RequestsTo("GET", "/storage/m.bin").at(0).HasHeader("Accept-Encoding"));
    EXPECT_FALSE(Service().RequestsTo("GET", "/storage/s.bin").at(0).HasHeader("Accept-Encoding"));
    EXPECT_FALSE(Service().RequestsTo("GET", "/storage/d.bin").at(0).HasHeader("Accept-Encoding"));
}

TEST_F(ByteTransferTest, ADroppedConnectionIsReportedOnce) {
    Service().Script("GET", "/storage/d.bin", ScriptedAnswer::Dropped());
    auto handler = std::make_shared<RecordingFileHandler>();
    const ContextRelease chain;
    ErrorCode err;

    // The call succeeds because the request was started. The drop shows only later, so it goes to
    // the handler and not into err.
    ASSERT_TRUE(ZelWebService::GetFileAsync(err, WideSignedUrl("d.bin"), chain.Context(handler)));
    ASSERT_TRUE(handler->WaitForCalls(1));
    ASSERT_TRUE(chain.WaitForRelease());

    // No answer means no status of its own; the handler is given 503 in its place.
    ExpectOneFailedReport(*handler, {503, "GetFile"});
    EXPECT_FALSE(HasLineStartingWith(kGetFileEnd));  // no answer was handled
    EXPECT_FALSE(err.HasError());
}

TEST_F(ByteTransferTest, ATimeoutIsReportedOnce) {
    ASSERT_TRUE(config::SetHttpTimeout(1));
    // The timeout is read once and then kept. If a test earlier in the same process has already
    // caused that read, the new value has no effect and the test could not see a timeout, so it is
    // skipped.
    if (ZelWebService::core::GetHttpTimeout() != std::chrono::seconds(1)) {
        GTEST_SKIP() << "the timeout was read before this test; run it on its own";
    }
    // Four seconds against a limit of one leaves a wide margin on a slow machine.
    Service().Script("PUT", "/storage/slow.bin",
                     ScriptedAnswer::Json(200, "{}").Delayed(std::chrono::seconds(4)));
    auto handler = std::make_shared<RecordingHandler>();
    const ContextRelease chain;
    ErrorCode err;

    ASSERT_TRUE(ZelWebService::PutFileAsync(err, SignedUrl("slow.bin"), "data",
                                            chain.Context(handler), false));
    ASSERT_TRUE(handler->WaitForCalls(1));
    ASSERT_TRUE(chain.WaitForRelease());

    ExpectOneFailedReport(*handler, {503});
    EXPECT_FALSE(HasLineStartingWith(kPutFileEnd));
}

// ----- Streamed downloads --------------------------------------------------------------------

TEST_F(ByteTransferTest, AChunkedDownloadIsStreamedToItsDestination) {
    const std::string data = test::NginxFixture::PatternBytes(0, 8 << 20);
    // A chunked answer carries no Content-Length, so the download has to write the 8 MiB without
    // knowing the size beforehand.
    Service().Script("GET", "/storage/big.bin", ScriptedAnswer::Bytes(200, data).Chunked());
    const auto destination = Local("out/sub/big.bin");  // its folders do not exist yet
    auto handler = std::make_shared<RecordingHandler>();
    ErrorCode err;

    ASSERT_TRUE(ZelWebService::GetFileByStreamModeAsync(err, WideSignedUrl("big.bin"),
                                                        Wide(destination), ContextFor(handler)));
    ASSERT_TRUE(handler->WaitForCalls(1));

    const auto call = handler->Calls().at(0);
    EXPECT_FALSE(call.byteOverload);
    EXPECT_EQ(call.status, 200);
    // The handler learns only that the download is over; the contents are in the file and not in
    // the text.
    EXPECT_EQ(call.text, L"");
    EXPECT_EQ(call.operation, "GetFileByStreamMode");
    EXPECT_TRUE(call.propagate);
    EXPECT_TRUE(ReadFile(destination) == data);
    // The data passes through the Temp folder on its way to the destination, and nothing of it may
    // stay there.
    EXPECT_EQ(FilesIn(Temp()), 0u);
    ASSERT_TRUE(WaitForLineStartingWith(kStreamEnd));
    ExpectNoCredentials(*Service().LastRequest());
    ExpectSignatureNotLogged();
}

TEST_F(ByteTransferTest, ARefusedStreamedDownloadWritesNothing) {
    Service().Script("GET", "/storage/no.bin", ScriptedAnswer::Text(404, "missing"));
    const auto destination = Local("no.bin");
    auto handler = std::make_shared<RecordingHandler>();
    ErrorCode err;

    ASSERT_TRUE(ZelWebService::GetFileByStreamModeAsync(err, WideSignedUrl("no.bin"),
                                                        Wide(destination), ContextFor(handler)));
    ASSERT_TRUE(handler->WaitForCalls(1));

    const auto call = handler->Calls().at(0);
    EXPECT_EQ(call.status, 404);
    // The body of the refusal is not passed on here, unlike the download into memory, where the
    // handler receives the server's words.
    EXPECT_EQ(call.text, L"");
    EXPECT_FALSE(call.propagate);
    EXPECT_FALSE(fs::exists(destination));
    EXPECT_EQ(FilesIn(Temp()), 0u);
    EXPECT_EQ(
        logging::CountLines(LogLevel::Error, L"ZelWebService::GetFileByStreamModeAsync - code:404"),
        1u);
}

TEST_F(ByteTransferTest, AFailedMoveClearsTheFlagAndLeavesNoTemporaryFile) {
    Service().Script("GET", "/storage/m.bin", ScriptedAnswer::Bytes(200, "content"));
    // A folder with something in it cannot be replaced by the file.
    const auto destination = Local("occupied");
    fs::create_directories(destination / "inside");
    auto handler = std::make_shared<RecordingHandler>();
    ErrorCode err;

    ASSERT_TRUE(ZelWebService::GetFileByStreamModeAsync(err, WideSignedUrl("m.bin"),
                                                        Wide(destination), ContextFor(handler)));
    ASSERT_TRUE(handler->WaitForCalls(1));

    const auto call = handler->Calls().at(0);
    EXPECT_EQ(call.status, 200);  // the flag, not the status, tells the failure
    EXPECT_EQ(call.text, L"");
    EXPECT_FALSE(call.propagate);
    // The downloaded file could not be moved, so it has to be deleted from Temp instead.
    EXPECT_EQ(FilesIn(Temp()), 0u);
    EXPECT_EQ(logging::CountLines(LogLevel::Error,
                                  L"Failed to move file to \"" + Wide(destination) + L"\""),
              1u);
}

TEST_F(ByteTransferTest, ABodyBrokenOffLeavesNoTemporaryFile) {
    // The default server delivers 10,000 of the 1,000,000 bytes it promises, so the transfer fails
    // in the middle of writing its file.
    BodyBreakingServer server;
    const auto destination = Local("broken.bin");
    auto handler = std::make_shared<RecordingHandler>();
    const ContextRelease chain;
    ErrorCode err;

    ASSERT_TRUE(ZelWebService::GetFileByStreamModeAsync(err, server.Url(), Wide(destination),
                                                        chain.Context(handler)));
    ASSERT_TRUE(handler->WaitForCalls(1));
    ASSERT_TRUE(chain.WaitForRelease());

    ExpectOneFailedReport(*handler);
    EXPECT_FALSE(fs::exists(destination));
    EXPECT_EQ(FilesIn(Temp()), 0u);
    // Looking once is enough: the context has been released by now, so the end line is not merely
    // late.
    EXPECT_FALSE(HasLineStartingWith(kStreamEnd));
}

TEST_F(ByteTransferTest, AnUnwritableTemporaryFolderIsAFailedStep) {
    Service().Script("GET", "/storage/u.bin", ScriptedAnswer::Bytes(200, "content"));
    // A folder cannot be created beneath a regular file, whatever rights the user has. Taking away
    // write permission would not stop a test run as root.
    const auto blocker = Local("blocker");
    std::ofstream(blocker) << "a file where a folder should be";
    bedrock::SetLocalFolder(bedrock::LocalFolder::Temp, Wide(blocker / "temp"));
    const auto destination = Local("u.bin");
    auto handler = std::make_shared<RecordingHandler>();
    const ContextRelease chain;
    ErrorCode err;

    ASSERT_TRUE(ZelWebService::GetFileByStreamModeAsync(err, WideSignedUrl("u.bin"),
                                                        Wide(destination), chain.Context(handler)));
    ASSERT_TRUE(handler->WaitForCalls(1));
    ASSERT_TRUE(chain.WaitForRelease());

    ExpectOneFailedReport(*handler);
    EXPECT_FALSE(fs::exists(destination));
}

TEST_F(ByteTransferTest, StreamedDownloadsSideBySideKeepTheirOwnErrors) {
    // All six are started before the first is waited for, and all get the same err. Their statuses
    // run from 401 to 406, so an error that landed with the wrong download would show by its
    // number.
    constexpr int kDownloads = 6;
    std::vector<std::shared_ptr<RecordingHandler>> handlers;
    ErrorCode err;
    for (int i = 0; i < kDownloads; ++i) {
        const auto name = "e" + std::to_string(i) + ".bin";
        Service().Script("GET", "/storage/" + name, ScriptedAnswer::Text(401 + i, "refused"));
        handlers.push_back(std::make_shared<RecordingHandler>());
        ASSERT_TRUE(ZelWebService::GetFileByStreamModeAsync(
            err, WideSignedUrl(name), Wide(Local(name)), ContextFor(handlers.back())));
    }
    for (int i = 0; i < kDownloads; ++i) {
        ASSERT_TRUE(handlers[i]->WaitForCalls(1)) << i;
        const auto call = handlers[i]->Calls().at(0);
        EXPECT_EQ(call.status, 401 + i);
        // The status and the error object are checked separately: the category held by each
        // handler's error has to carry the same code as its own answer.
        const auto httpError = std::dynamic_pointer_cast<HttpError>(call.errCategory);
        ASSERT_TRUE(httpError) << i;
        EXPECT_EQ(httpError->GetCode(), 401 + i);
        EXPECT_NE(call.err, &err);
    }
    EXPECT_FALSE(err.HasError());
    EXPECT_EQ(FilesIn(Temp()), 0u);
}

// ----- Synchronous download ------------------------------------------------------------------

TEST_F(ByteTransferTest, DownloadFromUrlWritesTheBodyToThePath) {
    const std::string data = RandomBytes(300000, 4);
    Service().Script("GET", "/storage/d.bin", ScriptedAnswer::Bytes(200, data));
    const auto destination = Local("nested/d.bin");
    ErrorCode err;

    // This call returns when the work is done and has no handler, so the file can be read straight
    // afterwards. The folder nested does not exist before it.
    EXPECT_TRUE(ZelWebService::DownloadFileFromUrl(err, WideSignedUrl("d.bin"), Wide(destination)));

    EXPECT_TRUE(ReadFile(destination) == data);
    const auto request = Service().LastRequest();
    EXPECT_EQ(request->query, kSignature);
    ExpectNoCredentials(*request);
    EXPECT_FALSE(request->HasHeader("Content-Type"));
    EXPECT_FALSE(request->HasHeader("Accept"));
    ExpectSignatureNotLogged();
}

TEST_F(ByteTransferTest, DownloadFromUrlFailures) {
    Service().Script("GET", "/storage/gone.bin", ScriptedAnswer::Text(404, "gone"));
    ErrorCode err;

    EXPECT_FALSE(ZelWebService::DownloadFileFromUrl(err, L"", Wide(Local("x.bin"))));
    EXPECT_EQ(err.GetValue(), ErrorValue::INVALID_PARAMETER);
    EXPECT_EQ(err.GetErrorMessage(), L"url is empty");
    // The missing address is noticed before anything is sent.
    EXPECT_EQ(Service().RequestCount(), 0u);

    // Without clearing, the error of the first call would still be in err during the second.
    err.Clear();
    EXPECT_FALSE(
        ZelWebService::DownloadFileFromUrl(err, WideSignedUrl("gone.bin"), Wide(Local("g.bin"))));
    EXPECT_FALSE(fs::exists(Local("g.bin")));
    // Unlike the asynchronous transfers, this one does not write a line with the code for a
    // refused download.
    EXPECT_EQ(
        logging::CountLines(LogLevel::Error, L"ZelWebService::DownloadFileFromUrl - code:404"), 0u);
}

TEST_F(ByteTransferTest, UrlsWithControlCharactersAreRefusedBeforeSending) {
    // Any method under this prefix would be answered, so a request that slipped through would be
    // recorded and spoil the count of 0 at the end.
    Service().ScriptPrefix("*", "/storage/", ScriptedAnswer::Bytes(200, "x"));
    for (const wchar_t bad : {L'\0', L'\r', L'\n', L'\t', L'\x7F'}) {
        std::wstring url = utils::toWstring(Service().StorageUrl("a"));
        // The character is appended on its own because a literal would end at the zero. It sits in
        // the middle of the path, so code that stopped at a zero would ask for the wrong address,
        // and a line break would split the request line.
        url += bad;
        url += L"b.bin?" + utils::toWstring(kSignature);
        const std::string narrowUrl = utils::toString(url);
        const std::function<bool(ErrorCode&, std::shared_ptr<ZelCallbackContext>)> calls[] = {
            [&](ErrorCode& err, std::shared_ptr<ZelCallbackContext> context) {
                return ZelWebService::GetFileAsync(err, url, context);
            },
            [&](ErrorCode& err, std::shared_ptr<ZelCallbackContext> context) {
                return ZelWebService::GetFileByStreamModeAsync(err, url, Wide(Local("c.bin")),
                                                               context);
            },
            [&](ErrorCode& err, std::shared_ptr<ZelCallbackContext> context) {
                return ZelWebService::PutFileAsync(err, narrowUrl, "data", context, false);
            },
        };
        for (const auto& call : calls) {
            auto handler = std::make_shared<RecordingFileHandler>();
            ErrorCode err;
            // The refusal is told twice: the call returns false with HTTP_ERROR in err, and the
            // handler gets its single failed report.
            EXPECT_FALSE(call(err, ContextFor(handler))) << int(bad);
            SCOPED_TRACE(int(bad));
            ExpectOneFailedReport(*handler);
            EXPECT_EQ(err.GetValue(), ErrorValue::HTTP_ERROR);
        }
        ErrorCode err;
        EXPECT_FALSE(ZelWebService::DownloadFileFromUrl(err, url, Wide(Local("d.bin"))));
        // The synchronous download classes the same address as an invalid parameter, not as an
        // HTTP error.
        EXPECT_EQ(err.GetValue(), ErrorValue::INVALID_PARAMETER);
    }
    EXPECT_EQ(Service().RequestCount(), 0u);
}

TEST_F(ByteTransferTest, DownloadFromUrlFailsThroughItsErrorOnABodyCutShort) {
    BodyBreakingServer server;
    ErrorCode err;
    // Starts as true so that a call that throws, and so assigns nothing, also fails the check of
    // the result.
    bool result = true;

    EXPECT_NO_THROW(
        result = ZelWebService::DownloadFileFromUrl(err, server.Url(), Wide(Local("cut.bin"))));

    EXPECT_FALSE(result);
    // A broken connection has no HTTP status, so the error holds the library's own value for a
    // transport failure, under the name connection error.
    EXPECT_EQ(err.GetValue(), ZelWebService::kTransportFailure);
    const auto error = std::dynamic_pointer_cast<HttpError>(err.GetCategory());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetName(), L"connection error");
    // The 10,000 bytes that did arrive must not be left at the destination as if they were the
    // whole file.
    EXPECT_FALSE(fs::exists(Local("cut.bin")));
}

TEST_F(ByteTransferTest, DownloadFromUrlWithoutAPathWritesANewTemporaryFile) {
    Service().Script("GET", "/storage/n.bin", ScriptedAnswer::Bytes(200, "new content"));
    ErrorCode err;

    EXPECT_TRUE(ZelWebService::DownloadFileFromUrl(err, WideSignedUrl("n.bin"), L""));

    // The call does not say which name it chose, so the test finds the file as the only entry of
    // its Temp folder. The count is asserted first because an empty folder has no entry to
    // dereference.
    ASSERT_EQ(FilesIn(Temp()), 1u);
    EXPECT_EQ(ReadFile(fs::directory_iterator(Temp())->path()), "new content");
}

// ----- Connections to a storage host ---------------------------------------------------------

// One transfer of each kind in turn, each to an address of its own on the one storage host.
using StorageTransfer = std::function<void(const std::string& name)>;

TEST_F(ByteTransferTest, TransfersToOneStorageHostReuseItsConnections) {
    constexpr int kTransfers = 100;
    Service().ScriptPrefix("GET", "/storage/", ScriptedAnswer::Bytes(200, "stored bytes"));
    // Kept to be compared at the end: a hundred storage transfers must not push the project's
    // client out or replace it.
    const auto projectClient = ZelWebService::CreateClient(WideBaseUrl("project"));
    const auto signedUrl = [this](const std::string& name) {
        // Each address has its own path and signature. A pool that told clients apart by the full
        // address would end with a hundred of them; the check below allows two.
        return Service().StorageUrl(name, "sig=" + name + "&se=2030");
    };
    // Runs one transfer to its end before returning, which keeps the requests in order and lets
    // the next transfer find an idle connection. A failed ASSERT inside leaves only this lambda,
    // not the test.
    const auto asynchronous =
        [](const std::function<bool(ErrorCode&, std::shared_ptr<ZelCallbackContext>)>& start) {
            auto handler = std::make_shared<RecordingFileHandler>();
            ErrorCode err;
            ASSERT_TRUE(start(err, ContextFor(handler)));
            ASSERT_TRUE(handler->WaitForCalls(1));
            EXPECT_EQ(handler->Calls().at(0).status, 200);
        };
    const std::vector<StorageTransfer> kinds = {
        [&](const std::string& name) {
            asynchronous([&](ErrorCode& err, std::shared_ptr<ZelCallbackContext> context) {
                return ZelWebService::GetFileAsync(err, utils::toWstring(signedUrl(name)), context);
            });
        },
        [&](const std::string& name) {
            asynchronous([&](ErrorCode& err, std::shared_ptr<ZelCallbackContext> context) {
                return ZelWebService::GetFileByStreamModeAsync(
                    err, utils::toWstring(signedUrl(name)), Wide(Local(name)), context);
            });
        },
        [&](const std::string& name) {
            asynchronous([&](ErrorCode& err, std::shared_ptr<ZelCallbackContext> context) {
                return ZelWebService::PutFileAsync(err, signedUrl(name), "up", context, false);
            });
        },
        [&](const std::string& name) {
            ErrorCode err;
            EXPECT_TRUE(ZelWebService::DownloadFileFromUrl(err, utils::toWstring(signedUrl(name)),
                                                           Wide(Local(name))));
        },
    };
    // Only the connections opened from here on are counted, by taking the difference at the end.
    const size_t connectionsBefore = Service().ConnectionCount();

    for (int i = 0; i < kTransfers; ++i) {
        // The four kinds take turns, so each runs 25 times, and the number in the name makes each
        // address unique.
        kinds[i % kinds.size()]("f" + std::to_string(i) + ".bin");
    }

    // One after the other, so the kept-alive connection of each client carries them all (the
    // streamed download's client moves smaller chunks, so it is a client of its own). A transfer
    // is told its end before its client has put the connection back, so on a busy machine the
    // next one sometimes opens another: a few spare, far below one per transfer.
    EXPECT_LE(Service().ConnectionCount() - connectionsBefore, kTransfers / 10u);
    const auto requests = Service().Requests();
    ASSERT_EQ(requests.size(), static_cast<size_t>(kTransfers));
    for (int i = 0; i < kTransfers; ++i) {
        const auto name = "f" + std::to_string(i) + ".bin";
        // The transfers ran one after another, so request i belongs to file i. The full target is
        // compared to show that a shared client does not carry over the path or the signature of
        // an earlier transfer.
        EXPECT_EQ(requests[i].target, "/storage/" + name + "?sig=" + name + "&se=2030");
        ExpectNoCredentials(requests[i]);
    }
    EXPECT_EQ(ZelNetworkControl::StorageClientPoolSize(), 2u);
    EXPECT_EQ(ZelWebService::CreateClient(WideBaseUrl("project")), projectClient);
    ExpectSignatureNotLogged();
}

// The pooled storage client follows no redirect: the answer is the step's failure, and the
// address it names is never asked for.
TEST_F(ByteTransferTest, ARedirectOfAStorageAddressIsNotFollowed) {
    Service().Script(
        "GET", "/storage/moved.bin",
        ScriptedAnswer::Empty(302).WithHeader("Location", Service().StorageUrl("other.bin")));
    // The place pointed to would answer properly, so following the redirect would succeed and
    // leave a request on record.
    Service().Script("GET", "/storage/other.bin", ScriptedAnswer::Bytes(200, "elsewhere"));
    auto handler = std::make_shared<RecordingFileHandler>();
    ErrorCode err;

    ASSERT_TRUE(ZelWebService::GetFileAsync(err, WideSignedUrl("moved.bin"), ContextFor(handler)));
    ASSERT_TRUE(handler->WaitForCalls(1));

    EXPECT_EQ(handler->Calls().at(0).status, 302);
    EXPECT_FALSE(handler->Calls().at(0).propagate);
    EXPECT_TRUE(Service().RequestsTo("GET", "/storage/other.bin").empty());
    err.Clear();
    EXPECT_FALSE(ZelWebService::DownloadFileFromUrl(err, WideSignedUrl("moved.bin"),
                                                    Wide(Local("moved.bin"))));
    EXPECT_TRUE(Service().RequestsTo("GET", "/storage/other.bin").empty());
}

// ----- Large bodies from nginx ---------------------------------------------------------------

class NginxTransferTest : public ByteTransferTest {
protected:
    void SetUp() override {
        // The skip leaves SetUp at this point, and googletest then does not run the test body, so
        // no test gets as far as using the missing server.
        if (!test::NginxFixture::Available()) {
            GTEST_SKIP() << "nginx is not installed";
        }
        ByteTransferTest::SetUp();
        test::NginxOptions options;
        // A distinctive signature, so that the log can be searched for it after the download.
        options.requiredSignature = "nginx-signature";
        m_nginx = std::make_unique<test::NginxFixture>(options);
    }

    // Valid only after SetUp has created the server; before that there is nothing to dereference.
    test::NginxFixture& Nginx() { return *m_nginx; }

private:
    std::unique_ptr<test::NginxFixture> m_nginx;
};

TEST_F(NginxTransferTest, ALargeFileIsStreamedToItsDestination) {
    Nginx().CreateFile("large.bin", 64 << 20);
    const auto destination = Local("large.bin");
    auto handler = std::make_shared<RecordingHandler>();
    ErrorCode err;

    ASSERT_TRUE(ZelWebService::GetFileByStreamModeAsync(
        err, utils::toWstring(Nginx().Url("large.bin")), Wide(destination), ContextFor(handler)));
    // 64 MiB can take a while on a slow disk, so the wait is set to 60 seconds instead of left at
    // its default.
    ASSERT_TRUE(handler->WaitForCalls(1, std::chrono::seconds(60)));

    EXPECT_EQ(handler->Calls().at(0).status, 200);
    EXPECT_TRUE(handler->Calls().at(0).propagate);
    EXPECT_EQ(fs::file_size(destination), static_cast<uintmax_t>(64 << 20));
    // Compared inside EXPECT_TRUE so that a mismatch does not print two texts of 64 MiB. The size
    // check just before gives a readable number if the file is short.
    EXPECT_TRUE(ReadFile(destination) == Nginx().ReadFile("large.bin"));
    EXPECT_EQ(FilesIn(Temp()), 0u);
    EXPECT_FALSE(logging::ContainsText(L"nginx-signature"));
}

TEST_F(NginxTransferTest, ALargeFileIsDownloadedIntoMemory) {
    Nginx().CreateFile("mem.bin", 16 << 20);
    auto handler = std::make_shared<RecordingFileHandler>();
    ErrorCode err;

    ASSERT_TRUE(ZelWebService::GetFileAsync(err, utils::toWstring(Nginx().Url("mem.bin")),
                                            ContextFor(handler)));
    ASSERT_TRUE(handler->WaitForCalls(1, std::chrono::seconds(60)));

    const auto call = handler->Calls().at(0);
    EXPECT_EQ(call.status, 200);
    EXPECT_EQ(call.bytes, AsBytes(Nginx().ReadFile("mem.bin")));
    // The text holds one wide character for each byte, so for a 16 MiB file the handler is given
    // both forms at full length.
    EXPECT_EQ(call.text.size(), call.bytes.size());
}

}  // namespace
}  // namespace zel
