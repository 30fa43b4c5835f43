/*
 * Checks the MD5 helper by writing real files and comparing the hex text it returns for their
 * paths. Each test gets its own temporary folder, and the fixture turns the file's path into the
 * wide text the helper takes. Expected digests are fixed literals, so nothing here depends on a
 * second MD5 implementation. Paths that can't be read as a file are expected to give an empty
 * string.
 */
#include "Bedrock/Md5.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Bedrock/Guid.h"
#include "Bedrock/Utils.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

class Md5Test : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() / ("bedrock-md5-" + uuid::newUUIDV4());
        fs::create_directories(m_folder);
    }
    void TearDown() override {
        std::error_code error;
        // The error_code overload keeps a failed cleanup from throwing out of the teardown.
        fs::remove_all(m_folder, error);
    }

    std::wstring write(const std::string& name, const std::string& content) {
        const fs::path path = m_folder / name;
        // The temporary stream closes at the end of this statement, so the content is on file
        // before the path is handed to the hash. Binary mode keeps the bytes exact.
        std::ofstream(path, std::ios::binary) << content;
        return utils::toWstring(path.string());
    }

    fs::path m_folder;
};

// Test vectors of the MD5 definition, plus one that spans many read chunks.
TEST_F(Md5Test, KnownVectors) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
    };
    int index = 0;
    for (const auto& [content, digest] : cases) {
        const std::wstring path = write("v" + std::to_string(index++), content);
        // The cut to 20 characters keeps a failure on the million-byte case readable.
        EXPECT_EQ(digest, utils::md5(path)) << content.substr(0, 20);
    }
}

TEST_F(Md5Test, NonAsciiFileNameIsRead) {
    // The name is given as UTF-8 bytes, so it must survive the trip to wide text and back to a
    // path that opens.
    const std::wstring path = write("\xE6\xA8\xA1\xE5\x9D\x97.kpf", "abc");
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", utils::md5(path));
}

TEST_F(Md5Test, UnreadablePathsGiveEmptyText) {
    EXPECT_EQ("", utils::md5(utils::toWstring((m_folder / "missing").string())));
    // A folder exists but has no content to hash, so it must count as unreadable like a missing
    // file.
    EXPECT_EQ("", utils::md5(utils::toWstring(m_folder.string())));
    EXPECT_EQ("", utils::md5(L""));
}

}  // namespace
}  // namespace zel
