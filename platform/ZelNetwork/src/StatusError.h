#pragma once

#include <cpprest/http_msg.h>
#include <pplx/pplxtasks.h>

#include <memory>
#include <vector>

#include "Bedrock/ErrorCode.h"

namespace zel::network {

bool IsSuccessStatus(web::http::status_code status);

// Makes `bytes` the answer's body again (same content type, none when it had none), for a body
// read ahead of its reader. The response is a shared handle: every copy sees the new body.
void SetBodyBack(web::http::http_response& response, std::vector<unsigned char> bytes);

// For an answer outside 2xx: reads the head of the body (ZelWebService::kErrorBodyCap), sets it
// back (same bytes, same content type) so the caller can still read it once, and leaves the status
// error in err with the body as its text, sanitized (values the request sent are masked where the
// body echoes them; `request` may be null). A 2xx answer is left alone.
void CaptureStatusError(const web::http::http_response& response,
                        const web::http::http_request* request, ErrorCode& err);

// The same without waiting for the body: the task ends once err is written.
pplx::task<void> CaptureStatusErrorAsync(const web::http::http_response& response,
                                         std::shared_ptr<const web::http::http_request> request,
                                         std::shared_ptr<ErrorCode> err);

}  // namespace zel::network
