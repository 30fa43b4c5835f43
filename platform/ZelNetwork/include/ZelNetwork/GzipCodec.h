#pragma once

// The gzip codec of the byte transfers, one for the library and its tests: an upload's body
// compressed in one call into a buffer sized once, and a downloaded body inflated within bounds.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ZelNetwork/ZelNetworkExport.h"

namespace zel::ZelWebService {

// The gzip output buffer for `inputSize` bytes: zlib's bound for the input plus the gzip
// header and trailer, at least 100 bytes; 0 when that does not fit in memory at all.
ZELNETWORK_API std::size_t GzipBufferSize(uint64_t inputSize);

enum class DeflateOutcome {
    Done,
    NoCompressor,  // the REST SDK was built without gzip
    Failed,        // no buffer for the input, or the compressor refused it
};

struct Deflated {
    DeflateOutcome outcome = DeflateOutcome::Failed;
    std::vector<unsigned char> bytes;  // the complete gzip member when Done
};

// `size` bytes at `data` as one gzip member, compressed in one call into a buffer of
// GzipBufferSize(size) bytes.
ZELNETWORK_API Deflated DeflateGzip(const unsigned char* data, std::size_t size);

// A complete gzip stream inflated to at most `bound` bytes. Throws std::runtime_error when the
// stream is corrupt, is cut before its trailer, carries bytes after it, or inflates past `bound`.
ZELNETWORK_API std::vector<unsigned char> InflateGzip(const std::vector<unsigned char>& gzipped,
                                                      uint64_t bound);

// The same within the host's bounds: below the floor of ZelNetworkControl::SetInflateFloor any
// ratio, above it a ratio to the compressed size, and always an absolute size
// (ZelNetworkControl::SetInflateLimits).
ZELNETWORK_API std::vector<unsigned char> InflateGzip(const std::vector<unsigned char>& gzipped);

}  // namespace zel::ZelWebService
