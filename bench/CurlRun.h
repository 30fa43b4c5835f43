#pragma once

// curl as the reference of the transfer benchmarks, run as a child process and timed without its
// process start: one transfer by the time_total it reports, a parallel batch from the moment it
// opens its configuration (written through a named pipe once curl is up) to its exit. Every
// wait is bounded: curl gets --max-time, the pipe and the exit a deadline of their own.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ProcessMeasures.h"

extern char** environ;

namespace zel::bench {

inline constexpr int kCurlMaxSeconds = 300;

// A curl child: started with these arguments, its standard output to `out` (-1: /dev/null).
class CurlChild {
public:
    CurlChild(std::vector<std::string> args, int out) {
        args.insert(args.begin(),
                    {"curl", "-s", "-f", "--max-time", std::to_string(kCurlMaxSeconds)});
        std::vector<char*> argv;
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (out >= 0) {
            posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
        } else {
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        }
        // Its progress meter and messages: curl's exit status tells success.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&m_pid, "curl", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            throw std::runtime_error("curl cannot be started");
        }
    }
    ~CurlChild() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    CurlChild(const CurlChild&) = delete;
    CurlChild& operator=(const CurlChild&) = delete;

    bool Exited() {
        int status = 0;
        if (m_pid > 0 && waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            m_status = status;
        }
        return m_pid <= 0;
    }

    // Waits for the exit (bounded) and throws unless curl succeeded.
    void Finish() {
        const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, m_pid, 0));
        if (pidfd >= 0) {
            pollfd ready{pidfd, POLLIN, 0};
            poll(&ready, 1, (kCurlMaxSeconds + 10) * 1000);
            close(pidfd);
        }
        if (!Exited()) {
            throw std::runtime_error("curl did not exit in time");
        }
        if (!WIFEXITED(m_status) || WEXITSTATUS(m_status) != 0) {
            throw std::runtime_error("curl failed");
        }
    }

private:
    pid_t m_pid = -1;
    int m_status = 0;
};

struct CurlTiming {
    double seconds = 0;
    double cpuSeconds = 0;  // user + system of the child
};

// One curl transfer, timed by the time_total curl reports.
inline CurlTiming CurlTimeTotal(std::vector<std::string> args) {
    args.insert(args.begin(), {"-w", "%{time_total}"});
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        throw std::runtime_error("no pipe for curl");
    }
    const double cpuBefore = CpuSeconds(RUSAGE_CHILDREN);
    std::string reported;
    {
        CurlChild curl(std::move(args), out[1]);
        close(out[1]);
        char buffer[256];
        for (ssize_t got = 0; (got = read(out[0], buffer, sizeof(buffer))) > 0;) {
            reported.append(buffer, static_cast<size_t>(got));
        }
        close(out[0]);
        curl.Finish();
    }
    CurlTiming timing;
    timing.seconds = std::strtod(reported.c_str(), nullptr);
    timing.cpuSeconds = CpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
    if (timing.seconds <= 0) {
        throw std::runtime_error("curl reported no time: " + reported);
    }
    return timing;
}

// One curl process fetching what `config` lists (curl's -K syntax), `parallel` at a time, timed
// from the moment it opens its configuration to its exit: the configuration goes through a named
// pipe, which curl opens only once it has started up.
inline double CurlParallelSeconds(const std::string& config, int parallel,
                                  const std::filesystem::path& pipePath) {
    std::filesystem::remove(pipePath);
    if (mkfifo(pipePath.c_str(), 0600) != 0) {
        throw std::runtime_error("no named pipe at " + pipePath.string());
    }
    CurlChild curl(
        {"--parallel", "--parallel-max", std::to_string(parallel), "-K", pipePath.string()}, -1);
    // Opening for writing without blocking succeeds once curl holds the pipe open for reading.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int fd = -1;
    while ((fd = open(pipePath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
        if (errno != ENXIO || curl.Exited() || std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("curl did not open its configuration");
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const auto start = std::chrono::steady_clock::now();
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    for (size_t written = 0; written < config.size();) {
        const ssize_t put = write(fd, config.data() + written, config.size() - written);
        if (put <= 0) {
            close(fd);
            throw std::runtime_error("the configuration cannot be handed to curl");
        }
        written += static_cast<size_t>(put);
    }
    close(fd);
    curl.Finish();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::filesystem::remove(pipePath);
    return seconds;
}

}  // namespace zel::bench
