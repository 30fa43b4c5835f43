/*
 * Exercises the in-memory capture of log lines. Each test writes through ILogManager::Get() or
 * logging::Diagnostic and then reads the records back with CapturedLines, CountLines, ContainsText
 * or one of the waits. The captured lines, their limit, the on/off switch and the muting of
 * diagnostics are shared state that outlives a test, so the fixture resets them around each one.
 * Tests that start threads join them before they assert their results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ZelLogging/ILogManager.h"
#include "ZelLogging/Testing.h"

namespace zel {
namespace {

using logging::LogLevel;
using logging::LogRecord;
using namespace std::chrono_literals;

class LogCaptureTest : public ::testing::Test {
protected:
    // Does not switch the capture on: a test relies on it being on already, which TearDown
    // restores after a test that turned it off.
    void SetUp() override {
        logging::SetStandInDiagnosticsMuted(false);
        // Far above the 3200 lines of the largest test that expects no loss, so the limit drops a
        // line only where a test lowers it.
        logging::SetCaptureLimit(100000);
        logging::ClearCapture();
    }
    void TearDown() override {
        // GoogleTest runs this after a failed ASSERT too, so a test that stops halfway cannot
        // leave its limit, muting or switched-off capture to the next one.
        logging::SetStandInDiagnosticsMuted(false);
        logging::SetCaptureLimit(100000);
        logging::SetCaptureEnabled(true);
    }
};

TEST_F(LogCaptureTest, ErrorAtKeepsEveryFieldAsPassed) {
    const std::wstring message = L"[IDataset::GetDatasetPermission] 获取UserSession 失败：x";
    ILogManager::Get()->ErrorAt("source/collaboration/IDatasetPermission.cpp", 412,
                                "zel::IDatasetPermission::GetDatasetPermission", message,
                                L"[ZELSDK]");

    const std::vector<LogRecord> lines = logging::CapturedLines();
    ASSERT_EQ(lines.size(), 1u);
    const LogRecord& record = lines.front();
    EXPECT_EQ(record.level, LogLevel::Error);
    EXPECT_TRUE(record.located);
    EXPECT_EQ(record.file, "source/collaboration/IDatasetPermission.cpp");
    EXPECT_EQ(record.line, 412);
    EXPECT_EQ(record.function, "zel::IDatasetPermission::GetDatasetPermission");
    EXPECT_EQ(record.message, message);
    EXPECT_EQ(record.tag, L"[ZELSDK]");
    EXPECT_FALSE(record.diagnostic);
    // The record must carry the id of the thread that made the call.
    EXPECT_EQ(record.thread, std::this_thread::get_id());
    // The count compares the message alone; the tag is kept in its own field and is not part of
    // the text.
    EXPECT_EQ(logging::CountLines(LogLevel::Error, message), 1u);
}

struct PlainCase {
    // A pointer to member, so one loop can drive Info, Warn and Error; its type picks the overload
    // that takes a single wide string.
    void (ILogManager::*write)(const std::wstring&);
    LogLevel level;
    const wchar_t* message;
};

TEST_F(LogCaptureTest, PlainLinesCarryTheirLevelAndNoLocation) {
    const PlainCase cases[] = {
        {&ILogManager::Info, LogLevel::Info, L"[ZELSDK]开始下载"},
        {&ILogManager::Warn, LogLevel::Warn, L"[ZELSDK]warn text"},
        {&ILogManager::Error, LogLevel::Error, L"GetFolders - code:404"},
    };
    for (const PlainCase& c : cases) {
        (ILogManager::Get()->*c.write)(c.message);
    }

    const std::vector<LogRecord> lines = logging::CapturedLines();
    // Must be an ASSERT: the loop below indexes cases by the position in lines, and a surplus
    // record would read past the array.
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].level, cases[i].level);
        EXPECT_EQ(lines[i].message, cases[i].message);
        EXPECT_FALSE(lines[i].located);
        EXPECT_TRUE(lines[i].file.empty());
        EXPECT_EQ(lines[i].line, 0);
        EXPECT_TRUE(lines[i].tag.empty());
    }
}

TEST_F(LogCaptureTest, CountMatchesLevelAndWholeTextWhileContainsMatchesFragments) {
    ILogManager::Get()->Error(L"GetFolders - code:500");
    ILogManager::Get()->Error(L"GetFolders - code:500");
    ILogManager::Get()->Warn(L"GetFolders - code:500");
    // Contains "code:500" as a fragment, so a count by fragment would give 3 errors below instead
    // of 2.
    ILogManager::Get()->Error(L"GetFolders - code:5000");

    EXPECT_EQ(logging::CountLines(LogLevel::Error, L"GetFolders - code:500"), 2u);
    EXPECT_EQ(logging::CountLines(LogLevel::Warn, L"GetFolders - code:500"), 1u);
    EXPECT_EQ(logging::CountLines(LogLevel::Info, L"GetFolders - code:500"), 0u);
    EXPECT_TRUE(logging::ContainsText(L"code:5000"));
    EXPECT_FALSE(logging::ContainsText(L"code:404"));
}

TEST_F(LogCaptureTest, ClearDropsEverything) {
    ILogManager::Get()->Info(L"one");
    ILogManager::Get()->Error(L"two");
    logging::ClearCapture();
    EXPECT_TRUE(logging::CapturedLines().empty());
    EXPECT_FALSE(logging::ContainsText(L"one"));
}

// Each message encodes its writer and position as "w<thread>-<i>". Threads may interleave freely,
// but the lines of one thread must appear with i rising by one. Even positions go through Warn and
// odd ones through ErrorAt with i as the line number, so a mix-up between records shows in their
// fields.
TEST_F(LogCaptureTest, ConcurrentWritersLoseNothingAndKeepEachThreadsOrder) {
    constexpr int kThreads = 8;
    constexpr int kLinesPerThread = 400;
    std::atomic<bool> writing{true};
    std::thread reader([&] {
        // Reads race with the writers; the sanitizer builds catch unguarded access.
        for (int i = 0; i < 10000 && writing.load(); ++i) {
            // The results are dropped, since only the access matters here. The loop ends when the
            // flag falls or after 10000 passes, whichever comes first.
            logging::CountLines(LogLevel::Warn, L"w0-0");
            logging::CapturedLines();
        }
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([t] {
            for (int i = 0; i < kLinesPerThread; ++i) {
                const std::wstring text = L"w" + std::to_wstring(t) + L"-" + std::to_wstring(i);
                if (i % 2 == 0) {
                    ILogManager::Get()->Warn(text);
                } else {
                    ILogManager::Get()->ErrorAt("f.cpp", i, "zel::F", text, L"[ZELSDK]");
                }
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    // Cleared only after the writers have joined, so the reader may overlap them to the end; it is
    // joined in turn before the snapshot is taken.
    writing = false;
    reader.join();

    const std::vector<LogRecord> lines = logging::CapturedLines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLinesPerThread));
    // next[t] is the position expected from thread t's next line.
    std::vector<int> next(kThreads, 0);
    for (const LogRecord& record : lines) {
        const std::size_t dash = record.message.find(L'-');
        ASSERT_NE(dash, std::wstring::npos) << "torn record";
        const int t = std::stoi(record.message.substr(1, dash - 1));
        const int i = std::stoi(record.message.substr(dash + 1));
        ASSERT_GE(t, 0);
        ASSERT_LT(t, kThreads);
        EXPECT_EQ(i, next[t]) << "thread " << t << " out of order";
        // Resumes from the position just seen instead of counting up, so one gap is reported once
        // and not again for each later line.
        next[t] = i + 1;
        EXPECT_EQ(record.located, i % 2 == 1);
        if (record.located) {
            EXPECT_EQ(record.line, i);
        }
    }
    EXPECT_TRUE(std::all_of(next.begin(), next.end(), [](int n) { return n == kLinesPerThread; }));
}

TEST_F(LogCaptureTest, WaitForLineSeesALineLoggedLaterOnAnotherThread) {
    std::thread late([] {
        // Gives the wait time to start before the line exists. The 10s below is only an upper
        // bound for a slow machine, as the wait should return once the line matches.
        std::this_thread::sleep_for(20ms);
        ILogManager::Get()->Info(L"[ZELSDK]done --- time costing:1ms");
    });
    const bool seen = logging::WaitForLine(
        [](const LogRecord& r) { return r.message == L"[ZELSDK]done --- time costing:1ms"; }, 10s);
    late.join();
    EXPECT_TRUE(seen);
}

TEST_F(LogCaptureTest, WaitForGivesUpAfterItsTimeout) {
    // A captured line that does not match must not end the wait with success.
    ILogManager::Get()->Info(L"something else");
    EXPECT_FALSE(logging::WaitForLine(
        [](const LogRecord& r) { return r.message == L"never logged"; }, 30ms));
}

// With the limit at 100 a snapshot cannot hold more than 100 lines, so the predicate stays false
// while the writer keeps supplying new lines. The wait has to end by its 50ms deadline alone.
TEST_F(LogCaptureTest, WaitForEndsAtItsDeadlineWhileWritersKeepLogging) {
    logging::SetCaptureLimit(100);
    std::atomic<bool> writing{true};
    std::atomic<bool> stoppedByUs{false};
    std::thread writer([&] {
        for (int i = 0; i < 5000000; ++i) {
            if (!writing.load()) {
                // Set only when the writer sees the flag fall before its 5000000 lines are used
                // up, which tells an early stop from a finished loop.
                stoppedByUs = true;
                return;
            }
            ILogManager::Get()->Info(L"noise");
        }
    });
    const bool seen = logging::WaitFor(
        [](const std::vector<LogRecord>& lines) { return lines.size() > 100; }, 50ms);
    writing = false;
    writer.join();
    EXPECT_FALSE(seen);
    // A wait that only ends once the stream of lines dries up would see the writer finish.
    EXPECT_TRUE(stoppedByUs.load());
}

// The first call finds no lines, logs one and returns false; a later call sees that line and
// succeeds. A wait that ran the predicate while holding a non-recursive lock that logging also
// takes would hang here.
TEST_F(LogCaptureTest, WaitForPredicateMayLogItself) {
    const bool seen = logging::WaitFor(
        [](const std::vector<LogRecord>& lines) {
            if (lines.empty()) {
                ILogManager::Get()->Info(L"logged by the predicate");
            }
            return !lines.empty();
        },
        10s);
    EXPECT_TRUE(seen);
    EXPECT_EQ(logging::CountLines(LogLevel::Info, L"logged by the predicate"), 1u);
}

TEST_F(LogCaptureTest, CaptureLimitDropsTheOldestLines) {
    logging::SetCaptureLimit(3);
    for (int i = 0; i < 5; ++i) {
        ILogManager::Get()->Info(L"line " + std::to_wstring(i));
    }
    const std::vector<LogRecord> lines = logging::CapturedLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines.front().message, L"line 2");
    EXPECT_EQ(lines.back().message, L"line 4");
}

TEST_F(LogCaptureTest, ShrinkingTheLimitKeepsTheNewestLinesInOrder) {
    for (int i = 0; i < 6; ++i) {
        ILogManager::Get()->Info(L"line " + std::to_wstring(i));
    }
    logging::SetCaptureLimit(2);
    ILogManager::Get()->Info(L"line 6");
    const std::vector<LogRecord> lines = logging::CapturedLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].message, L"line 5");
    EXPECT_EQ(lines[1].message, L"line 6");
}

// A host never switches the capture on; while it is off nothing is kept, and what was kept is
// let go.
TEST_F(LogCaptureTest, WhileOffNothingIsKept) {
    ILogManager::Get()->Info(L"kept while on");
    logging::SetCaptureEnabled(false);
    EXPECT_FALSE(logging::CaptureEnabled());
    EXPECT_TRUE(logging::CapturedLines().empty());
    ILogManager::Get()->Error(L"logged while off");
    logging::SetCaptureEnabled(true);
    // Switching back on must bring back neither the line let go nor the one logged meanwhile.
    EXPECT_TRUE(logging::CapturedLines().empty());
    EXPECT_FALSE(logging::ContainsText(L"logged while off"));
    ILogManager::Get()->Info(L"kept again");
    EXPECT_EQ(logging::CountLines(LogLevel::Info, L"kept again"), 1u);
}

TEST_F(LogCaptureTest, DiagnosticsAreInfoLinesWithTheStandInPrefix) {
    logging::Diagnostic(logging::StandIn::ZelNetwork, L"retry 1 of 3");
    const std::vector<LogRecord> lines = logging::CapturedLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    // The enum value becomes a bracketed prefix inside the message itself, so counting a
    // diagnostic needs the prefix in the text.
    EXPECT_EQ(lines[0].message, L"[ZelNetwork] retry 1 of 3");
    EXPECT_TRUE(lines[0].diagnostic);
}

TEST_F(LogCaptureTest, MutingDropsOnlyStandInDiagnostics) {
    logging::SetStandInDiagnosticsMuted(true);
    logging::Diagnostic(logging::StandIn::ZelCommon, L"no base URL");
    ILogManager::Get()->Info(L"[ZelJobManager] written directly");
    ILogManager::Get()->Info(L"[ZELSDK]library line");
    ILogManager::Get()->Error(L"[ZelNetwork] an error is never a diagnostic");

    const std::vector<LogRecord> lines = logging::CapturedLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].message, L"[ZELSDK]library line");
    EXPECT_EQ(lines[1].level, LogLevel::Error);

    logging::SetStandInDiagnosticsMuted(false);
    logging::Diagnostic(logging::StandIn::ZelCommon, L"again");
    EXPECT_EQ(logging::CountLines(LogLevel::Info, L"[ZelCommon] again"), 1u);
}

}  // namespace
}  // namespace zel
