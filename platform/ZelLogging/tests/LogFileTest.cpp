/*
 * Exercises the log file that SetLogFile opens next to the capture. Each test uses a directory of
 * its own, and those that check the file's content call CloseLogFile before reading it back line
 * by line. The open file is shared by the whole process, so the fixture closes it after each test.
 * Some tests also query the capture, to show that the file's filtering, escaping or failure to
 * open leaves it untouched.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "ZelLogging/ILogManager.h"
#include "ZelLogging/Testing.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using logging::LogLevel;

// Splits at line feeds only, so a raw carriage return would stay visible in a line. A file that
// cannot be opened gives an empty list, which the callers' size checks then report.
std::vector<std::string> ReadLines(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    // The size check comes first because the unsigned subtraction below would wrap for a text
    // shorter than the suffix.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run in parallel processes out of each
        // other's directories.
        m_root = fs::temp_directory_path() /
                 ("zel-logging-file-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an earlier run with the same process id may have left; a missing directory
        // is no error.
        fs::remove_all(m_root);
        logging::ClearCapture();
    }
    void TearDown() override {
        // Closed before the directory goes, also when a failed ASSERT skipped the test's own
        // close.
        logging::CloseLogFile();
        fs::remove_all(m_root);
    }

    fs::path m_root;
};

TEST_F(LogFileTest, EachCallIsOneUtf8LineWithItsLevelAndLocation) {
    // Neither m_root nor "logs" exists at this point, so SetLogFile has to create the missing
    // parent directories.
    const fs::path file = m_root / "logs" / "zel.log";
    ASSERT_TRUE(logging::SetLogFile(file.string()));
    ILogManager::Get()->Info(L"[ZELSDK]开始上传");
    ILogManager::Get()->Warn(L"careful");
    ILogManager::Get()->ErrorAt("Project.cpp", 77, "zel::Project::GetFolders",
                                L"folder is nullptr.", L"[ZELSDK]");
    logging::CloseLogFile();

    const std::vector<std::string> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 3u);
    // A UTC time with six fractional digits, the level and a number in brackets. regex_match must
    // cover the whole line, hence the trailing ".*".
    const std::regex head(
        R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{6}Z (info|warning|error) \[\d+\] .*)");
    for (const std::string& line : lines) {
        EXPECT_TRUE(std::regex_match(line, head)) << line;
    }
    EXPECT_NE(lines[0].find(" info ["), std::string::npos) << lines[0];
    EXPECT_TRUE(EndsWith(lines[0], "] [ZELSDK]开始上传")) << lines[0];
    EXPECT_NE(lines[1].find(" warning ["), std::string::npos) << lines[1];
    EXPECT_TRUE(EndsWith(lines[1], "] careful")) << lines[1];
    EXPECT_NE(lines[2].find(" error ["), std::string::npos) << lines[2];
    // A located line puts the tag, file:line, function and message after the head, separated by
    // single spaces.
    EXPECT_TRUE(
        EndsWith(lines[2], "] [ZELSDK] Project.cpp:77 zel::Project::GetFolders folder is nullptr."))
        << lines[2];
}

TEST_F(LogFileTest, LineBreaksInsideAMessageCannotStartNewLines) {
    const fs::path file = m_root / "zel.log";
    ASSERT_TRUE(logging::SetLogFile(file.string()));
    // Holds a real carriage return and line feed, followed by text shaped like an entry of its
    // own.
    const std::wstring message = L"remote said: bad\r\n2030-01-01T00:00:00Z error [1] forged";
    ILogManager::Get()->Error(message);
    logging::CloseLogFile();

    const std::vector<std::string> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 1u);
    // The doubled backslashes stand for visible "\r" and "\n" in the file: four characters in
    // place of the two control characters.
    EXPECT_TRUE(EndsWith(lines[0], "bad\\r\\n2030-01-01T00:00:00Z error [1] forged")) << lines[0];
    // The capture keeps the text exactly as passed.
    EXPECT_EQ(logging::CountLines(LogLevel::Error, message), 1u);
}

TEST_F(LogFileTest, MinimumLevelFiltersTheFileButNotTheCapture) {
    const fs::path file = m_root / "zel.log";
    ASSERT_TRUE(logging::SetLogFile(file.string(), LogLevel::Warn));
    ILogManager::Get()->Info(L"info line");
    ILogManager::Get()->Warn(L"warn line");
    ILogManager::Get()->Error(L"error line");
    logging::CloseLogFile();

    const std::vector<std::string> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(EndsWith(lines[0], "warn line"));
    EXPECT_TRUE(EndsWith(lines[1], "error line"));
    // The level passed to SetLogFile binds the file alone; the Info line is still captured.
    EXPECT_EQ(logging::CountLines(LogLevel::Info, L"info line"), 1u);
}

TEST_F(LogFileTest, ReopeningAppendsAndClosingStopsWriting) {
    const fs::path file = m_root / "zel.log";
    ASSERT_TRUE(logging::SetLogFile(file.string()));
    ILogManager::Get()->Info(L"first");
    // Opens the same path again without a close in between; "first" must survive, so opening
    // appends and does not truncate.
    ASSERT_TRUE(logging::SetLogFile(file.string()));
    ILogManager::Get()->Info(L"second");
    logging::CloseLogFile();
    ILogManager::Get()->Info(L"after close");

    const std::vector<std::string> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(EndsWith(lines[0], "first"));
    EXPECT_TRUE(EndsWith(lines[1], "second"));
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedIsReportedAndLoggingGoesOn) {
    fs::create_directories(m_root);
    const fs::path blocker = m_root / "plain-file";
    std::ofstream(blocker) << "x";
    // A regular file stands where a directory is needed, so opening fails whatever rights the user
    // running the test has.
    EXPECT_FALSE(logging::SetLogFile((blocker / "zel.log").string()));
    ILogManager::Get()->Error(L"still captured");
    EXPECT_EQ(logging::CountLines(LogLevel::Error, L"still captured"), 1u);
}

}  // namespace
}  // namespace zel
