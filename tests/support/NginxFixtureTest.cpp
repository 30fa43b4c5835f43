/*
 * Exercises NginxFixture against a real nginx process, using httplib requests for the store's
 * behaviour and raw sockets and signals for its lifetime. Each test builds its own fixture, since
 * options such as a required signature are fixed at construction. Files go in through the fixture
 * and come back over HTTP, or go in by PUT and are read back from disk, so both sides of the store
 * are checked against each other.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include "NginxFixture.h"

namespace zel::test {
namespace {

using namespace std::chrono_literals;

// Every wait is bounded, so an nginx that stops answering fails the test instead of hanging the
// run.
httplib::Client ClientFor(const NginxFixture& nginx) {
    httplib::Client client("127.0.0.1", nginx.Port());
    client.set_connection_timeout(5s);
    client.set_read_timeout(30s);
    client.set_write_timeout(30s);
    return client;
}

// Tells whether something listens on the loopback port by completing a TCP handshake; no HTTP is
// sent.
bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return ok;
}

class NginxFixtureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp also keeps the test body from running, so no fixture is built on a
        // machine without nginx.
        if (!NginxFixture::Available()) {
            GTEST_SKIP() << NginxFixture::kBinary << " is not installed";
        }
    }
};

TEST_F(NginxFixtureTest, ServesAFileOfTheStoreByteForByte) {
    NginxFixture nginx;
    constexpr std::uintmax_t kSize = 3 * 1024 * 1024 + 17;
    nginx.CreateFile("dir/blob.bin", kSize);
    EXPECT_EQ(std::filesystem::file_size(nginx.StorePath("dir/blob.bin")), kSize);

    auto result = ClientFor(nginx).Get("/store/dir/blob.bin");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    // The length is asserted first, so a truncated answer stops here and not in a comparison of
    // about 3 MB of bytes.
    ASSERT_EQ(result->body.size(), kSize);
    EXPECT_EQ(result->body, NginxFixture::PatternBytes(0, kSize));
    EXPECT_EQ(nginx.Url("dir/blob.bin"), nginx.Origin() + "/store/dir/blob.bin");

    auto missing = ClientFor(nginx).Get("/store/none.bin");
    // A 404 is still a completed exchange; the result is false only when no response was obtained.
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

TEST_F(NginxFixtureTest, PutCreatesWith201AndOverwritesWith204) {
    NginxFixture nginx;
    auto client = ClientFor(nginx);
    auto created = client.Put("/store/new/a.bin", "first", "application/octet-stream");
    ASSERT_TRUE(created) << nginx.ErrorLog();
    EXPECT_EQ(created->status, 201) << nginx.ErrorLog();
    EXPECT_EQ(nginx.ReadFile("new/a.bin"), "first");

    // The same path again: the file now exists, so nginx answers 204 rather than 201, and the
    // content must be replaced, not appended to.
    auto replaced = client.Put("/store/new/a.bin", "second", "application/octet-stream");
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->status, 204);
    EXPECT_EQ(nginx.ReadFile("new/a.bin"), "second");
}

TEST_F(NginxFixtureTest, RequiredSignatureGuardsTheStore) {
    NginxOptions options;
    options.requiredSignature = "test-sig_1";
    NginxFixture nginx(options);
    nginx.WriteFile("s.txt", "signed");
    EXPECT_EQ(nginx.Url("s.txt"), nginx.Origin() + "/store/s.txt?sig=test-sig_1");
    auto client = ClientFor(nginx);
    EXPECT_EQ(client.Get("/store/s.txt")->status, 403);
    EXPECT_EQ(client.Get("/store/s.txt?sig=wrong")->status, 403);
    auto signedGet = client.Get("/store/s.txt?sig=test-sig_1");
    ASSERT_TRUE(signedGet);
    EXPECT_EQ(signedGet->status, 200);
    EXPECT_EQ(signedGet->body, "signed");
}

TEST_F(NginxFixtureTest, ServesItsFilesWithTheContentTypeAsked) {
    NginxOptions options;
    options.contentType = "application/json";
    NginxFixture nginx(options);
    nginx.WriteFile("a.json", "{}");
    auto result = ClientFor(nginx).Get("/store/a.json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
}

TEST_F(NginxFixtureTest, RefusesUnsafeNamesAndSignatures) {
    NginxOptions options;
    // The quote, semicolon and braces are nginx configuration syntax, so the constructor must
    // throw for such a value.
    options.requiredSignature = "a\"; } location / {";
    EXPECT_THROW(NginxFixture{options}, std::invalid_argument);
    NginxOptions badType;
    badType.contentType = "text/plain; } location / {";
    EXPECT_THROW(NginxFixture{badType}, std::invalid_argument);
    NginxFixture nginx;
    // These cover a leading climb, an absolute path, a climb that first descends (a/../../b ends
    // one level above its start) and the empty name.
    for (const char* name : {"../escape.bin", "/etc/passwd", "a/../../b", ""}) {
        EXPECT_THROW(nginx.StorePath(name), std::invalid_argument) << name;
    }
}

TEST_F(NginxFixtureTest, StopEndsNginxAndRemovesItsFolder) {
    std::filesystem::path store;
    int port = -1;
    pid_t pid = -1;
    {
        // The inner block ends the fixture's life before the checks below, which is why the
        // folder, port and pid are copied out first.
        NginxFixture nginx;
        store = nginx.StoreDir();
        port = nginx.Port();
        pid = nginx.Pid();
        ASSERT_TRUE(Accepts(port));
        // Signal 0 delivers nothing and only tests whether the pid exists. A zombie still counts
        // as existing, so the last check needs the process to have been waited for.
        ASSERT_EQ(kill(pid, 0), 0);
    }
    EXPECT_FALSE(Accepts(port));
    EXPECT_FALSE(std::filesystem::exists(store));
    EXPECT_NE(kill(pid, 0), 0);  // reaped, not a zombie child of the test
}

}  // namespace
}  // namespace zel::test
