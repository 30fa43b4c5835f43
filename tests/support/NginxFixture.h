#pragma once

// A private nginx on a free 127.0.0.1 port serving a store folder, the stand-in for signed
// storage URLs in transfer tests. GET serves files; PUT (DAV) writes them, answering 201 for a
// new file and 204 for an overwrite. Everything it writes (configuration, pid, logs, temp
// bodies, the store) lives in one temp folder removed on destruction.
//
//   NginxFixture nginx;
//   nginx.CreateFile("big.bin", 64 << 20);
//   download(nginx.Url("big.bin"), ...);
//   EXPECT_EQ(ReadAll(local), nginx.ReadFile("big.bin"));

#include <sys/types.h>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "TempFolder.h"

namespace zel::test {

struct NginxOptions {
    // When set, /store/ answers 403 unless the query carries sig=<this>, as a signed URL does.
    // Letters, digits, '-' and '_' only.
    std::string requiredSignature;
    // The content type of every file served; letters, digits and "/.+-" only.
    std::string contentType = "application/octet-stream";
    std::chrono::seconds startTimeout{15};
    std::chrono::seconds stopTimeout{10};
};

class NginxFixture {
public:
    static constexpr const char* kBinary = "/usr/sbin/nginx";

    // Whether the nginx binary is installed (tests skip without it).
    static bool Available();

    // Starts nginx and waits until it answers; throws std::runtime_error with its error log
    // when it does not come up in time.
    NginxFixture();
    explicit NginxFixture(NginxOptions options);
    ~NginxFixture();
    NginxFixture(const NginxFixture&) = delete;
    NginxFixture& operator=(const NginxFixture&) = delete;

    // SIGQUIT (graceful), then SIGTERM, then SIGKILL to its process group, each with a bounded
    // wait. Idempotent.
    void Stop();

    int Port() const { return port_; }
    pid_t Pid() const { return pid_; }
    std::string Origin() const;  // http://127.0.0.1:PORT
    // Origin() + "/store/" + rawName, plus "?sig=..." when a signature is required.
    std::string Url(const std::string& rawName) const;

    const std::filesystem::path& StoreDir() const { return storeDir_; }
    // The store path of a relative name; throws std::invalid_argument for an absolute name or
    // one with a ".." segment.
    std::filesystem::path StorePath(const std::string& name) const;
    // A file of `bytes` bytes of PatternBytes content (parent folders made).
    std::filesystem::path CreateFile(const std::string& name, std::uintmax_t bytes) const;
    std::filesystem::path WriteFile(const std::string& name, const std::string& content) const;
    std::string ReadFile(const std::string& name) const;
    std::string ErrorLog() const;

    // The bytes CreateFile writes at [offset, offset + count): a position-dependent pattern, so
    // a misplaced or repeated block does not compare equal.
    static std::string PatternBytes(std::uintmax_t offset, std::size_t count);

private:
    void Start();
    bool StartOnce();
    void WriteConfig() const;
    void Spawn();
    bool WaitReady();
    bool Answers() const;
    bool WaitExit(std::chrono::milliseconds timeout);

    NginxOptions options_;
    TempFolder folder_;
    std::filesystem::path storeDir_;
    std::string instanceId_;
    int port_ = -1;
    pid_t pid_ = -1;
};

}  // namespace zel::test
