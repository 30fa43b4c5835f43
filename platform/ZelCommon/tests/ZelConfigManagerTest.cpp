/*
 * Exercises the configuration from both sides: values go in through the host's setters and come
 * back through ZelConfigManager, with the read counts and captured log lines as further evidence.
 * All of that state is shared by the process, so the fixture resets it around each test. Reading
 * is itself counted, so tests that check counts do so before reading again. The last test runs a
 * writer against several readers.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ZelCommon/Testing.h"
#include "ZelCommon/ZelConfigManager.h"
#include "ZelLogging/Testing.h"

namespace zel {
namespace {

using logging::LogLevel;

class ZelConfigManagerTest : public ::testing::Test {
protected:
    // Resets the counts as well as the values. Diagnostics are switched on and the capture emptied
    // because one test expects an exact number of captured lines.
    void SetUp() override {
        config::ResetConfig();
        logging::SetStandInDiagnosticsMuted(false);
        logging::ClearCapture();
    }
    void TearDown() override { config::ResetConfig(); }
};

TEST_F(ZelConfigManagerTest, NothingIsSetAtFirst) {
    EXPECT_EQ(ZelConfigManager::Get()->GetServiceUrl(L"project"), L"");
    EXPECT_EQ(ZelConfigManager::Get()->httpTimeout(), 30);
}

struct UrlCase {
    const wchar_t* given;
    const wchar_t* stored;
};

TEST_F(ZelConfigManagerTest, BaseUrlsAreKeptPerKeyWithoutTrailingSlashes) {
    // Covers no slash, one slash and two slashes at the end, and shows that an upper-case scheme
    // is accepted and stored as given.
    const UrlCase cases[] = {
        {L"http://127.0.0.1:8080/project", L"http://127.0.0.1:8080/project"},
        {L"http://127.0.0.1:8080/structure/", L"http://127.0.0.1:8080/structure"},
        {L"HTTPS://127.0.0.1//", L"HTTPS://127.0.0.1"},
        {L"http://127.0.0.1:9/api/v1", L"http://127.0.0.1:9/api/v1"},
    };
    const wchar_t* keys[] = {L"project", L"structure", L"module", L"message"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_TRUE(config::SetServiceUrl(keys[i], cases[i].given)) << i;
    }
    // A second loop, run once every key is set, so a key that overwrote another one's URL would be
    // noticed.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(ZelConfigManager::Get()->GetServiceUrl(keys[i]), cases[i].stored) << i;
    }
}

TEST_F(ZelConfigManagerTest, UnusableUrlsAreRefusedAndTheOldValueStays) {
    ASSERT_TRUE(config::SetServiceUrl(L"project", L"http://127.0.0.1:1/p"));
    const wchar_t* refused[] = {
        L"",           L"/", L"127.0.0.1:80", L"ftp://127.0.0.1", L"http://", L"http:///path",
        L"file:///etc"};
    for (const wchar_t* url : refused) {
        EXPECT_FALSE(config::SetServiceUrl(L"project", url)) << url;
    }
    EXPECT_FALSE(config::SetServiceUrl(L"", L"http://127.0.0.1:1"));
    // The good URL set at the start must have survived all the refusals, including the one for the
    // empty key.
    EXPECT_EQ(ZelConfigManager::Get()->GetServiceUrl(L"project"), L"http://127.0.0.1:1/p");
}

TEST_F(ZelConfigManagerTest, ChangesAtRunTimeReachTheNextRead) {
    ASSERT_TRUE(config::SetServiceUrl(L"vxproxy", L"http://127.0.0.1:1/a"));
    EXPECT_EQ(ZelConfigManager::Get()->GetServiceUrl(L"vxproxy"), L"http://127.0.0.1:1/a");
    ASSERT_TRUE(config::SetServiceUrl(L"vxproxy", L"http://127.0.0.1:2/b"));
    EXPECT_EQ(ZelConfigManager::Get()->GetServiceUrl(L"vxproxy"), L"http://127.0.0.1:2/b");

    ASSERT_TRUE(config::SetHttpTimeout(5));
    EXPECT_EQ(ZelConfigManager::Get()->httpTimeout(), 5);
    ASSERT_TRUE(config::SetHttpTimeout(7));
    EXPECT_EQ(ZelConfigManager::Get()->httpTimeout(), 7);
}

TEST_F(ZelConfigManagerTest, TimeoutMustBePositive) {
    // Set to 12 rather than left at the default, so that a refusal which fell back to 30 would
    // fail the last check.
    ASSERT_TRUE(config::SetHttpTimeout(12));
    EXPECT_FALSE(config::SetHttpTimeout(0));
    EXPECT_FALSE(config::SetHttpTimeout(-1));
    EXPECT_EQ(ZelConfigManager::Get()->httpTimeout(), 12);
}

TEST_F(ZelConfigManagerTest, ReadCountsArePerValueAndIncludeUnsetKeys) {
    ASSERT_TRUE(config::SetServiceUrl(L"project", L"http://127.0.0.1:1"));
    for (int i = 0; i < 3; ++i) {
        ZelConfigManager::Get()->GetServiceUrl(L"project");
    }
    // This key has no URL, yet the read must count; "module" below is never read and must stay at
    // zero.
    ZelConfigManager::Get()->GetServiceUrl(L"authorization");
    ZelConfigManager::Get()->httpTimeout();
    ZelConfigManager::Get()->httpTimeout();

    EXPECT_EQ(config::ServiceUrlReadCount(L"project"), 3u);
    EXPECT_EQ(config::ServiceUrlReadCount(L"authorization"), 1u);
    EXPECT_EQ(config::ServiceUrlReadCount(L"module"), 0u);
    EXPECT_EQ(config::HttpTimeoutReadCount(), 2u);

    config::ResetReadCounts();
    EXPECT_EQ(config::ServiceUrlReadCount(L"project"), 0u);
    EXPECT_EQ(config::HttpTimeoutReadCount(), 0u);
    // Counting is not configuration: the URL stays.
    EXPECT_EQ(ZelConfigManager::Get()->GetServiceUrl(L"project"), L"http://127.0.0.1:1");
}

TEST_F(ZelConfigManagerTest, AnUnsetKeyLogsOneDiagnosticPerReadAndNoError) {
    ZelConfigManager::Get()->GetServiceUrl(L"message");
    const std::wstring expected = L"[ZelCommon] no base URL is set for service key \"message\"";
    const std::vector<logging::LogRecord> lines = logging::CapturedLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[0].message, expected);
    EXPECT_TRUE(lines[0].diagnostic);

    ASSERT_TRUE(config::SetServiceUrl(L"message", L"http://127.0.0.1:1"));
    ZelConfigManager::Get()->GetServiceUrl(L"message");
    // Still the one line from before: a read that finds a URL logs nothing.
    EXPECT_EQ(logging::CapturedLines().size(), 1u);
}

TEST_F(ZelConfigManagerTest, ResetForgetsEverything) {
    ASSERT_TRUE(config::SetServiceUrl(L"project", L"http://127.0.0.1:1"));
    ASSERT_TRUE(config::SetHttpTimeout(3));
    // Raises the count to 1, so the zero after the reset proves something.
    ZelConfigManager::Get()->httpTimeout();
    config::ResetConfig();
    // Checked before the timeout is read again below, since that read would raise the count to 1.
    EXPECT_EQ(config::HttpTimeoutReadCount(), 0u);
    EXPECT_EQ(ZelConfigManager::Get()->GetServiceUrl(L"project"), L"");
    EXPECT_EQ(ZelConfigManager::Get()->httpTimeout(), 30);
}

TEST_F(ZelConfigManagerTest, ConcurrentReadersSeeWholeValuesAndEveryReadIsCounted) {
    const std::wstring first = L"http://127.0.0.1:1/first";
    // Differs from the first URL in length as well as text, so a mixture of the two would match
    // neither.
    const std::wstring second = L"http://127.0.0.1:2/a-much-longer-second-base-url";
    ASSERT_TRUE(config::SetServiceUrl(L"project", first));
    constexpr int kReaders = 6;
    constexpr int kReads = 2000;
    std::atomic<int> torn{0};
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
        for (int i = 0; i < kReads; ++i) {
            // Round 0 writes the second URL and 20, round 1 the first URL and 10, and so on
            // alternately.
            config::SetServiceUrl(L"project", i % 2 ? first : second);
            config::SetHttpTimeout(i % 2 ? 10 : 20);
        }
    });
    for (int r = 0; r < kReaders; ++r) {
        threads.emplace_back([&] {
            for (int i = 0; i < kReads; ++i) {
                const std::wstring url = ZelConfigManager::Get()->GetServiceUrl(L"project");
                const int timeout = ZelConfigManager::Get()->httpTimeout();
                // 30 is allowed because a reader may run before the writer has set its first
                // timeout. The URL and the timeout are separate reads, so any pairing of valid
                // values is fine.
                if ((url != first && url != second) ||
                    (timeout != 30 && timeout != 10 && timeout != 20)) {
                    ++torn;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(torn.load(), 0);
    // Six readers with 2000 reads each make 12000 for either value. The writer adds none, because
    // setting is not counted, and a lost increment would show as a smaller number.
    EXPECT_EQ(config::ServiceUrlReadCount(L"project"), static_cast<std::size_t>(kReaders * kReads));
    EXPECT_EQ(config::HttpTimeoutReadCount(), static_cast<std::size_t>(kReaders * kReads));
}

}  // namespace
}  // namespace zel
