#pragma once

// A storage server on 127.0.0.1 for the batch download tests that holds each answer at a gate
// the test opens, and counts what the client has in flight:
//
//   GatedStorage storage;
//   storage.Put("e0.bin", "bytes");           // GET /files/e0.bin answers 200 with the bytes
//   storage.Put("bad.bin", "", 404);
//   ... start the batch ...
//   ASSERT_TRUE(storage.WaitForInFlight(6));
//   storage.Open("bad.bin");                  // that one answers now
//   storage.OpenAll();                        // every held and later request answers at once
//   EXPECT_EQ(storage.MaxInFlight(), 6u);
//
// A held request answers anyway after kHoldLimit, so a client never waits longer than that,
// which stays below the tests' HTTP timeout.

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "LoopbackServer.h"

namespace zel::test {

class GatedStorage {
public:
    static constexpr auto kHoldLimit = std::chrono::milliseconds(1500);
    static constexpr auto kWaitLimit = std::chrono::seconds(20);

    // One request as it arrived: the file it asked for and how many answers had gone out.
    struct Arrival {
        std::string name;
        size_t answeredBefore = 0;
    };

    GatedStorage() {
        server_.new_task_queue = [] { return new httplib::ThreadPool(16); };
        server_.set_tcp_nodelay(true);
        server_.Get(R"(/files/([^/?]+))",
                    [this](const httplib::Request& request, httplib::Response& response) {
                        Serve(request.matches[1], response);
                    });
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0 || !server_.WidenBacklog()) {
            throw std::runtime_error("gated storage: cannot bind a port on 127.0.0.1");
        }
        listener_ = std::thread([this] { server_.listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    ~GatedStorage() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        server_.stop();
        server_.CloseAllConnections();
        if (listener_.joinable()) {
            listener_.join();
        }
    }

    GatedStorage(const GatedStorage&) = delete;
    GatedStorage& operator=(const GatedStorage&) = delete;

    std::string Url(const std::string& name) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/files/" + name + "?sig=gated-42";
    }

    void Put(const std::string& name, std::string content, int status = 200) {
        std::lock_guard<std::mutex> lock(mutex_);
        files_[name] = {status, std::move(content)};
    }

    void Open(const std::string& name) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            open_.insert(name);
        }
        changed_.notify_all();
    }

    void OpenAll() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            allOpen_ = true;
        }
        changed_.notify_all();
    }

    // True once `count` requests are held or being answered at the same time.
    bool WaitForInFlight(size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, kWaitLimit, [&] { return inFlight_ >= count; });
    }

    // True once `count` answers have gone out.
    bool WaitForAnswers(size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, kWaitLimit, [&] { return answered_ >= count; });
    }

    size_t MaxInFlight() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return maxInFlight_;
    }

    std::vector<Arrival> Arrivals() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return arrivals_;
    }

private:
    struct File {
        int status = 404;
        std::string content;
    };

    void Serve(const std::string& name, httplib::Response& response) {
        File file;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            arrivals_.push_back({name, answered_});
            maxInFlight_ = std::max(maxInFlight_, ++inFlight_);
            changed_.notify_all();
            changed_.wait_for(lock, kHoldLimit,
                              [&] { return stopping_ || allOpen_ || open_.count(name) > 0; });
            const auto found = files_.find(name);
            if (found != files_.end()) {
                file = found->second;
            }
            --inFlight_;
            ++answered_;
        }
        changed_.notify_all();
        response.status = file.status;
        response.set_content(file.content, "application/octet-stream");
    }

    LoopbackServer server_;
    std::thread listener_;
    int port_ = -1;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, File> files_;
    std::set<std::string> open_;
    bool allOpen_ = false;
    bool stopping_ = false;
    size_t inFlight_ = 0;
    size_t maxInFlight_ = 0;
    size_t answered_ = 0;
    std::vector<Arrival> arrivals_;
};

}  // namespace zel::test
