/*
 * Checks the file-backed stream buffer through real files: bytes are put in, the buffer is closed,
 * and the file is read back with FileText. Failures are looked for at three points, which are
 * opening, writing and closing, because a small write can succeed in memory and fail once it is
 * flushed.
 */
#include <cpprest/streams.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "Bedrock/Utils.h"
#include "TempFolder.h"
#include "webservice/DirectFileBuffer.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using ZelWebService::DirectFileBuffer;

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::wstring Wide(const fs::path& path) {
    return utils::toWstring(path.u8string());
}

TEST(DirectFileBufferTest, WritesEveryChunkInOrderAndFinishesOnClose) {
    test::TempFolder folder("zel-direct-file");
    const auto path = folder.Path() / u8"答复.bin";
    // Longer than the eight bytes written later, so a file opened without truncation would keep a
    // tail and fail the comparison.
    std::ofstream(path) << "older and longer content";
    auto buffer = DirectFileBuffer::Open(Wide(path));
    // The explicit length keeps the zero byte, which a plain C string would end at.
    const std::string first("ab\0c", 4);
    const std::string second = "defg";
    // Each write is done when its task is handed back: nothing waits on a pool thread.
    auto written = buffer.putn_nocopy(reinterpret_cast<const uint8_t*>(first.data()), first.size());
    // Asked before get(), which would wait and so hide a task still running.
    ASSERT_TRUE(written.is_done());
    EXPECT_EQ(written.get(), first.size());
    EXPECT_EQ(
        buffer.putn_nocopy(reinterpret_cast<const uint8_t*>(second.data()), second.size()).get(),
        second.size());
    EXPECT_EQ(static_cast<uint64_t>(buffer.getpos(std::ios_base::out)), 8u);
    buffer.close(std::ios_base::out).get();
    EXPECT_EQ(FileText(path), first + second);
    EXPECT_FALSE(buffer.can_write());
}

TEST(DirectFileBufferTest, AFileThatCannotBeOpenedIsRefused) {
    test::TempFolder folder("zel-direct-file");
    EXPECT_THROW(DirectFileBuffer::Open(Wide(folder.Path() / "missing" / "a.bin")),
                 std::runtime_error);
    // The folder itself exists, but a directory cannot be opened for writing.
    EXPECT_THROW(DirectFileBuffer::Open(Wide(folder.Path())), std::runtime_error);
}

// A full disk fails the write and the close: the download never counts as complete.
TEST(DirectFileBufferTest, BytesTheFileRefusesFailTheWriteAndTheClose) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    auto buffer = DirectFileBuffer::Open(L"/dev/full");
    // One mebibyte is meant to outgrow the stream's own buffering, so the device's refusal shows
    // in the write itself.
    const std::string chunk(1 << 20, 'x');
    EXPECT_THROW(
        buffer.putn_nocopy(reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size()).get(),
        std::runtime_error);
    auto small = DirectFileBuffer::Open(L"/dev/full");
    // A single byte is accepted into the buffer, so the refusal first shows when close flushes it.
    EXPECT_EQ(small.putc('x').get(), 'x');
    EXPECT_THROW(small.close(std::ios_base::out).get(), std::runtime_error);
}

}  // namespace
}  // namespace zel
