#pragma once

// A write-only stream buffer over a local file for the REST SDK to write an answer into. Each
// write goes to the file on the thread that hands it over and returns a finished task: the
// SDK's own file streams hand every open, write and close to its thread pool and back, a cost
// paid per chunk that many small downloads feel.

#include <cpprest/astreambuf.h>

#include "ZelNetwork/WriteOnlyStreamBuffer.h"

#include <fstream>
#include <memory>
#include <string>

namespace zel::ZelWebService {

class DirectFileBuffer : public WriteOnlyStreamBuffer {
public:
    // Creates (or truncates) the file; throws std::runtime_error when it cannot be opened.
    static concurrency::streams::streambuf<uint8_t> Open(const std::wstring& path);

    explicit DirectFileBuffer(const std::wstring& path);

    pos_type getpos(std::ios_base::openmode direction) const override;

protected:
    pplx::task<int_type> _putc(uint8_t ch) override;
    pplx::task<size_t> _putn(const uint8_t* ptr, size_t count) override;
    pplx::task<bool> _sync() override;
    pplx::task<void> _close_write() override;

private:
    // Throws std::runtime_error when the file refused the bytes.
    void Write(const uint8_t* ptr, size_t count);

    std::ofstream m_file;
    uint64_t m_written = 0;
};

}  // namespace zel::ZelWebService
