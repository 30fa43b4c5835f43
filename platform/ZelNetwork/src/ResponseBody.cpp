#include "ZelNetwork/ResponseBody.h"

#include <cpprest/http_compression.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "LargeBuffer.h"
#include "NetworkSettings.h"
#include "ZelNetwork/WriteOnlyStreamBuffer.h"

namespace zel::ZelWebService {
namespace {

// A body read in steps of this size at most, so a step never waits for more than one chunk.
constexpr std::size_t kReadStep = 1 << 20;
constexpr std::size_t kDropStep = 64 * 1024;
// Room for the end of a gzip stream beyond the size its trailer announces.
constexpr std::size_t kInflateSlack = 64;
// Bytes are widened through a small buffer of this many characters, then appended in one copy.
constexpr std::size_t kWidenStep = 4096;

// Reserves room for `count` elements; a size only announced by the answer is never faulted in.
template <typename Buffer>
void ReserveLarge(Buffer& buffer, std::size_t count, Prefault prefault = Prefault::No) {
    buffer.reserve(count);
    PrepareLargeBuffer(buffer.data(), buffer.capacity() * sizeof(buffer[0]), prefault);
}

// The destination of a body read in place. The connection hands it each chunk and waits until
// the chunk is copied, so nothing piles up between the two; until a reader says how much to
// keep, what arrives is kept as it comes.
class InPlaceBody : public WriteOnlyStreamBuffer {
public:
    // From now on at most `cap` bytes are kept, in a buffer sized from the declared length; the
    // rest is dropped as it arrives.
    void Keep(std::size_t cap, std::optional<uint64_t> declared) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cap = cap;
        if (m_bytes.size() > cap) {
            m_bytes.resize(cap);
        }
        if (declared) {
            ReserveLarge(m_bytes, static_cast<std::size_t>(std::min<uint64_t>(*declared, cap)));
        }
    }

    std::vector<unsigned char> Take() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::move(m_bytes);
    }

protected:
    pplx::task<std::size_t> _putn(const uint8_t* ptr, std::size_t count) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        const std::size_t kept = std::min(count, m_cap - std::min(m_cap, m_bytes.size()));
        m_bytes.insert(m_bytes.end(), ptr, ptr + kept);
        return pplx::task_from_result(count);
    }
    pplx::task<int_type> _putc(uint8_t ch) override {
        return _putn(&ch, 1).then([ch](std::size_t) { return static_cast<int_type>(ch); });
    }

private:
    std::mutex m_mutex;
    std::size_t m_cap = std::numeric_limits<std::size_t>::max();
    std::vector<unsigned char> m_bytes;
};

// The in-place destination the answer's body goes to, if the request was given one.
std::shared_ptr<InPlaceBody> InPlaceDestination(const web::http::http_response& response) {
    if (response.body().is_valid()) {
        return nullptr;
    }
    const auto out = response._get_impl()->outstream();
    if (!out.is_valid()) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<InPlaceBody>(out.streambuf().get_base());
}

std::optional<uint64_t> DeclaredLength(const web::http::http_response& response) {
    utility::size64_t length = 0;
    if (response.headers().match(web::http::header_names::content_length, length)) {
        return length;
    }
    return std::nullopt;
}

// One body read: bytes kept up to `cap` (and the declared length), the rest read and dropped.
struct BodyRead {
    concurrency::streams::streambuf<uint8_t> source;
    std::optional<uint64_t> declared;
    std::size_t cap = 0;
    std::vector<unsigned char> bytes;
    std::size_t filled = 0;
    std::vector<unsigned char> scratch;
};

std::size_t NextKeptStep(const BodyRead& read) {
    std::size_t room = read.cap - read.filled;
    if (read.declared) {
        room = static_cast<std::size_t>(std::min<uint64_t>(
            room, *read.declared > read.filled ? *read.declared - read.filled : 0));
    }
    return std::min(room, kReadStep);
}

pplx::task<void> ReadSteps(std::shared_ptr<BodyRead> read) {
    const std::size_t step = NextKeptStep(*read);
    unsigned char* target = nullptr;
    std::size_t room = step;
    if (step > 0) {
        // Within the capacity reserved from the declared length this never moves the bytes.
        read->bytes.resize(read->filled + step);
        target = read->bytes.data() + read->filled;
    } else {
        read->scratch.resize(kDropStep);
        target = read->scratch.data();
        room = read->scratch.size();
    }
    return read->source.getn(target, room).then([read, step](std::size_t got) {
        if (got == 0) {
            return pplx::task_from_result();
        }
        if (step > 0) {
            read->filled += got;
        }
        return ReadSteps(read);
    });
}

std::shared_ptr<BodyRead> StartRead(const web::http::http_response& response, std::size_t cap) {
    auto read = std::make_shared<BodyRead>();
    read->source = response.body().streambuf();
    read->declared = DeclaredLength(response);
    read->cap = cap;
    if (read->declared) {
        ReserveLarge(read->bytes,
                     static_cast<std::size_t>(std::min<uint64_t>(*read->declared, cap)));
    }
    return read;
}

std::vector<unsigned char> TakeBytes(BodyRead& read) {
    read.bytes.resize(read.filled);
    return std::move(read.bytes);
}

void CheckComplete(std::size_t filled, std::optional<uint64_t> declared) {
    if (declared && filled < *declared) {
        throw std::runtime_error("the answer was cut short: " + std::to_string(filled) + " of " +
                                 std::to_string(*declared) + " bytes arrived");
    }
}

// The body read in place: kept up to `cap` as it arrives, taken once the answer is complete.
// Fails with the transport's exception when the body breaks off, and when `mustReach` is given
// and the body ends short of it (checked in the same step: each step is a hand-off between
// pool threads).
pplx::task<WholeBody> ReadInPlace(const web::http::http_response& response,
                                  std::shared_ptr<InPlaceBody> destination, std::size_t cap,
                                  std::optional<uint64_t> mustReach) {
    destination->Keep(cap, DeclaredLength(response));
    return response.content_ready().then([destination, mustReach](const web::http::http_response&) {
        auto body = std::make_shared<std::vector<unsigned char>>(destination->Take());
        CheckComplete(body->size(), mustReach);
        return body;
    });
}

uint64_t InflateBound(std::size_t compressedSize) {
    const auto settings = network::NetworkSettings::Get().Snapshot();
    const uint64_t size = std::max<uint64_t>(compressedSize, 1);
    const uint64_t byRatio =
        size > std::numeric_limits<uint64_t>::max() / settings.inflateRatioLimit
            ? std::numeric_limits<uint64_t>::max()
            : size * settings.inflateRatioLimit;
    return std::min(byRatio, settings.inflateSizeLimit);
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

pplx::task<WholeBody> ReadWholeBody(const web::http::http_response& response) {
    if (auto destination = InPlaceDestination(response)) {
        return ReadInPlace(response, std::move(destination),
                           std::numeric_limits<std::size_t>::max(), DeclaredLength(response));
    }
    auto read = StartRead(response, std::numeric_limits<std::size_t>::max());
    return ReadSteps(read)
        .then([response] { return response.content_ready(); })
        .then([read](const web::http::http_response&) {
            CheckComplete(read->filled, read->declared);
            return std::make_shared<std::vector<unsigned char>>(TakeBytes(*read));
        });
}

pplx::task<std::vector<unsigned char>> ReadBodyPrefix(const web::http::http_response& response,
                                                      std::size_t cap) {
    if (auto destination = InPlaceDestination(response)) {
        return ReadInPlace(response, destination, cap, std::nullopt)
            .then([destination](pplx::task<WholeBody> finished) {
                try {
                    return std::move(*finished.get());
                } catch (const std::exception&) {
                    // What arrived before the break is still worth reporting.
                    return destination->Take();
                }
            });
    }
    auto read = StartRead(response, cap);
    return ReadSteps(read).then([read](pplx::task<void> finished) {
        try {
            finished.get();
        } catch (const std::exception&) {
            // What arrived before the break is still worth reporting.
        }
        return TakeBytes(*read);
    });
}

std::vector<unsigned char> InflateGzip(const std::vector<unsigned char>& gzipped) {
    auto inflater = web::http::compression::builtin::make_decompressor(
        web::http::compression::builtin::algorithm::GZIP);
    if (!inflater) {
        throw std::runtime_error("no gzip decompressor");
    }
    const uint64_t bound = InflateBound(gzipped.size());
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
            throw std::runtime_error("the compressed answer ends before its trailer");
        }
    }
    if (consumed != gzipped.size()) {
        throw std::runtime_error("the compressed answer carries bytes after its end");
    }
    return out;
}

web::json::value ReadJsonBody(const web::http::http_response& response, bool ignoreContentType) {
    const auto impl = response._get_impl();
    pplx::create_task(impl->_get_data_available()).get();
    return impl->_extract_json(ignoreContentType);
}

concurrency::streams::ostream InPlaceBodyStream() {
    return concurrency::streams::streambuf<uint8_t>(std::make_shared<InPlaceBody>())
        .create_ostream();
}

std::wstring WidenBody(const std::vector<unsigned char>& body) {
    std::wstring text;
    ReserveLarge(text, body.size(), Prefault::Yes);
    wchar_t step[kWidenStep];
    for (std::size_t offset = 0; offset < body.size(); offset += kWidenStep) {
        const std::size_t count = std::min(kWidenStep, body.size() - offset);
        std::copy_n(body.data() + offset, count, step);
        text.append(step, count);
    }
    return text;
}

}  // namespace zel::ZelWebService
