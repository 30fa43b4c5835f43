/*
 * Readies a large buffer for filling: it advises huge pages for the whole pages inside the buffer
 * and, on request, faults them in on several threads. On systems without these calls it does
 * nothing.
 */
#include "LargeBuffer.h"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace zel::ZelWebService {
namespace {

constexpr std::size_t kPrefaultThreads = 4;

}  // namespace

void RunSideBySide(std::size_t count, const std::function<void(std::size_t)>& work) {
    std::vector<std::thread> threads;
    // With the room reserved, emplace_back never reallocates while threads are already running.
    threads.reserve(count);
    // Part 0 is left for the calling thread, so a count of 1 starts no thread.
    for (std::size_t i = 1; i < count; ++i) {
        try {
            threads.emplace_back(work, i);
        } catch (const std::system_error&) {
            work(i);
        }
    }
    if (count > 0) {
        work(0);
    }
    for (auto& thread : threads) {
        thread.join();
    }
}

void PrepareLargeBuffer(void* data, std::size_t size, Prefault prefault) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (size < kLargeBuffer) {
        return;
    }
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // madvise needs a page-aligned start, and memory outside the buffer must stay untouched, so
    // the start rounds up and the end down. With 4096-byte pages, start 5000 and size 10000 give
    // 8192 to 12288.
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t last = (start + size) / page * page;
    if (last <= first) {
        return;
    }
    madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    if (prefault == Prefault::Yes) {
        const std::uintptr_t pages = (last - first) / page;
        // Rounded up so that no page is left over: 10 pages split into 3, 3, 3 and 1.
        const std::uintptr_t stride = (pages + kPrefaultThreads - 1) / kPrefaultThreads * page;
        RunSideBySide(kPrefaultThreads, [first, last, stride](std::size_t part) {
            const std::uintptr_t from = first + part * stride;
            // Rounding up can leave late parts empty: 5 pages split into 2, 2 and 1, and the
            // fourth part starts past the end.
            if (from < last) {
                const std::uintptr_t to = std::min(last, from + stride);
                madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
            }
        });
    }
#endif
#else
    (void)data;
    (void)size;
    (void)prefault;
#endif
}

}  // namespace zel::ZelWebService
