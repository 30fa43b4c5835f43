/*
 * Runs an HTTP server on a free loopback port that answers requests from a script and records
 * them. A worker takes a request through Serve: Record copies it, Admit stores, picks the answer
 * and logs under one lock, and the answer is then delayed, dropped or written outside that lock.
 * One mutex guards routes, log, counters and stored objects; one condition variable wakes both
 * waiting tests and delayed answers. The constructor returns only once the server runs, and Stop
 * wakes the delays before it joins the listener. The public class mostly forwards to Impl.
 */
#include "ScriptedService.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "GzipCodec.h"
#include "LoopbackServer.h"
#include "ScriptRouteTable.h"

namespace zel::test {
namespace {

// Request headers moved aside before the server acts on them, and put back in the record: with
// Content-Encoding it would inflate the body before the service sees the bytes as sent, with
// Accept-Encoding it would compress answers on its own instead of sending what was scripted.
constexpr std::array<std::pair<const char*, const char*>, 2> kStashedHeaders = {{
    {"Content-Encoding", "X-Scripted-Service-Content-Encoding"},
    {"Accept-Encoding", "X-Scripted-Service-Accept-Encoding"},
}};
// Entries the HTTP server adds to a request's headers; no client sent them.
constexpr std::array<const char*, 4> kServerAddedHeaders = {"REMOTE_ADDR", "REMOTE_PORT",
                                                            "LOCAL_ADDR", "LOCAL_PORT"};
// Upper bound for one write of a chunked body: 150000 bytes go out as 65536, 65536 and 18928.
constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::size_t kKeepAliveRequests = 1000;
constexpr std::chrono::seconds kStartTimeout{10};

// A test client writing to a connection the service dropped must not end the test process.
void IgnoreBrokenPipes() {
    // The signal setting belongs to the whole process, so one call serves all service objects. A
    // write to a closed connection then returns an error instead of raising SIGPIPE.
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    // Text made only of blanks has no first position and gives an empty string. For " gzip " first
    // is 1 and last is 4, so four characters are taken.
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

bool IsServerAdded(const std::string& name) {
    return std::any_of(kServerAddedHeaders.begin(), kServerAddedHeaders.end(),
                       [&](const char* added) { return name == added; });
}

bool HasHeader(const std::vector<std::pair<std::string, std::string>>& headers,
               const std::string& name) {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& header) { return Lower(header.first) == Lower(name); });
}

// Runs before the body is read. The request is the server's own non-const object, handed to
// handlers as const.
void StashHeaders(const httplib::Request& constRequest) {
    auto& headers = const_cast<httplib::Request&>(constRequest).headers;
    for (const auto& [name, stash] : kStashedHeaders) {
        // The values are copied out before the erase, which would invalidate the iterators of the
        // range. A header that was sent several times keeps all its values under the stash name.
        std::vector<std::string> values;
        const auto range = headers.equal_range(name);
        for (auto it = range.first; it != range.second; ++it) {
            values.push_back(it->second);
        }
        headers.erase(name);
        for (auto& value : values) {
            headers.emplace(stash, std::move(value));
        }
    }
}

// The header name the client sent, for a name as the handler sees it.
std::string SentName(const std::string& name) {
    for (const auto& [original, stash] : kStashedHeaders) {
        // An exact comparison is enough, because StashHeaders inserts the stash name with this
        // very spelling. The result has the table's spelling, so a client's "accept-encoding" is
        // recorded as "Accept-Encoding".
        if (name == stash) {
            return original;
        }
    }
    return name;
}

std::string JsonEscaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static const char* kHex = "0123456789abcdef";
            out += "\\u00";
            out += kHex[(c >> 4) & 0xf];
            out += kHex[c & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

ScriptedAnswer UnscriptedAnswer(const RecordedRequest& request) {
    return ScriptedAnswer::Json(404, std::string("{\"error\":\"") +
                                         ScriptedService::kUnscriptedError + "\",\"method\":\"" +
                                         JsonEscaped(request.method) + "\",\"target\":\"" +
                                         JsonEscaped(request.target) + "\"}");
}

bool IsStoragePath(const std::string& rawPath) {
    // The closing slash matters: without it, a path whose first segment merely begins with the
    // storage key would count as storage.
    const std::string prefix = std::string("/") + ScriptedService::kStorageKey + "/";
    return rawPath.compare(0, prefix.size(), prefix) == 0;
}

// The status, the headers with the whole body's length and the first half of the body; then
// the provider fails, which closes the connection.
void SetCutShortBody(const ScriptedAnswer& answer, std::string body, httplib::Response& response) {
    // The server calls the provider after this function has returned, so the lambda has to share
    // ownership of the body.
    auto shared = std::make_shared<std::string>(std::move(body));
    response.set_content_provider(
        shared->size(), answer.contentType,
        [shared](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            const std::size_t half = shared->size() / 2;
            // The first call writes half, and the next one arrives with a non-zero offset and
            // returns false. An 11-byte body is declared as 11 bytes and 5 are sent; for a single
            // byte half is 0, so none is sent.
            return offset == 0 && half > 0 && sink.write(shared->data(), half);
        });
    response.headers.erase("Content-Type");  // set again below, as for a plain body
}

void SetBody(const ScriptedAnswer& answer, std::string body, httplib::Response& response) {
    if (answer.cutShort) {
        SetCutShortBody(answer, std::move(body), response);
        return;
    }
    if (!answer.chunked) {
        response.body = std::move(body);
        return;
    }
    auto shared = std::make_shared<std::string>(std::move(body));
    response.set_chunked_content_provider(answer.contentType, [shared](std::size_t offset,
                                                                       httplib::DataSink& sink) {
        // Reached after the last piece, or on the first call for an empty body. done() ends the
        // chunked body properly, so the client sees a complete answer.
        if (offset >= shared->size()) {
            sink.done();
            return true;
        }
        return sink.write(shared->data() + offset, std::min(kChunkBytes, shared->size() - offset));
    });
    response.headers.erase("Content-Type");  // set again below, as for a plain body
}

void WriteAnswer(const ScriptedAnswer& answer, httplib::Response& response) {
    response.status = answer.status;
    // Compression comes first, so the declared length, the chunks and the half that a cut answer
    // sends are all measured on the compressed bytes.
    SetBody(answer, answer.gzip == GzipMode::None ? answer.body : GzipCompress(answer.body),
            response);
    // A Content-Type among the scripted headers wins. set_header adds an entry rather than
    // replacing one, so without this check both would be sent.
    if (!answer.contentType.empty() && !HasHeader(answer.headers, "Content-Type")) {
        response.set_header("Content-Type", answer.contentType);
    }
    if (answer.gzip == GzipMode::WithHeader) {
        response.set_header("Content-Encoding", "gzip");
    }
    for (const auto& [name, value] : answer.headers) {
        response.set_header(name, value);
    }
}

}  // namespace

class ScriptedService::Impl {
public:
    explicit Impl(const ScriptedServiceOptions& options) : options_(options) {
        IgnoreBrokenPipes();
        // Handlers and limits are set before the port is bound, so the first connection already
        // meets them.
        Configure();
        // The system picks a free port, so several services can run side by side. Binding before
        // the thread starts also makes the port known to the constructor.
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0 || !server_.WidenBacklog()) {
            throw std::runtime_error("scripted service: cannot bind a port on 127.0.0.1");
        }
        listener_ = std::thread([this] {
            server_.listen_after_bind();
            // Set however the listen call ended, so that WaitUntilRunning can tell a listener that
            // gave up from one that has not started yet.
            listenerDone_ = true;
        });
        WaitUntilRunning();
    }

    ~Impl() { Stop(); }

    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Lets Stop be called more than once: after an explicit Stop, the call from the
            // destructor returns here. Setting the flag under the mutex keeps a Sleep that is
            // about to wait from missing the wake-up.
            if (stopping_) {
                return;
            }
            stopping_ = true;
        }
        // Outside the lock, since the woken handlers need the mutex to leave their wait, and the
        // join below needs them to finish.
        changed_.notify_all();
        server_.stop();
        // Idle keep-alive connections would otherwise hold the server's workers until they time
        // out; the stop must not wait for clients.
        server_.CloseAllConnections();
        if (listener_.joinable()) {
            listener_.join();
        }
    }

    int Port() const { return port_; }

    void Script(const std::string& method, const std::string& rawPath, bool prefix,
                std::vector<ScriptedAnswer> sequence) {
        std::lock_guard<std::mutex> lock(mutex_);
        routes_.Add(method, rawPath, prefix, std::move(sequence));
    }

    void ClearScripts() {
        std::lock_guard<std::mutex> lock(mutex_);
        routes_.Clear();
    }

    std::vector<RecordedRequest> Requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        // A copy, so the caller can read it while further requests arrive.
        return log_;
    }

    std::size_t RequestCount() const {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counts requests that the log had no room for as well: with maxRecordedRequests at 2,
        // five requests give a count of 5 and a log of 2.
        return seen_;
    }

    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
        std::unique_lock<std::mutex> lock(mutex_);
        // The condition is tested before any waiting, so earlier requests count and a count of 0
        // returns true at once. The result is false when the time runs out first.
        return changed_.wait_for(lock, timeout, [&] { return seen_ >= count; });
    }

    std::size_t ConnectionCount() const { return server_.AcceptedConnections(); }

    // Scripts and stored objects stay, and sequence numbers go on: after requests 0 to 2 and a
    // clear, the next one has sequence 3 while the count restarts at 1.
    void ClearRequests() {
        std::lock_guard<std::mutex> lock(mutex_);
        log_.clear();
        seen_ = 0;
    }

    std::optional<std::string> StoredObject(const std::string& rawPath) const {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = store_.find(rawPath);
        return it == store_.end() ? std::nullopt : std::optional<std::string>(it->second);
    }

    std::vector<std::string> StoredObjectPaths() const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> paths;
        // The map is ordered by key, so the paths come out sorted.
        for (const auto& entry : store_) {
            paths.push_back(entry.first);
        }
        return paths;
    }

    // Replaces an object already at that path. Any path is accepted, but DefaultAnswer only serves
    // those below the storage key.
    void PutObject(const std::string& rawPath, std::string bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        store_[rawPath] = std::move(bytes);
    }

private:
    void Configure() {
        // The server calls this factory when it starts to listen and takes ownership of the pool,
        // so nothing here deletes it.
        server_.new_task_queue = [threads = options_.threads] {
            return new httplib::ThreadPool(threads);
        };
        server_.set_payload_max_length(options_.maxRequestBytes);
        server_.set_keep_alive_max_count(kKeepAliveRequests);
        // Headers and body go out in separate writes; with Nagle's algorithm the second waits
        // for the client's delayed acknowledgement (about 40 ms) on a kept-alive connection.
        server_.set_tcp_nodelay(true);
        server_.set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
            StashHeaders(request);
            // Unhandled makes the server go on with its normal routing after the headers were
            // moved.
            return httplib::Server::HandlerResponse::Unhandled;
        });
        // An exception that leaves Serve becomes a 500 with its message in the body, so the cause
        // shows up in the test's client.
        server_.set_exception_handler(
            [](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
                response.status = 500;
                response.set_content(Describe(error), "text/plain");
            });
        const auto serve = [this](const httplib::Request& request, httplib::Response& response) {
            Serve(request, response);
        };
        const std::string anyPath = ".*";
        // httplib passes HEAD requests to the GET handlers too, which is how they reach Serve
        // without a registration of their own.
        server_.Get(anyPath, serve)
            .Post(anyPath, serve)
            .Put(anyPath, serve)
            .Patch(anyPath, serve)
            .Delete(anyPath, serve)
            .Options(anyPath, serve);
    }

    static std::string Describe(const std::exception_ptr& error) {
        try {
            // An exception_ptr can only be inspected by throwing it again. The second handler
            // covers thrown values that do not derive from std::exception.
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return std::string("scripted service failed: ") + e.what();
        } catch (...) {
            return "scripted service failed";
        }
    }

    void WaitUntilRunning() {
        const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
        // Ends when the server runs, when the listener has already returned, or at the deadline;
        // is_running is asked again below to tell these apart.
        while (!server_.is_running() && !listenerDone_) {
            if (std::chrono::steady_clock::now() > deadline) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (server_.is_running()) {
            return;
        }
        // The listener may still start late: keep asking it to stop until it has ended. A
        // listener that never ends would leave a thread on this object: end the run instead.
        const auto stopDeadline = std::chrono::steady_clock::now() + kStartTimeout;
        while (!listenerDone_) {
            if (std::chrono::steady_clock::now() > stopDeadline) {
                std::abort();
            }
            server_.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The constructor is about to throw, so the destructor will not run. Destroying a thread
        // that is still joinable would end the process.
        listener_.join();
        throw std::runtime_error("scripted service: the server did not start");
    }

    RecordedRequest Record(const httplib::Request& request) const {
        RecordedRequest record;
        record.method = request.method;
        record.target = request.target;
        // For "/a%20b?x=1" rawPath is "/a%20b" and query is "x=1", while request.path holds the
        // decoded "/a b". Without a question mark, mark is npos and substr takes the whole target.
        const auto mark = request.target.find('?');
        record.rawPath = request.target.substr(0, mark);
        record.query = mark == std::string::npos ? std::string() : request.target.substr(mark + 1);
        record.path = request.path;
        record.queryParams.insert(request.params.begin(), request.params.end());
        for (const auto& [name, value] : request.headers) {
            if (!IsServerAdded(name)) {
                record.headers.emplace(SentName(name), value);
            }
        }
        record.body = request.body;
        // Works only after the loop above has put the stashed header back under its own name.
        // record.body keeps the bytes as sent; the unpacked copy goes beside it.
        if (Lower(Trim(record.Header("Content-Encoding"))) == "gzip") {
            record.gunzippedBody = GzipDecompress(record.body, options_.maxRequestBytes);
        }
        return record;
    }

    // Keeps the request and picks its answer in one step, so that a test that saw the request
    // counted also sees what it stored.
    ScriptedAnswer Admit(RecordedRequest record) {
        std::lock_guard<std::mutex> lock(mutex_);
        const bool storage = IsStoragePath(record.rawPath);
        // Comes before the route lookup, so a PUT is kept whether or not an answer is scripted for
        // it.
        if (storage && record.method == "PUT") {
            store_[record.rawPath] = record.Payload();
        }
        // A scripted route has priority; a stored object is served only when no route matches.
        std::optional<ScriptedAnswer> answer = routes_.Next(record.method, record.rawPath);
        if (!answer) {
            answer = DefaultAnswer(record, storage);
        }
        // Numbered under the lock, so the numbers follow the order in which requests were
        // admitted. Both counters advance even when the log is full.
        record.sequence = nextSequence_++;
        ++seen_;
        if (log_.size() < options_.maxRecordedRequests) {
            // The record is moved away here, so whatever reads it has to stand above this line.
            log_.push_back(std::move(record));
        }
        changed_.notify_all();
        return *answer;
    }

    // Reads store_ without locking, because Admit already holds the mutex and a std::mutex must
    // not be locked twice by one thread.
    ScriptedAnswer DefaultAnswer(const RecordedRequest& record, bool storage) const {
        if (storage && record.method == "PUT") {
            return ScriptedAnswer::Empty(200);
        }
        const auto stored = store_.find(record.rawPath);
        if (storage && (record.method == "GET" || record.method == "HEAD") &&
            stored != store_.end()) {
            return ScriptedAnswer::Bytes(200, stored->second);
        }
        return UnscriptedAnswer(record);
    }

    // False when the service stops during the delay.
    bool Sleep(std::chrono::milliseconds delay) {
        std::unique_lock<std::mutex> lock(mutex_);
        // wait_for returns the value of the condition, hence the negation. Each new request
        // notifies changed_ too; the condition sends the delay back to waiting for its remaining
        // time. The mutex is free meanwhile, so other requests go on.
        return !changed_.wait_for(lock, delay, [&] { return stopping_; });
    }

    static void Drop(httplib::Response& response) {
        response.status = 500;
        // If the connection cannot be dropped, the client gets a 500 that says so, not the
        // scripted answer.
        if (!LoopbackServer::DropCurrentConnection()) {
            response.set_header("Connection", "close");
            response.set_content("scripted service could not drop the connection", "text/plain");
        }
    }

    void Serve(const httplib::Request& request, httplib::Response& response) {
        const ScriptedAnswer answer = Admit(Record(request));
        // A dropped answer waits out its delay as well. When the service stops during the delay,
        // the connection is dropped and the scripted answer is never written.
        const bool awake = answer.delay.count() <= 0 || Sleep(answer.delay);
        if (answer.drop || !awake) {
            Drop(response);
            return;
        }
        WriteAnswer(answer, response);
    }

    const ScriptedServiceOptions options_;
    LoopbackServer server_;
    std::thread listener_;
    // Atomic because the listener thread writes it while the constructor polls it without the
    // mutex.
    std::atomic<bool> listenerDone_{false};
    // Set before the listener thread starts and not changed afterwards, so Port reads it without a
    // lock.
    int port_ = -1;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;  // a request arrived, or the service stops
    bool stopping_ = false;
    ScriptRouteTable routes_;
    std::vector<RecordedRequest> log_;
    std::size_t seen_ = 0;
    std::size_t nextSequence_ = 0;
    std::map<std::string, std::string> store_;
};

ScriptedService::ScriptedService() : ScriptedService(ScriptedServiceOptions()) {}

ScriptedService::ScriptedService(const ScriptedServiceOptions& options)
    : impl_(std::make_unique<Impl>(options)) {}

// Defined here, where Impl is a complete type, as destroying it requires.
ScriptedService::~ScriptedService() = default;

void ScriptedService::Stop() {
    impl_->Stop();
}

const std::vector<std::string>& ScriptedService::ServiceKeys() {
    static const std::vector<std::string> keys = {"project",   "message",       "module",
                                                  "structure", "authorization", "vxproxy"};
    return keys;
}

int ScriptedService::Port() const {
    return impl_->Port();
}

std::string ScriptedService::Origin() const {
    return "http://127.0.0.1:" + std::to_string(impl_->Port());
}

std::string ScriptedService::BaseUrl(const std::string& key) const {
    return Origin() + "/" + key;
}

std::string ScriptedService::StorageUrl(const std::string& rawName,
                                        const std::string& rawQuery) const {
    // Name and query are inserted without escaping: "a.bin" and "x=1" give a URL ending in
    // "/a.bin?x=1", and an empty query leaves out the question mark.
    return BaseUrl(kStorageKey) + "/" + rawName + (rawQuery.empty() ? "" : "?" + rawQuery);
}

void ScriptedService::Script(const std::string& method, const std::string& rawPath,
                             ScriptedAnswer answer) {
    // A sequence of one repeats for every matching request, as the table keeps the last answer.
    // Naming the vector type selects the overload below.
    Script(method, rawPath, std::vector<ScriptedAnswer>{std::move(answer)});
}

void ScriptedService::Script(const std::string& method, const std::string& rawPath,
                             std::vector<ScriptedAnswer> sequence) {
    impl_->Script(method, rawPath, false, std::move(sequence));
}

void ScriptedService::ScriptPrefix(const std::string& method, const std::string& rawPrefix,
                                   ScriptedAnswer answer) {
    ScriptPrefix(method, rawPrefix, std::vector<ScriptedAnswer>{std::move(answer)});
}

void ScriptedService::ScriptPrefix(const std::string& method, const std::string& rawPrefix,
                                   std::vector<ScriptedAnswer> sequence) {
    impl_->Script(method, rawPrefix, true, std::move(sequence));
}

void ScriptedService::ClearScripts() {
    impl_->ClearScripts();
}

std::vector<RecordedRequest> ScriptedService::Requests() const {
    return impl_->Requests();
}

std::vector<RecordedRequest> ScriptedService::RequestsTo(const std::string& method,
                                                         const std::string& rawPath) const {
    std::vector<RecordedRequest> matching;
    // Requests returns a copy that lives as long as the loop, so its elements can be moved out
    // without touching the log.
    for (auto& request : impl_->Requests()) {
        if ((method == ScriptRouteTable::kAnyMethod || request.method == method) &&
            request.rawPath == rawPath) {
            matching.push_back(std::move(request));
        }
    }
    return matching;
}

std::optional<RecordedRequest> ScriptedService::LastRequest() const {
    auto requests = impl_->Requests();
    if (requests.empty()) {
        return std::nullopt;
    }
    // The last request kept, not necessarily the last received: with maxRecordedRequests at 2, a
    // third request is counted but not returned here.
    return std::move(requests.back());
}

std::size_t ScriptedService::RequestCount() const {
    return impl_->RequestCount();
}

std::size_t ScriptedService::ConnectionCount() const {
    return impl_->ConnectionCount();
}

bool ScriptedService::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    return impl_->WaitForRequests(count, timeout);
}

void ScriptedService::ClearRequests() {
    impl_->ClearRequests();
}

std::optional<std::string> ScriptedService::StoredObject(const std::string& rawPath) const {
    return impl_->StoredObject(rawPath);
}

std::vector<std::string> ScriptedService::StoredObjectPaths() const {
    return impl_->StoredObjectPaths();
}

void ScriptedService::PutObject(const std::string& rawPath, std::string bytes) {
    impl_->PutObject(rawPath, std::move(bytes));
}

}  // namespace zel::test
