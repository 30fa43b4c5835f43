#pragma once

// gzip framing for the scripted service and for tests that check compressed bodies on the wire:
// the library's own codec (ZelNetwork/GzipCodec.h) over texts.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zel::test {

// A complete gzip member holding `data`.
std::string GzipCompress(std::string_view data);

// The bytes of a gzip stream, or nothing when the stream is broken, truncated, followed by
// trailing bytes, or would inflate past `maxOutput` (a bound against inflating bombs).
std::optional<std::string> GzipDecompress(std::string_view gzipped, std::size_t maxOutput);

// True when the bytes begin with the gzip magic number.
bool LooksGzipped(std::string_view data);

}  // namespace zel::test
