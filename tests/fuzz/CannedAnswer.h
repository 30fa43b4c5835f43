#pragma once

// An answer made from fuzz input, handed to the code under test without a socket: as a response
// object, or through a pipeline stage that answers every request of a client in place of the
// transport. The first byte of the input picks the status (bits 0-2), the content type (bits 3-4)
// and the declared length (bits 5-6; bit 7 is left to the target); the rest is the body. So that
// seeds stay readable, a lower-case letter declares the exact length: "a" to "c" are 200 with a
// JSON content type, "d" 201, "e" 204, "f" 404, "g" 500, "p" 200 as text, "x" 200 without one.

#include <cpprest/containerstream.h>
#include <cpprest/http_client.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zel::fuzz {

// Mostly 200, so the readers behind the status test get most of the runs.
constexpr web::http::status_code kStatuses[] = {200, 200, 200, 200, 201, 204, 404, 500};
constexpr const char* kContentTypes[] = {"application/json", "application/json; charset=utf-8",
                                         "text/plain", nullptr};

enum class DeclaredLength { Shorter, Longer, None, Exact };

struct CannedAnswer {
    web::http::status_code status = 200;
    const char* contentType = nullptr;
    DeclaredLength declared = DeclaredLength::Exact;
    std::vector<unsigned char> body;

    // The Content-Length the answer carries, if any.
    std::optional<uint64_t> DeclaredSize() const {
        switch (declared) {
            case DeclaredLength::Exact:
                return body.size();
            case DeclaredLength::Shorter:
                return body.size() / 2;
            case DeclaredLength::Longer:
                return body.size() + 1;
            case DeclaredLength::None:
                break;
        }
        return std::nullopt;
    }
};

inline CannedAnswer AnswerFromInput(const uint8_t* data, size_t size) {
    CannedAnswer answer;
    if (size == 0) {
        return answer;
    }
    const uint8_t pick = data[0];
    answer.status = kStatuses[pick & 0x7];
    answer.contentType = kContentTypes[(pick >> 3) & 0x3];
    answer.declared = static_cast<DeclaredLength>((pick >> 5) & 0x3);
    answer.body.assign(data + 1, data + size);
    return answer;
}

// A response as the transport would hand it over: status, headers and a body ready to read.
inline web::http::http_response MakeResponse(const CannedAnswer& answer) {
    web::http::http_response response(answer.status);
    const auto size = answer.body.size();
    response.set_body(concurrency::streams::bytestream::open_istream(answer.body), size,
                      answer.contentType != nullptr ? answer.contentType : "");
    auto& headers = response.headers();
    if (answer.contentType == nullptr) {
        headers.remove(web::http::header_names::content_type);
    }
    headers.remove(web::http::header_names::content_length);
    if (const auto declared = answer.DeclaredSize()) {
        headers.add(web::http::header_names::content_length, *declared);
    }
    response._get_impl()->_complete(size);
    return response;
}

// Answers every request of the client with the answer `current` points at, and counts them, so
// a target can tell that its calls really reached the canned answer.
class AnswerStage {
public:
    explicit AnswerStage(web::http::client::http_client& client) {
        client.add_handler(
            [this](web::http::http_request, std::shared_ptr<web::http::http_pipeline_stage>) {
                ++m_answered;
                return pplx::task_from_result(MakeResponse(*m_current));
            });
    }
    AnswerStage(const AnswerStage&) = delete;
    AnswerStage& operator=(const AnswerStage&) = delete;

    void Serve(const CannedAnswer& answer) { m_current = &answer; }
    std::size_t Answered() const { return m_answered; }

private:
    const CannedAnswer* m_current = nullptr;
    std::size_t m_answered = 0;
};

}  // namespace zel::fuzz
