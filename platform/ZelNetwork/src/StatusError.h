#pragma once

#include <cpprest/http_msg.h>

#include "Bedrock/ErrorCode.h"

namespace zel::network {

bool IsSuccessStatus(web::http::status_code status);

// For an answer outside 2xx: reads the head of the body (ZelWebService::kErrorBodyCap), sets it
// back (same bytes, same content type) so the caller can still read it once, and leaves the status
// error with the body as its text in err. A 2xx answer is left alone.
void CaptureStatusError(const web::http::http_response& response, ErrorCode& err);

}  // namespace zel::network
