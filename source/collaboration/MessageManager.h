#pragma once

#include <string>
#include <vector>

#include "IMessageManager.h"
#include "ZELHTTPPayloadMessage.h"

namespace zel {

// The message manager: no state; every listing and mark is one retried service call.
class MessageManager : public IMessageManager {
public:
    bool GetMessages(EMessageStatus status, MessagesByType& messages, ErrorCode& err) override;
    bool GetMessages(EMessageStatus status, MessagesByType& messages) override;
    bool GetMessagesInProject(EMessageStatus status, const std::wstring& projectId,
                              MessagesByType& messages, ErrorCode& err) override;
    bool GetMessagesInProject(EMessageStatus status, const std::wstring& projectId,
                              MessagesByType& messages) override;
    bool GetMessagesInDataset(EMessageStatus status, const std::wstring& datasetId,
                              MessagesByType& messages, ErrorCode& err) override;
    bool GetMessagesInDataset(EMessageStatus status, const std::wstring& datasetId,
                              MessagesByType& messages) override;
    bool MarkMessageRead(int messageId, EMessageType type, ErrorCode& err) override;
    bool MarkMessageRead(int messageId, EMessageType type) override;

    ~MessageManager() override;

    virtual bool MarkMessageByGivenStatus(int messageId, EMessageType type, EMessageStatus status,
                                          ErrorCode& err);

    // Every listing: the map is cleared, then filled from the service's list; empty ids are
    // left out of the request.
    bool GetMessages(EMessageStatus status, MessagesByType& messages, const std::wstring& projectId,
                     const std::wstring& datasetId, ErrorCode& err);
    // Groups the service's messages by type in list order; stops with false at the first whose
    // type or status text is unknown, keeping those converted before it.
    bool CreateMessageByRequestResult(const std::vector<http::ZELHTTPMessage>& listed,
                                      MessagesByType& messages);

    // The service's texts, exact and case-sensitive; a value outside the tables gives "".
    std::wstring MessageTypeToString(EMessageType type);
    std::wstring MessageStatusToString(EMessageStatus status);
    // False, `out` untouched, for any other text; "ALL" is no status a message can have.
    bool MessageTypeFromString(const std::wstring& text, EMessageType& out);
    bool MessageStatusFromString(const std::wstring& text, EMessageStatus& out);
};

}  // namespace zel
