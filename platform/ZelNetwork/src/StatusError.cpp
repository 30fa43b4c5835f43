#include "StatusError.h"

#include <cpprest/containerstream.h>

#include <memory>
#include <string>
#include <vector>

#include "Bedrock/Utils.h"
#include "ZelNetwork/ResponseBody.h"
#include "ZelNetwork/ZelWebService.h"

namespace zel::network {
namespace {

// The head of the body that came with the answer, enough for the log and the message: an error
// body of any size costs at most the cap. A body that breaks off mid-way gives what arrived, so
// the status is still reported.
std::vector<unsigned char> ReadBody(web::http::http_response& response) {
    try {
        return ZelWebService::ReadBodyPrefix(response, ZelWebService::kErrorBodyCap).get();
    } catch (const std::exception&) {
        return {};
    }
}

void SetBodyBack(web::http::http_response& response, std::vector<unsigned char> bytes) {
    auto& headers = response.headers();
    const bool hadContentType = headers.has(web::http::header_names::content_type);
    const utility::string_t contentType = headers.content_type();
    const auto size = bytes.size();
    response.set_body(concurrency::streams::bytestream::open_istream(std::move(bytes)), size,
                      contentType);
    if (!hadContentType) {
        headers.remove(web::http::header_names::content_type);
    }
}

}  // namespace

bool IsSuccessStatus(web::http::status_code status) {
    return status >= 200 && status < 300;
}

void CaptureStatusError(const web::http::http_response& response, ErrorCode& err) {
    const auto status = response.status_code();
    if (IsSuccessStatus(status)) {
        return;
    }
    // The response is a shared handle: resetting the body on a copy resets it for the caller.
    web::http::http_response shared = response;
    std::vector<unsigned char> bytes = ReadBody(shared);
    const std::wstring text = utils::Utf8ToUnicode(std::string(bytes.begin(), bytes.end()));
    SetBodyBack(shared, std::move(bytes));
    err.Assign(ZelWebService::kStatusFailure,
               std::make_shared<HttpError>(ZelWebService::kStatusErrorName, text, status, 0));
}

}  // namespace zel::network
