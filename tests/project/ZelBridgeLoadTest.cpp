// The bridge is installed by loading the library: a fresh process (ZelBridgeLoadProbe) that has
// not loaded it finds no bridge, loads it, finds the library's bridge, and finds none after the
// library's static objects are gone at exit.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

extern char** environ;

namespace zel {
namespace {

constexpr std::chrono::seconds kProbeTimeout{120};

// The exit status of `program library`, or -1 when it did not end in time or by itself.
int RunProbe(const std::string& program, const std::string& library) {
    pid_t pid = 0;
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(library.c_str()),
                          nullptr};
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + kProbeTimeout;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the probe did not end in time";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!WIFEXITED(status)) {
        ADD_FAILURE() << "the probe ended by signal "
                      << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        return -1;
    }
    return WEXITSTATUS(status);
}

TEST(ZelBridgeLoadTest, LoadingTheLibraryInstallsItsBridgeAndExitRemovesIt) {
    // 0 installed by the load and removed at exit; 11 installed before the load, 12 load failed,
    // 13 not installed, 14 another object installed, 15 left installed at exit.
    EXPECT_EQ(RunProbe(ZEL_BRIDGE_PROBE, ZEL_SDK_LIBRARY), 0);
}

}  // namespace
}  // namespace zel
