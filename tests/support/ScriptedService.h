#pragma once

// A scripted HTTP/1.1 service on 127.0.0.1 for tests. It listens on a port of its own choosing
// and gives every service key its own base URL, http://127.0.0.1:PORT/<key>, so the recorded
// target of a request proves which key the client used.
//
//   ScriptedService service;
//   service.Script("GET", "/project/v2/projects/p1", ScriptedAnswer::Json(200, R"({"id":"p1"})"));
//   service.Script("POST", "/message/messages",
//                  {ScriptedAnswer::Text(503, "busy"), ScriptedAnswer::Json(200, "{}")});
//   service.ScriptPrefix("GET", "/structure/", ScriptedAnswer::Json(200, "[]"));
//   ... point the client at service.BaseUrl("project") and run it ...
//   ASSERT_TRUE(service.WaitForRequests(1, std::chrono::seconds(5)));
//   EXPECT_EQ(service.Requests()[0].target, "/project/v2/projects/p1?x=a%20b");
//
// Routes match on the method ("*" for any) and the raw path: the target before '?', with the
// percent-encoding the client sent. An exact route wins over a prefix route, a longer prefix
// over a shorter one, a named method over "*". A route holds a sequence of answers: each
// request takes the next one and the last one repeats. A request no route matches gets 404
// with a JSON body naming the method and target and containing kUnscriptedError.
//
// Storage routes (raw path under "/storage/") stand in for signed URLs: the body of every PUT
// there is kept (inflated when sent with "Content-Encoding: gzip") whatever the answer, an
// unscripted PUT answers 200 with an empty body, and an unscripted GET answers the kept bytes.
//
// Bounded: bodies larger than maxRequestBytes are refused with 413, the request log keeps the
// first maxRecordedRequests requests (RequestCount still counts all). Thread-safe. Stop(), or
// the destructor, ends open connections and delayed answers and returns without waiting for
// clients.

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RecordedRequest.h"
#include "ScriptedAnswer.h"

namespace zel::test {

struct ScriptedServiceOptions {
    std::size_t maxRequestBytes = 64 * 1024 * 1024;
    std::size_t maxRecordedRequests = 10000;
    std::size_t threads = 32;  // connections served at once
};

class ScriptedService {
public:
    static constexpr const char* kStorageKey = "storage";
    static constexpr const char* kUnscriptedError = "unscripted route";

    // Starts listening; throws std::runtime_error when no port can be bound.
    ScriptedService();
    explicit ScriptedService(const ScriptedServiceOptions& options);
    ~ScriptedService();
    ScriptedService(const ScriptedService&) = delete;
    ScriptedService& operator=(const ScriptedService&) = delete;

    void Stop();

    // The keys the library's configuration knows: project, structure, module, message,
    // authorization, vxproxy.
    static const std::vector<std::string>& ServiceKeys();

    int Port() const;
    std::string Origin() const;                         // http://127.0.0.1:PORT
    std::string BaseUrl(const std::string& key) const;  // Origin() + "/" + key
    // Origin() + "/storage/" + rawName, then "?" + rawQuery when given; nothing is encoded.
    std::string StorageUrl(const std::string& rawName, const std::string& rawQuery = "") const;

    // Scripting; a later script for the same method, path and kind replaces the earlier one.
    void Script(const std::string& method, const std::string& rawPath, ScriptedAnswer answer);
    void Script(const std::string& method, const std::string& rawPath,
                std::vector<ScriptedAnswer> sequence);
    void ScriptPrefix(const std::string& method, const std::string& rawPrefix,
                      ScriptedAnswer answer);
    void ScriptPrefix(const std::string& method, const std::string& rawPrefix,
                      std::vector<ScriptedAnswer> sequence);
    void ClearScripts();

    // Recorded requests, oldest first.
    std::vector<RecordedRequest> Requests() const;
    // Those with this method ("*" for any) and exactly this raw path.
    std::vector<RecordedRequest> RequestsTo(const std::string& method,
                                            const std::string& rawPath) const;
    std::optional<RecordedRequest> LastRequest() const;
    // Every request received since start or the last ClearRequests, recorded or not.
    std::size_t RequestCount() const;
    // True once RequestCount() >= count; false when the timeout passes first.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;
    void ClearRequests();
    // Connections accepted since start (not set back by ClearRequests): a client that reuses
    // its keep-alive connections opens few.
    std::size_t ConnectionCount() const;

    // Storage objects, by raw path ("/storage/a%20b.bin").
    std::optional<std::string> StoredObject(const std::string& rawPath) const;
    std::vector<std::string> StoredObjectPaths() const;
    void PutObject(const std::string& rawPath, std::string bytes);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zel::test
