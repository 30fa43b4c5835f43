#include "GzipCodec.h"

#include <zlib.h>

#include <array>
#include <stdexcept>

namespace zel::test {
namespace {

// 15 window bits plus 16 selects the gzip wrapper in zlib.
constexpr int kGzipWindowBits = 15 + 16;
constexpr std::size_t kChunk = 64 * 1024;

class Deflater {
public:
    Deflater() {
        if (deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8,
                         Z_DEFAULT_STRATEGY) != Z_OK) {
            throw std::runtime_error("deflateInit2 failed");
        }
    }
    ~Deflater() { deflateEnd(&stream_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    std::string Run(std::string_view data) {
        std::string out;
        std::array<unsigned char, kChunk> buffer{};
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        stream_.avail_in = static_cast<uInt>(data.size());
        int rc = Z_OK;
        while (rc != Z_STREAM_END) {
            stream_.next_out = buffer.data();
            stream_.avail_out = static_cast<uInt>(buffer.size());
            rc = deflate(&stream_, Z_FINISH);
            if (rc == Z_STREAM_ERROR) {
                throw std::runtime_error("deflate failed");
            }
            out.append(reinterpret_cast<const char*>(buffer.data()),
                       buffer.size() - stream_.avail_out);
        }
        return out;
    }

private:
    z_stream stream_{};
};

class Inflater {
public:
    Inflater() : ok_(inflateInit2(&stream_, kGzipWindowBits) == Z_OK) {}
    ~Inflater() {
        if (ok_) {
            inflateEnd(&stream_);
        }
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    std::optional<std::string> Run(std::string_view data, std::size_t maxOutput) {
        if (!ok_) {
            return std::nullopt;
        }
        std::string out;
        std::array<unsigned char, kChunk> buffer{};
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        stream_.avail_in = static_cast<uInt>(data.size());
        int rc = Z_OK;
        while (rc != Z_STREAM_END) {
            stream_.next_out = buffer.data();
            stream_.avail_out = static_cast<uInt>(buffer.size());
            rc = inflate(&stream_, Z_NO_FLUSH);
            const std::size_t produced = buffer.size() - stream_.avail_out;
            if ((rc != Z_OK && rc != Z_STREAM_END) || out.size() + produced > maxOutput) {
                return std::nullopt;
            }
            if (rc == Z_OK && produced == 0 && stream_.avail_in == 0) {
                return std::nullopt;  // truncated stream
            }
            out.append(reinterpret_cast<const char*>(buffer.data()), produced);
        }
        if (stream_.avail_in != 0) {
            return std::nullopt;  // bytes after the gzip member
        }
        return out;
    }

private:
    z_stream stream_{};
    bool ok_;
};

}  // namespace

std::string GzipCompress(std::string_view data) {
    return Deflater().Run(data);
}

std::optional<std::string> GzipDecompress(std::string_view gzipped, std::size_t maxOutput) {
    return Inflater().Run(gzipped, maxOutput);
}

bool LooksGzipped(std::string_view data) {
    return data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0x1f &&
           static_cast<unsigned char>(data[1]) == 0x8b;
}

}  // namespace zel::test
