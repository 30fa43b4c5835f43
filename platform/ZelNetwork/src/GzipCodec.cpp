#include "ZelNetwork/GzipCodec.h"

// The compression header leans on what the message header declares.
#include <cpprest/http_msg.h>

#include <cpprest/http_compression.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "LargeBuffer.h"
#include "NetworkSettings.h"

namespace zel::ZelWebService {
namespace {

// Inflated output grows in steps of this size at most.
constexpr std::size_t kReadStep = 1 << 20;
// Room for the end of a gzip stream beyond the size its trailer announces.
constexpr std::size_t kInflateSlack = 64;
// zlib's bound covers its own 6-byte wrapper; a gzip header and trailer take 18.
constexpr uint64_t kGzipWrapperBytes = 18;
constexpr std::size_t kMinimumGzipBuffer = 100;

uint64_t InflateBound(std::size_t compressedSize) {
    const auto settings = network::NetworkSettings::Get().Snapshot();
    const uint64_t size = std::max<uint64_t>(compressedSize, 1);
    const uint64_t byRatio =
        size > std::numeric_limits<uint64_t>::max() / settings.inflateRatioLimit
            ? std::numeric_limits<uint64_t>::max()
            : size * settings.inflateRatioLimit;
    return std::min(std::max(byRatio, settings.inflateFloor), settings.inflateSizeLimit);
}

// The size the gzip trailer announces (modulo 2^32): a hint for the output buffer only.
uint64_t AnnouncedSize(const std::vector<unsigned char>& gzipped) {
    if (gzipped.size() < 4) {
        return 0;
    }
    const auto* end = gzipped.data() + gzipped.size();
    return static_cast<uint64_t>(end[-4]) | static_cast<uint64_t>(end[-3]) << 8 |
           static_cast<uint64_t>(end[-2]) << 16 | static_cast<uint64_t>(end[-1]) << 24;
}

std::size_t InflateStep(web::http::compression::decompress_provider& inflater,
                        const std::vector<unsigned char>& gzipped, std::size_t& consumed,
                        std::vector<unsigned char>& out, std::size_t limit, bool& done) {
    const std::size_t offset = out.size();
    const std::size_t room = std::min(std::max(out.capacity(), offset + kReadStep), limit) - offset;
    out.resize(offset + room);
    std::size_t used = 0;
    std::size_t produced = 0;
    try {
        produced = inflater.decompress(
            gzipped.data() + consumed, gzipped.size() - consumed, out.data() + offset, room,
            web::http::compression::operation_hint::has_more, used, done);
    } catch (const std::exception&) {
        throw std::runtime_error("the compressed answer is corrupt");
    }
    consumed += used;
    out.resize(offset + produced);
    return used + produced;
}

}  // namespace

std::size_t GzipBufferSize(uint64_t inputSize) {
    const uint64_t bound = inputSize + (inputSize >> 12) + (inputSize >> 14) + (inputSize >> 25) +
                           13 + kGzipWrapperBytes;
    // The compressor takes its buffers in one call, and zlib counts them in 32 bits.
    if (bound < inputSize || bound > std::numeric_limits<uint32_t>::max()) {
        return 0;
    }
    return std::max<std::size_t>(static_cast<std::size_t>(bound), kMinimumGzipBuffer);
}

Deflated DeflateGzip(const unsigned char* data, std::size_t size) {
    Deflated result;
    auto compressor = web::http::compression::details::get_compressor_from_header(
        web::http::compression::builtin::algorithm::GZIP,
        web::http::compression::details::header_types::accept_encoding);
    if (!compressor) {
        result.outcome = DeflateOutcome::NoCompressor;
        return result;
    }
    const std::size_t bufferSize = GzipBufferSize(size);
    if (bufferSize == 0) {
        return result;
    }
    try {
        std::vector<unsigned char> buffer(bufferSize);
        std::size_t consumed = 0;
        bool done = false;
        const std::size_t produced =
            compressor->compress(data, size, buffer.data(), buffer.size(),
                                 web::http::compression::operation_hint::is_last, consumed, done);
        if (!done || consumed < size) {
            return result;
        }
        buffer.resize(produced);
        result.bytes = std::move(buffer);
        result.outcome = DeflateOutcome::Done;
    } catch (const std::exception&) {
        // No memory for the buffer, or the compressor refused the sizes.
    }
    return result;
}

std::vector<unsigned char> InflateGzip(const std::vector<unsigned char>& gzipped, uint64_t bound) {
    auto inflater = web::http::compression::builtin::make_decompressor(
        web::http::compression::builtin::algorithm::GZIP);
    if (!inflater) {
        throw std::runtime_error("no gzip decompressor");
    }
    // One byte past the bound tells an answer that reaches it from one that goes beyond.
    const std::size_t limit = static_cast<std::size_t>(
        std::min<uint64_t>(bound, std::numeric_limits<std::size_t>::max() - 1) + 1);
    std::vector<unsigned char> out;
    ReserveLarge(out, static_cast<std::size_t>(
                          std::min<uint64_t>(AnnouncedSize(gzipped) + kInflateSlack, limit)));
    std::size_t consumed = 0;
    bool done = false;
    while (!done) {
        const std::size_t progress = InflateStep(*inflater, gzipped, consumed, out, limit, done);
        if (out.size() > bound) {
            throw std::runtime_error("the compressed answer inflates past " +
                                     std::to_string(bound) + " bytes");
        }
        if (!done && progress == 0) {
            throw std::runtime_error("the compressed answer is cut: it ends before its trailer");
        }
    }
    if (consumed != gzipped.size()) {
        throw std::runtime_error("the compressed answer carries bytes after its end");
    }
    return out;
}

std::vector<unsigned char> InflateGzip(const std::vector<unsigned char>& gzipped) {
    return InflateGzip(gzipped, InflateBound(gzipped.size()));
}

}  // namespace zel::ZelWebService
