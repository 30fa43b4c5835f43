/*
 * Adapts the library's gzip codec from byte buffers to strings. A failed compression throws, while
 * a failed decompression becomes an empty optional that a test can check.
 */
#include "GzipCodec.h"

#include <stdexcept>
#include <vector>

#include "ZelNetwork/GzipCodec.h"

namespace zel::test {
namespace {

std::vector<unsigned char> Bytes(std::string_view text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

}  // namespace

std::string GzipCompress(std::string_view data) {
    const auto deflated = ZelWebService::DeflateGzip(
        reinterpret_cast<const unsigned char*>(data.data()), data.size());
    if (deflated.outcome != ZelWebService::DeflateOutcome::Done) {
        throw std::runtime_error("gzip compression failed");
    }
    return std::string(deflated.bytes.begin(), deflated.bytes.end());
}

std::optional<std::string> GzipDecompress(std::string_view gzipped, std::size_t maxOutput) {
    try {
        const auto inflated = ZelWebService::InflateGzip(Bytes(gzipped), maxOutput);
        return std::string(inflated.begin(), inflated.end());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool LooksGzipped(std::string_view data) {
    // The size test comes first, so a text of zero or one byte is never indexed. Without the
    // casts, 0x8b in a signed char would be negative and would not equal the int 0x8b.
    return data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0x1f &&
           static_cast<unsigned char>(data[1]) == 0x8b;
}

}  // namespace zel::test
