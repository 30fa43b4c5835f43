#include "StatusError.h"

#include <cpprest/containerstream.h>

#include <memory>
#include <string>
#include <vector>

#include "Bedrock/Utils.h"
#include "ZelNetwork/ResponseBody.h"
#include "ZelNetwork/Sanitizer.h"
#include "ZelNetwork/ZelWebService.h"

namespace zel::network {
namespace {

// The head of the body that came with the answer, enough for the log and the message: an error
// body of any size costs at most the cap. A body that breaks off mid-way gives what arrived, so
// the status is still reported.
pplx::task<std::vector<unsigned char>> ReadBodyHead(const web::http::http_response& response) {
    try {
        return ZelWebService::ReadBodyPrefix(response, ZelWebService::kErrorBodyCap)
            .then([](pplx::task<std::vector<unsigned char>> read) {
                try {
                    return read.get();
                } catch (const std::exception&) {
                    return std::vector<unsigned char>();
                }
            });
    } catch (const std::exception&) {
        return pplx::task_from_result(std::vector<unsigned char>());
    }
}

void AssignStatusError(const web::http::http_response& response, std::vector<unsigned char> bytes,
                       const web::http::http_request* request, ErrorCode& err) {
    const std::wstring body = utils::Utf8ToUnicode(std::string(bytes.begin(), bytes.end()));
    const std::wstring text = request ? ZelWebService::SanitizeAnswerText(body, *request)
                                      : ZelWebService::SanitizeText(body);
    // The response is a shared handle: resetting the body on a copy resets it for the caller.
    web::http::http_response shared = response;
    SetBodyBack(shared, std::move(bytes));
    err.Assign(ZelWebService::kStatusFailure,
               std::make_shared<HttpError>(ZelWebService::kStatusErrorName, text,
                                           response.status_code(), 0));
}

}  // namespace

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

bool IsSuccessStatus(web::http::status_code status) {
    return status >= 200 && status < 300;
}

void CaptureStatusError(const web::http::http_response& response,
                        const web::http::http_request* request, ErrorCode& err) {
    if (!IsSuccessStatus(response.status_code())) {
        AssignStatusError(response, ReadBodyHead(response).get(), request, err);
    }
}

pplx::task<void> CaptureStatusErrorAsync(const web::http::http_response& response,
                                         std::shared_ptr<const web::http::http_request> request,
                                         std::shared_ptr<ErrorCode> err) {
    if (IsSuccessStatus(response.status_code())) {
        return pplx::task_from_result();
    }
    return ReadBodyHead(response).then([response, request, err](std::vector<unsigned char> bytes) {
        AssignStatusError(response, std::move(bytes), request.get(), *err);
    });
}

}  // namespace zel::network
