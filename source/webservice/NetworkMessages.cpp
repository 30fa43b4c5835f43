#include <string>
#include <vector>

#include "ZelLogging/ILogManager.h"
#include "ZelNetwork/Sanitizer.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/NetworkMessages.h"
#include "webservice/RequestCore.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {

using namespace core;

namespace {

using web::http::methods;

// The state text that asks for messages in every state: no "status" goes out.
const std::wstring kEveryState = L"ALL";

// "/messages" with the filters that apply, in the order status, projectId, datasetId.
std::wstring MessagesPath(const std::wstring& status, const std::wstring& projectId,
                          const std::wstring& datasetId) {
    RequestPath path(Endpoint::Messages);
    if (status != kEveryState) {
        path.Query(L"status", status);
    }
    if (!projectId.empty()) {
        path.Query(L"projectId", projectId);
    }
    if (!datasetId.empty()) {
        path.Query(L"datasetId", datasetId);
    }
    return path.Text();
}

}  // namespace

bool GetMessages(ErrorCode& err, const std::wstring& status, const std::wstring& projectId,
                 const std::wstring& datasetId, std::vector<http::ZELHTTPMessage>& out) {
    out.clear();
    const auto response = ServiceRequest(ServiceKey::Message, methods::GET,
                                         MessagesPath(status, projectId, datasetId))
                              .Send(err);
    if (!CheckStatus(response, L"ZelWebService::GetMessages")) {
        return false;
    }
    // An answer without a "data" array still counts as read; the reader logs it.
    ZelPayloadProcessor::CreateHttpMessagesByJson(ReadJson(response), out);
    return true;
}

bool MarkMessageByGivenStatus(ErrorCode& err, int messageId, const std::wstring& type,
                              const std::wstring& status) {
    const auto path = RequestPath(Endpoint::MessageMark)
                          .Fill(L"{type}", type)
                          .Fill(L"{messageId}", std::to_wstring(messageId))
                          .Fill(L"{status}", status);
    const auto response = ServiceRequest(ServiceKey::Message, methods::PUT, path).Send(err);
    const std::wstring logName = L"ZelWebService::MarkMessageByGivenStatus";
    if (!CheckStatus(response, logName)) {
        return false;
    }
    const auto answer = ReadJson(response);
    if (HasSuccessMark(answer)) {
        return true;
    }
    ILogManager::Get()->Error(logName + L" - response is not normal: " +
                              SanitizeText(fromStringT(answer.serialize())));
    return false;
}

}  // namespace ZelWebService
}  // namespace zel
