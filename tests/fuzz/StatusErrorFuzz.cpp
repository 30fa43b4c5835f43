// Arbitrary answers through the status-error capture of the network library, as ExecuteRequest,
// LogResponse and LogResponseAsync run it. No input may crash, hang, leak or trip a sanitizer. An
// answer outside 2xx leaves the status error with its status in the ErrorCode and its body (up to
// the cap) to be read once more; a 2xx answer leaves both alone.

#include <cpprest/http_client.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "CannedAnswer.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/ResponseBody.h"
#include "ZelNetwork/ZelWebService.h"
#include "zelcompat/StringT.h"

namespace {

using namespace zel;

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The high bit of the first byte repeats the body past the cap, which no mutated input reaches.
void MaybeGrowPastCap(const uint8_t* data, size_t size, fuzz::CannedAnswer& answer) {
    if (size == 0 || (data[0] & 0x80) == 0 || answer.body.empty()) {
        return;
    }
    const std::vector<unsigned char> unit = answer.body;
    while (answer.body.size() <= ZelWebService::kErrorBodyCap) {
        answer.body.insert(answer.body.end(), unit.begin(), unit.end());
    }
}

// The bytes the capture keeps: what the declared length allows, what arrived, up to the cap.
std::vector<unsigned char> KeptBytes(const fuzz::CannedAnswer& answer) {
    size_t kept = std::min(answer.body.size(), ZelWebService::kErrorBodyCap);
    if (const auto declared = answer.DeclaredSize()) {
        kept = static_cast<size_t>(std::min<uint64_t>(kept, *declared));
    }
    return {answer.body.begin(), answer.body.begin() + static_cast<std::ptrdiff_t>(kept)};
}

bool IsSuccess(web::http::status_code status) {
    return status >= 200 && status < 300;
}

void CheckOutcome(const fuzz::CannedAnswer& answer, const web::http::http_response& response,
                  const ErrorCode& err) {
    Require(response.status_code() == answer.status);
    const auto body = response.extract_vector().get();
    if (IsSuccess(answer.status)) {
        Require(err.GetValue() == 0 && !err.GetCategory());
        Require(body == answer.body);
        return;
    }
    Require(err.GetValue() == ZelWebService::kStatusFailure);
    const auto status = std::dynamic_pointer_cast<HttpError>(err.GetCategory());
    Require(status && status->GetName() == ZelWebService::kStatusErrorName &&
            status->GetCode() == answer.status);
    err.GetErrorMessage();
    Require(body == KeptBytes(answer));
}

// A client whose every request gets the canned answer; nothing leaves the process.
struct AnsweringClient {
    web::http::client::http_client client{ZSTR("http://127.0.0.1:9/project")};
    fuzz::AnswerStage stage{client};
};

AnsweringClient& Client() {
    static AnsweringClient answering;
    return answering;
}

void ThroughExecuteRequest(const fuzz::CannedAnswer& answer) {
    auto& answering = Client();
    answering.stage.Serve(answer);
    const std::size_t before = answering.stage.Answered();
    ErrorCode err;
    const auto request = ZelWebService::CreateRequest(
        web::http::methods::GET, L"/v2/projects/p1?token=abc", web::json::value::null());
    const auto response = ZelWebService::ExecuteRequest(answering.client, request, err);
    Require(answering.stage.Answered() == before + 1);
    CheckOutcome(answer, response, err);
}

void ThroughLogResponse(const fuzz::CannedAnswer& answer) {
    const auto request = ZelWebService::CreateRequest(
        web::http::methods::POST, L"/v2/projects?name=a", web::json::value::null());
    ErrorCode err;
    const auto response = fuzz::MakeResponse(answer);
    ZelWebService::LogResponse(response, request, err);
    CheckOutcome(answer, response, err);
    ErrorCode withoutRequest;
    const auto unlogged = fuzz::MakeResponse(answer);
    ZelWebService::LogResponse(unlogged, std::shared_ptr<web::http::http_request>(),
                               withoutRequest);
    CheckOutcome(answer, unlogged, withoutRequest);
}

void ThroughLogResponseAsync(const fuzz::CannedAnswer& answer) {
    const auto request = ZelWebService::CreateRequest(
        web::http::methods::PUT, L"/v2/projects/p1?sig=abc", web::json::value::null());
    auto err = std::make_shared<ErrorCode>();
    const auto response = fuzz::MakeResponse(answer);
    ZelWebService::LogResponseAsync(response, request, err).get();
    CheckOutcome(answer, response, *err);
}

}  // namespace

// The log lines are not looked at here; keep the capture small.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    logging::SetCaptureLimit(16);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto answer = fuzz::AnswerFromInput(data, size);
    MaybeGrowPastCap(data, size, answer);
    ThroughExecuteRequest(answer);
    ThroughLogResponse(answer);
    ThroughLogResponseAsync(answer);
    return 0;
}
