// Arbitrary answers through the envelope readers of the network library: ExtractSuccData on the
// response, ParseZELHTTPGenericResponse on its parsed body. No input may crash, hang, leak or trip
// a sanitizer, and the two must agree on what a success answer is.

#include <cpprest/json.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <system_error>

#include "CannedAnswer.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/ZELHTTPGenericResponse.h"
#include "ZelNetwork/ZelWebService.h"
#include "zelcompat/StringT.h"

namespace {

using namespace zel;

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The body parsed the way the library parses answers; null when it is not JSON.
web::json::value ParsedBody(const fuzz::CannedAnswer& answer) {
    std::error_code error;
    const auto body =
        web::json::value::parse(utility::string_t(answer.body.begin(), answer.body.end()), error);
    return error ? web::json::value::null() : body;
}

}  // namespace

// The readers' log lines are not looked at here; keep the capture small.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    logging::SetCaptureLimit(16);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto answer = fuzz::AnswerFromInput(data, size);
    web::json::value extracted = web::json::value::string(ZSTR("untouched"));
    const bool accepted = ZelWebService::ExtractSuccData(fuzz::MakeResponse(answer), extracted);

    const auto body = ParsedBody(answer);
    http::ZELHTTPGenericResponse envelope;
    envelope.msg = L"untouched";
    const bool read = ZelPayloadProcessor::ParseZELHTTPGenericResponse(body, envelope);
    if (!read) {
        Require(envelope.code == -1 && envelope.msg == L"untouched" && envelope.data.is_null());
    }

    if (!accepted) {
        Require(extracted.is_string() && extracted.as_string() == ZSTR("untouched"));
    }
    // ExtractSuccData reads the body as UTF-8 whatever the content type says, as parsed above.
    const bool successEnvelope = read && envelope.code == ZelWebService::kSuccessMark;
    Require(accepted == (answer.status == web::http::status_codes::OK && successEnvelope));
    if (accepted) {
        Require(extracted == envelope.data);
    }
    return 0;
}
