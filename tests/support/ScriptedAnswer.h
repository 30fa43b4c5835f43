#pragma once

// One answer the scripted service gives to a request, built in the test that expects it:
//
//   ScriptedAnswer::Json(200, R"({"code":10000,"data":[]})")
//   ScriptedAnswer::Text(503, "busy").WithHeader("Retry-After", "1")
//   ScriptedAnswer::Json(200, body).Gzipped()            // gzip body, "Content-Encoding: gzip"
//   ScriptedAnswer::Bytes(200, body).GzippedWithoutHeader()  // gzip body, no Content-Encoding
//   ScriptedAnswer::Json(200, body).Delayed(std::chrono::seconds(2))
//   ScriptedAnswer::Dropped()                             // close the connection, answer nothing
//   ScriptedAnswer::Json(200, body).CutShort()            // half the body, then close

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace zel::test {

enum class GzipMode {
    None,
    WithHeader,     // body gzipped and "Content-Encoding: gzip" sent
    WithoutHeader,  // body gzipped, no Content-Encoding: the client sees raw gzip bytes
};

struct ScriptedAnswer {
    int status = 200;
    std::string body;
    // Empty sends no Content-Type of ours (the server then labels a non-empty body text/plain).
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    GzipMode gzip = GzipMode::None;
    std::chrono::milliseconds delay{0};
    bool drop = false;     // close the connection after reading the request, without an answer
    bool chunked = false;  // send the body with Transfer-Encoding: chunked
    // Declare the whole body's length, send its first half, then close the connection.
    bool cutShort = false;

    static ScriptedAnswer Json(int status, std::string body);
    static ScriptedAnswer Text(int status, std::string body);
    static ScriptedAnswer Bytes(int status, std::string body);
    static ScriptedAnswer Empty(int status);
    static ScriptedAnswer Dropped();

    ScriptedAnswer& WithHeader(std::string name, std::string value);
    ScriptedAnswer& WithContentType(std::string type);
    ScriptedAnswer& Gzipped();
    ScriptedAnswer& GzippedWithoutHeader();
    ScriptedAnswer& Delayed(std::chrono::milliseconds by);
    ScriptedAnswer& Chunked();
    ScriptedAnswer& CutShort();
};

}  // namespace zel::test
