#include <string>
#include <vector>

#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/NetworkMessages.h"
#include "webservice/RequestCore.h"
#include "webservice/ServiceAnswer.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {

namespace rc = core;

namespace {

using web::http::methods;

// The state text that asks for messages in every state: no "status" goes out.
const std::wstring kEveryState = L"ALL";

// "/messages" with the filters that apply, in the order status, projectId, datasetId.
std::wstring MessagesPath(const std::wstring& status, const std::wstring& projectId,
                          const std::wstring& datasetId) {
    rc::RequestPath path(Endpoint::Messages);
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

// The mark 10000, the body logged when it lacks it.
constexpr rc::AnswerRule kMarkAnswer =
    rc::Answer::MarkedBody.LoggingOnRefusal(rc::RefusalLog::NotNormal);

}  // namespace

bool GetMessages(ErrorCode& err, const std::wstring& status, const std::wstring& projectId,
                 const std::wstring& datasetId, std::vector<http::ZELHTTPMessage>& out) {
    out.clear();
    const auto response = rc::ServiceRequest(ServiceKey::Message, methods::GET,
                                             MessagesPath(status, projectId, datasetId))
                              .Send(err);
    const auto answer =
        rc::ReadAnswer(response, rc::Answer::WholeBody, L"ZelWebService::GetMessages");
    if (!answer) {
        return false;
    }
    // An answer without a "data" array still counts as read; the reader logs it.
    ZelPayloadProcessor::CreateHttpMessagesByJson(answer.Payload(), out);
    return true;
}

bool MarkMessageByGivenStatus(ErrorCode& err, int messageId, const std::wstring& type,
                              const std::wstring& status) {
    const auto path = rc::RequestPath(Endpoint::MessageMark)
                          .Fill(L"{type}", type)
                          .Fill(L"{messageId}", std::to_wstring(messageId))
                          .Fill(L"{status}", status);
    const auto response = rc::ServiceRequest(ServiceKey::Message, methods::PUT, path).Send(err);
    return rc::ReadAnswer(response, kMarkAnswer, L"ZelWebService::MarkMessageByGivenStatus")
        .Accepted();
}

}  // namespace ZelWebService
}  // namespace zel
