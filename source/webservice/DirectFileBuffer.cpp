/*
 * Writes a download's bytes straight to a local file and answers the stream interface with tasks
 * that are already finished. Single bytes and blocks both go through one writing method, which
 * also keeps the count behind the reported position. Its exceptions are turned into failed tasks,
 * so callers see a write error through the task.
 */
#include "webservice/DirectFileBuffer.h"

#include <filesystem>
#include <stdexcept>

#include "Bedrock/Utils.h"

namespace zel::ZelWebService {

concurrency::streams::streambuf<uint8_t> DirectFileBuffer::Open(const std::wstring& path) {
    return concurrency::streams::streambuf<uint8_t>(std::make_shared<DirectFileBuffer>(path));
}

DirectFileBuffer::DirectFileBuffer(const std::wstring& path)
    : m_file(std::filesystem::u8path(utils::UnicodeToUtf8(path)),
             std::ios::binary | std::ios::trunc) {
    if (!m_file) {
        throw std::runtime_error("the download's file cannot be opened");
    }
}

// Only the write side has a position, the count of bytes written so far; asking for the read side
// gives eof.
DirectFileBuffer::pos_type DirectFileBuffer::getpos(std::ios_base::openmode direction) const {
    return direction == std::ios_base::out ? pos_type(static_cast<off_type>(m_written))
                                           : pos_type(traits::eof());
}

void DirectFileBuffer::Write(const uint8_t* ptr, size_t count) {
    m_file.write(reinterpret_cast<const char*>(ptr), static_cast<std::streamsize>(count));
    if (!m_file) {
        throw std::runtime_error("the download's file cannot be written");
    }
    // Counted after the stream check, so a failed write does not advance the position.
    m_written += count;
}

pplx::task<DirectFileBuffer::int_type> DirectFileBuffer::_putc(uint8_t ch) {
    try {
        Write(&ch, 1);
        return pplx::task_from_result(static_cast<int_type>(ch));
    } catch (...) {
        return pplx::task_from_exception<int_type>(std::current_exception());
    }
}

// The bytes have been handed to the file stream before the task is returned, so nothing here
// refers to `ptr` afterwards.
pplx::task<size_t> DirectFileBuffer::_putn(const uint8_t* ptr, size_t count) {
    try {
        Write(ptr, count);
        return pplx::task_from_result(count);
    } catch (...) {
        return pplx::task_from_exception<size_t>(std::current_exception());
    }
}

pplx::task<bool> DirectFileBuffer::_sync() {
    m_file.flush();
    return pplx::task_from_result(static_cast<bool>(m_file));
}

pplx::task<void> DirectFileBuffer::_close_write() {
    WriteOnlyStreamBuffer::_close_write();
    // Closing flushes what the stream still buffers, so a late write failure can first show here
    // and must fail the task.
    m_file.close();
    if (!m_file) {
        return pplx::task_from_exception<void>(
            std::runtime_error("the download's file cannot be completed"));
    }
    return pplx::task_from_result();
}

}  // namespace zel::ZelWebService
