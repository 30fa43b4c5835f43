#pragma once

// Web service operations: messages (defined in NetworkMessages.cpp).

#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ZELHTTPPayloadMessage.h"

namespace zel {
namespace ZelWebService {

// Under "message"; failure lines carry no tag.

// GET "/messages" with "status" (unless the state is exactly "ALL"), "projectId" and
// "datasetId" (each when not empty). `out` is emptied first; a 200 answer gives true and the
// messages of its "data" array.
bool GetMessages(ErrorCode& err, const std::wstring& status, const std::wstring& projectId,
                 const std::wstring& datasetId, std::vector<http::ZELHTTPMessage>& out);
// PUT "/messages/{type}/{messageId}/mark/{status}"; true for a 200 answer with the mark 10000,
// otherwise "ZelWebService::MarkMessageByGivenStatus - response is not normal: " and the body.
bool MarkMessageByGivenStatus(ErrorCode& err, int messageId, const std::wstring& type,
                              const std::wstring& status);

}  // namespace ZelWebService
}  // namespace zel
