#pragma once

// The payload processor's reader of issue lists (defined in ZelPayloadProcessorIssue.cpp).
// Every member is type-tested before it is read; none of these readers throws.

#include <cpprest/json.h>

#include "ZELHTTPIssue.h"
#include "datamodel/ZelPayloadProcessorFields.h"

namespace zel {
namespace ZelPayloadProcessor {

// The whole answer of an issue list: code (-1 unless an integer) and msg always, then "data"
// when it is an array (the list replaced; otherwise kept). An issue's datasetId becomes that of
// its last relation dataset whose "isCurrent" is the integer 1. False, with `ack` untouched,
// only when the body is no object. The code is not tested here.
bool CreateIssuesByJson(const web::json::value& body, http::ZELHTTPQueryIssueAck& ack);

}  // namespace ZelPayloadProcessor
}  // namespace zel
