/*
 * Answers each read with end of file or zero bytes through an already completed task, and each
 * position query or seek with eof, so no caller waits here. The write primitives _putn and _putc
 * are left pure, which keeps the class abstract until a destination supplies them. Whether the
 * stream is open, and any exception it was closed with, is tracked by the REST SDK's base class.
 */
#pragma once

// The read and seek side of a stream buffer the REST SDK only writes an answer into: nothing to
// read, no position to move to. A destination derives from it and writes (_putn, _putc).

#include <cpprest/astreambuf.h>

#include <cstddef>
#include <cstdint>
#include <ios>

namespace zel::ZelWebService {

class WriteOnlyStreamBuffer
    : public concurrency::streams::details::streambuf_state_manager<uint8_t> {
public:
    using Base = concurrency::streams::details::streambuf_state_manager<uint8_t>;
    using typename Base::int_type;
    using typename Base::off_type;
    using typename Base::pos_type;
    using typename Base::traits;

    // Opening for output alone makes can_read() false from the start, while can_write() holds
    // until the write side is closed.
    WriteOnlyStreamBuffer() : Base(std::ios_base::out) {}

    bool can_seek() const override { return false; }
    bool has_size() const override { return false; }
    std::size_t buffer_size(std::ios_base::openmode) const override { return 0; }
    void set_buffer_size(std::size_t, std::ios_base::openmode) override {}
    std::size_t in_avail() const override { return 0; }
    pos_type getpos(std::ios_base::openmode) const override { return pos_type(traits::eof()); }
    pos_type seekpos(pos_type, std::ios_base::openmode) override { return pos_type(traits::eof()); }
    pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override {
        return pos_type(traits::eof());
    }
    // False means that direct access to the memory is not supported; true with a null pointer
    // would mean the end of the stream instead. Both outputs are still set, so the caller never
    // holds an indeterminate pointer.
    bool acquire(uint8_t*& ptr, std::size_t& count) override {
        ptr = nullptr;
        count = 0;
        return false;
    }
    void release(uint8_t*, std::size_t) override {}

protected:
    pplx::task<int_type> _bumpc() override { return pplx::task_from_result(traits::eof()); }
    int_type _sbumpc() override { return traits::eof(); }
    pplx::task<int_type> _getc() override { return pplx::task_from_result(traits::eof()); }
    int_type _sgetc() override { return traits::eof(); }
    pplx::task<int_type> _nextc() override { return pplx::task_from_result(traits::eof()); }
    pplx::task<int_type> _ungetc() override { return pplx::task_from_result(traits::eof()); }
    pplx::task<std::size_t> _getn(uint8_t*, std::size_t) override {
        return pplx::task_from_result<std::size_t>(0);
    }
    std::size_t _scopy(uint8_t*, std::size_t) override { return 0; }
    // Succeeds at once because this class holds no bytes back; a destination that delays its
    // writes has to override it.
    pplx::task<bool> _sync() override { return pplx::task_from_result(true); }
    // A null block tells the writer that it cannot write in place, so it passes its own memory to
    // _putn, and _commit has nothing to finish.
    uint8_t* _alloc(std::size_t) override { return nullptr; }
    void _commit(std::size_t) override {}
};

}  // namespace zel::ZelWebService
