/*
 * Checks that a manifest file in a temporary folder turns into routes on a live scripted service,
 * by loading it and then sending real HTTP requests over loopback. The tests write the manifest
 * and its body files first, then call LoadScriptManifest and compare what a client receives with
 * what the manifest said. The refusal tests expect std::runtime_error instead, and one of them
 * also asks the service afterwards whether a route was left behind. Folder and service belong to
 * the fixture, so each test starts with fresh ones.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>

#include "GzipCodec.h"
#include "ScriptManifest.h"
#include "TempFolder.h"

namespace zel::test {
namespace {

// Creates the parent folders first, because an ofstream does not. Binary mode keeps the bytes as
// given, and the temporary stream closes at the end of its statement, so the file is complete when
// the caller goes on.
void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class ScriptManifestTest : public ::testing::Test {
protected:
    httplib::Result Get(const std::string& path) {
        httplib::Client client("127.0.0.1", service_.Port());
        client.set_read_timeout(std::chrono::seconds(10));
        // Leaves a gzip body packed, so that a test can check the compressed bytes itself.
        client.set_decompress(false);
        return client.Get(path.c_str());
    }

    TempFolder folder_{"zel-manifest"};
    ScriptedService service_;
};

TEST_F(ScriptManifestTest, ScriptsEveryRouteWithItsBody) {
    Write(folder_.Path() / "bodies" / "projects.json", R"([{"id":"p1"}])");
    Write(folder_.Path() / kManifestFileName, R"({"routes": [
        {"method": "GET", "path": "/project/v2/projects", "bodyFile": "bodies/projects.json",
         "comment": "the project list"},
        {"method": "POST", "path": "/message/messages", "status": 503, "body": "busy",
         "contentType": "text/plain", "headers": {"Retry-After": "1"}},
        {"method": "*", "path": "/structure/", "prefix": true, "body": "{\"a\":1}",
         "gzip": "header"}
    ]})");
    EXPECT_EQ(LoadScriptManifest(folder_.Path(), service_), 3u);

    auto projects = Get("/project/v2/projects");
    ASSERT_TRUE(projects);
    // This route gives neither a status nor a contentType, so 200 and application/json are the
    // expected defaults.
    EXPECT_EQ(projects->status, 200);
    EXPECT_EQ(projects->body, R"([{"id":"p1"}])");
    EXPECT_EQ(projects->get_header_value("Content-Type"), "application/json");

    httplib::Client client("127.0.0.1", service_.Port());
    auto busy = client.Post("/message/messages", "{}", "application/json");
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->status, 503);
    EXPECT_EQ(busy->body, "busy");
    EXPECT_EQ(busy->get_header_value("Retry-After"), "1");

    // The route is a prefix for any method, so a GET to a longer path below /structure/ reaches
    // it.
    auto gz = Get("/structure/structural/x");
    ASSERT_TRUE(gz);
    EXPECT_EQ(gz->get_header_value("Content-Encoding"), "gzip");
    EXPECT_EQ(GzipDecompress(gz->body, 1000), R"({"a":1})");
}

// An answer can name the service's storage routes; a PUT there still keeps its body.
TEST_F(ScriptManifestTest, OriginPlaceholdersBecomeTheServicesOrigin) {
    Write(folder_.Path() / "authority.json",
          R"({"url": "{{origin}}/storage/a.bin", "again": "{{origin}}{{origin}}"})");
    Write(folder_.Path() / kManifestFileName, R"({"routes": [
        {"method": "GET", "path": "/project/authority", "bodyFile": "authority.json"},
        {"method": "PUT", "path": "/storage/a.bin", "body": "{\"at\": \"{{origin}}\"}"}
    ]})");
    ASSERT_EQ(LoadScriptManifest(folder_.Path(), service_), 2u);
    const std::string origin = service_.Origin();

    auto authority = Get("/project/authority");
    ASSERT_TRUE(authority);
    // Two placeholders in a row must both be replaced, so the origin appears twice with nothing
    // between.
    EXPECT_EQ(authority->body, R"({"url": ")" + origin + R"(/storage/a.bin", "again": ")" + origin +
                                   origin + R"("})");

    httplib::Client client("127.0.0.1", service_.Port());
    auto put = client.Put("/storage/a.bin", "bytes", "application/octet-stream");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->body, R"({"at": ")" + origin + R"("})");
    EXPECT_EQ(service_.StoredObject("/storage/a.bin"), "bytes");
    // No GET is scripted for this path, so the bytes come from the object that the PUT stored.
    auto stored = Get("/storage/a.bin");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->body, "bytes");
}

TEST_F(ScriptManifestTest, RefusesAnUnusableManifestAndScriptsNothing) {
    // This file does exist, beside the temporary folder, so the "climbs out" case cannot be
    // refused merely because its file is missing.
    Write(folder_.Path().parent_path() / (folder_.Path().filename().string() + "-outside.json"),
          "secret");
    const std::string outside = "../" + folder_.Path().filename().string() + "-outside.json";
    struct Case {
        const char* name;
        std::string route;
        // Text that the exception message must contain, so that a case passes only when its own
        // field is named: "stauts" has to appear in the message for the unknown field.
        const char* hint;
    };
    const Case cases[] = {
        {"climbs out", R"({"method":"GET","path":"/project/a","bodyFile":")" + outside + "\"}",
         "bodyFile"},
        {"absolute", R"({"method":"GET","path":"/project/a","bodyFile":"/etc/hostname"})",
         "bodyFile"},
        {"missing file", R"({"method":"GET","path":"/project/a","bodyFile":"none.json"})",
         "bodyFile"},
        {"unknown field", R"({"method":"GET","path":"/project/a","stauts":200})", "stauts"},
        {"no path", R"({"method":"GET"})", "path"},
        {"relative path", R"({"method":"GET","path":"project/a"})", "path"},
        {"bad gzip", R"({"method":"GET","path":"/project/a","gzip":"yes"})", "gzip"},
        {"bad status", R"({"method":"GET","path":"/project/a","status":1000})", "status"},
        {"both bodies", R"({"method":"GET","path":"/project/a","body":"","bodyFile":"x"})", "both"},
    };
    for (const auto& c : cases) {
        // A good route first: a refused manifest must not leave it scripted.
        Write(folder_.Path() / kManifestFileName,
              R"({"routes":[{"method":"GET","path":"/project/good"},)" + c.route + "]}");
        try {
            LoadScriptManifest(folder_.Path(), service_);
            // Reached only when the load did not throw. ADD_FAILURE records the failure without
            // leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.hint), std::string::npos)
                << c.name << ": " << e.what();
        }
        auto good = Get("/project/good");
        ASSERT_TRUE(good);
        EXPECT_EQ(good->status, 404) << c.name;
    }
}

TEST_F(ScriptManifestTest, RefusesAManifestThatIsNotJson) {
    Write(folder_.Path() / kManifestFileName, "{routes: nope");
    EXPECT_THROW(LoadScriptManifest(folder_.Path(), service_), std::runtime_error);
    // Well-formed JSON, but without the "routes" member.
    Write(folder_.Path() / kManifestFileName, R"({"paths": []})");
    EXPECT_THROW(LoadScriptManifest(folder_.Path(), service_), std::runtime_error);
    EXPECT_THROW(LoadScriptManifest(folder_.Path() / "missing", service_), std::runtime_error);
}

}  // namespace
}  // namespace zel::test
