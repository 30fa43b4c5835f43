#pragma once

// Large buffers about to be filled: huge pages, and their pages faulted in side by side.

#include <cstddef>
#include <functional>

namespace zel::ZelWebService {

// Buffers from this size on are large enough for huge pages to pay.
inline constexpr std::size_t kLargeBuffer = std::size_t(8) << 20;

// Runs work(0) .. work(count - 1), all but the first on threads of their own, and returns once
// all are done. A part whose thread cannot start runs here. `work` must not throw.
void RunSideBySide(std::size_t count, const std::function<void(std::size_t)>& work);

enum class Prefault { No, Yes };

// Asks the system to back [data, data + size) with huge pages when the buffer is large and, with
// Prefault::Yes, faults its pages in on a few threads before the first write: faulting in
// hundreds of megabytes page by page on one thread costs more than the copies into them. Only
// for a size the caller holds bytes for (not one an answer merely announced). Hints only; where
// the system offers neither, the buffer works the same.
void PrepareLargeBuffer(void* data, std::size_t size, Prefault prefault);

// Reserves room for `count` elements; a size only announced by the answer is never faulted in.
template <typename Buffer>
void ReserveLarge(Buffer& buffer, std::size_t count, Prefault prefault = Prefault::No) {
    buffer.reserve(count);
    PrepareLargeBuffer(buffer.data(), buffer.capacity() * sizeof(buffer[0]), prefault);
}

}  // namespace zel::ZelWebService
