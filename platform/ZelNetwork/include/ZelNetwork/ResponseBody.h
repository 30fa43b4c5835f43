#pragma once

// Reading answer bodies with bounded memory: whole bodies straight into one buffer, error bodies
// up to a cap, JSON answers up to the host's bound. Gzip bodies are inflated by GzipCodec.h.

#include <cpprest/http_msg.h>
#include <cpprest/json.h>
#include <pplx/pplxtasks.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZelNetwork/ZelNetworkExport.h"

namespace zel::ZelWebService {

// How much of an error answer's body is kept for the log and the error message.
inline constexpr std::size_t kErrorBodyCap = 64 * 1024;

// A whole body, handed from task to task by pointer: a task copies a result it holds by value,
// once when it is set and once for each continuation.
using WholeBody = std::shared_ptr<std::vector<unsigned char>>;

// A destination for an answer's body, set as the request's response stream before it is sent,
// that the answer's ReadWholeBody or ReadBodyPrefix then fills in place: the connection's chunks
// are copied once, straight into one buffer sized from Content-Length, and the connection waits
// for each copy, so no buffer grows between the two.
ZELNETWORK_API concurrency::streams::ostream InPlaceBodyStream();

// A JSON answer past the most it may hold (ZelNetworkControl::SetAnswerSizeLimit).
class ZELNETWORK_API AnswerTooLarge : public std::runtime_error {
public:
    explicit AnswerTooLarge(uint64_t bound);
};

// The destination of a JSON answer's body: in place as InPlaceBodyStream, bounded by the answer
// size limit. A declared length past it, or a chunk that would pass it, is refused: the
// connection stops reading and nothing of the body is kept.
ZELNETWORK_API concurrency::streams::ostream BoundedAnswerStream();

// Once the body of a 200 answer read into a BoundedAnswerStream has arrived, its bytes become
// the answer's body again, for the REST SDK's extract_json and extract_string. Fails with
// AnswerTooLarge past the bound, with std::runtime_error when the body ends before its
// Content-Length, or with the transport's exception when it breaks off. An answer read otherwise
// (or whose error body was read already) is left as it is.
ZELNETWORK_API pplx::task<void> SettleAnswerBody(const web::http::http_response& response);

// The whole body as it arrives, into one buffer sized from Content-Length when the answer gives
// one. Fails (std::runtime_error, or the transport's exception) when the body breaks off or ends
// before its Content-Length.
ZELNETWORK_API pplx::task<WholeBody> ReadWholeBody(const web::http::http_response& response);

// The first `cap` bytes of the body; the rest is read and dropped, so memory stays bounded
// whatever the answer sends. A body that breaks off gives what arrived.
ZELNETWORK_API pplx::task<std::vector<unsigned char>> ReadBodyPrefix(
    const web::http::http_response& response, std::size_t cap);

// The body as JSON, as the answer's extract_json(ignoreContentType).get() gives it, once the
// whole body has arrived, but without the copy of the parsed tree that taking a task's result
// makes. Throws what extract_json would.
ZELNETWORK_API web::json::value ReadJsonBody(const web::http::http_response& response,
                                             bool ignoreContentType);

// The body as wide text, each byte the character of the same value (nothing is decoded), built
// in one pass into a text allocated to size.
ZELNETWORK_API std::wstring WidenBody(const std::vector<unsigned char>& body);

}  // namespace zel::ZelWebService
