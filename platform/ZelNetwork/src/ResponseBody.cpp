#include "ZelNetwork/ResponseBody.h"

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
#include "StatusError.h"
#include "ZelNetwork/FinishingThread.h"
#include "ZelNetwork/WriteOnlyStreamBuffer.h"

namespace zel::ZelWebService {
namespace {

// A body read in steps of this size at most, so a step never waits for more than one chunk.
constexpr std::size_t kReadStep = 1 << 20;
constexpr std::size_t kDropStep = 64 * 1024;
// Bytes are widened through a small buffer of this many characters, then appended in one copy.
constexpr std::size_t kWidenStep = 4096;

// The destination of a body read in place. The connection hands it each chunk and waits until
// the chunk is copied, so nothing piles up between the two; until a reader says how much to
// keep, what arrives is kept as it comes.
class InPlaceBody : public WriteOnlyStreamBuffer {
public:
    InPlaceBody() = default;
    // A body of at most `bound` bytes: a chunk past it is refused, which ends the connection's
    // read, and nothing more is kept.
    explicit InPlaceBody(uint64_t bound) : m_bound(bound) {}

    // From now on at most `cap` bytes are kept, in a buffer sized from the declared length; the
    // rest is dropped as it arrives. A reader that keeps a prefix bounds the memory itself.
    void Keep(std::size_t cap, std::optional<uint64_t> declared) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bound.reset();
        m_cap = cap;
        if (m_bytes.size() > cap) {
            m_bytes.resize(cap);
        }
        if (declared) {
            ReserveLarge(m_bytes, static_cast<std::size_t>(std::min<uint64_t>(*declared, cap)));
        }
    }

    // The bound, when the body has one and its declared length is within it: room for the whole
    // body is made at once. A declared length past the bound refuses every further chunk.
    std::optional<uint64_t> Bound(std::optional<uint64_t> declared) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bound && declared) {
            if (*declared > *m_bound) {
                m_overflowed = true;
                m_bytes = std::vector<unsigned char>();
            } else {
                ReserveLarge(m_bytes, static_cast<std::size_t>(*declared));
            }
        }
        return m_bound;
    }

    bool Overflowed() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_overflowed;
    }

    std::vector<unsigned char> Take() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::move(m_bytes);
    }

protected:
    pplx::task<std::size_t> _putn(const uint8_t* ptr, std::size_t count) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_overflowed || (m_bound && m_bytes.size() + count > *m_bound)) {
            m_overflowed = true;
            m_bytes = std::vector<unsigned char>();
            return pplx::task_from_exception<std::size_t>(AnswerTooLarge(*m_bound));
        }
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
    std::optional<uint64_t> m_bound;
    bool m_overflowed = false;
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

// The body read in place: kept up to `cap` as it arrives, taken once the answer is complete, on
// the thread that completed it. Fails with the transport's exception when the body breaks off,
// and when `mustReach` is given and the body ends short of it (checked in the same step).
pplx::task<WholeBody> ReadInPlace(const web::http::http_response& response,
                                  std::shared_ptr<InPlaceBody> destination, std::size_t cap,
                                  std::optional<uint64_t> mustReach) {
    destination->Keep(cap, DeclaredLength(response));
    return response.content_ready().then(
        [destination, mustReach](const web::http::http_response&) {
            auto body = std::make_shared<std::vector<unsigned char>>(destination->Take());
            CheckComplete(body->size(), mustReach);
            return body;
        },
        OnFinishingThread());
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

AnswerTooLarge::AnswerTooLarge(uint64_t bound)
    : std::runtime_error("the answer is larger than " + std::to_string(bound) +
                         " bytes, the most a JSON answer may hold") {}

concurrency::streams::ostream BoundedAnswerStream() {
    const uint64_t bound = network::NetworkSettings::Get().Snapshot().answerSizeLimit;
    return concurrency::streams::streambuf<uint8_t>(std::make_shared<InPlaceBody>(bound))
        .create_ostream();
}

pplx::task<void> SettleAnswerBody(const web::http::http_response& response) {
    // Only a 200 answer's body is read; any other keeps its bound and is left unread.
    const auto destination = response.status_code() == web::http::status_codes::OK
                                 ? InPlaceDestination(response)
                                 : nullptr;
    if (!destination) {
        return pplx::task_from_result();
    }
    const auto declared = DeclaredLength(response);
    const auto bound = destination->Bound(declared);
    if (bound && destination->Overflowed()) {
        return pplx::task_from_exception<void>(AnswerTooLarge(*bound));
    }
    return response.content_ready().then(
        [response, destination, declared, bound](pplx::task<web::http::http_response> arrived) {
            try {
                arrived.get();
            } catch (...) {
                if (bound && destination->Overflowed()) {
                    throw AnswerTooLarge(*bound);
                }
                throw;
            }
            auto bytes = destination->Take();
            CheckComplete(bytes.size(), declared);
            web::http::http_response shared = response;
            network::SetBodyBack(shared, std::move(bytes));
        },
        OnFinishingThread());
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
