#pragma once

// A write-only stream buffer over a local file for the REST SDK to write an answer into. Each
// write goes to the file on the thread that hands it over and returns a finished task: the
// SDK's own file streams hand every open, write and close to its thread pool and back, a cost
// paid per chunk that many small downloads feel.

#include <cpprest/astreambuf.h>

#include <fstream>
#include <memory>
#include <string>

namespace zel::ZelWebService {

class DirectFileBuffer : public concurrency::streams::details::streambuf_state_manager<uint8_t> {
public:
    // Creates (or truncates) the file; throws std::runtime_error when it cannot be opened.
    static concurrency::streams::streambuf<uint8_t> Open(const std::wstring& path);

    explicit DirectFileBuffer(const std::wstring& path);

    bool can_seek() const override { return false; }
    bool has_size() const override { return false; }
    size_t buffer_size(std::ios_base::openmode) const override { return 0; }
    void set_buffer_size(size_t, std::ios_base::openmode) override {}
    size_t in_avail() const override { return 0; }
    pos_type getpos(std::ios_base::openmode direction) const override;
    pos_type seekpos(pos_type, std::ios_base::openmode) override { return traits::eof(); }
    pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override {
        return traits::eof();
    }
    bool acquire(uint8_t*&, size_t& count) override {
        count = 0;
        return false;
    }
    void release(uint8_t*, size_t) override {}

protected:
    pplx::task<int_type> _putc(uint8_t ch) override;
    pplx::task<size_t> _putn(const uint8_t* ptr, size_t count) override;
    pplx::task<int_type> _bumpc() override { return pplx::task_from_result(traits::eof()); }
    int_type _sbumpc() override { return traits::eof(); }
    pplx::task<int_type> _getc() override { return pplx::task_from_result(traits::eof()); }
    int_type _sgetc() override { return traits::eof(); }
    pplx::task<int_type> _nextc() override { return pplx::task_from_result(traits::eof()); }
    pplx::task<int_type> _ungetc() override { return pplx::task_from_result(traits::eof()); }
    pplx::task<size_t> _getn(uint8_t*, size_t) override {
        return pplx::task_from_result<size_t>(0);
    }
    size_t _scopy(uint8_t*, size_t) override { return 0; }
    pplx::task<bool> _sync() override;
    uint8_t* _alloc(size_t) override { return nullptr; }
    void _commit(size_t) override {}
    pplx::task<void> _close_write() override;

private:
    // Throws std::runtime_error when the file refused the bytes.
    void Write(const uint8_t* ptr, size_t count);

    std::ofstream m_file;
    uint64_t m_written = 0;
};

}  // namespace zel::ZelWebService
