#pragma once

// The payload processor's reader of messages (defined in ZelPayloadProcessorMessage.cpp).
// Every member is type-tested before it is read; none of these readers throws.

#include <cpprest/json.h>

#include <vector>

#include "ZELHTTPPayloadMessage.h"
#include "datamodel/ZelPayloadProcessorFields.h"

namespace zel {
namespace ZelPayloadProcessor {

// Appends one message per element of the body's "data" array; false with a log line and `out`
// untouched when there is no such array.
bool CreateHttpMessagesByJson(const web::json::value& body, std::vector<http::ZELHTTPMessage>& out);

}  // namespace ZelPayloadProcessor
}  // namespace zel
