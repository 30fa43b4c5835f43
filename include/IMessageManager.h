#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "IMessage.h"
#include "ZelSDKExport.h"

namespace zel {

// The signed-in user's messages grouped by type; within a type in the service's order.
using MessagesByType = std::map<EMessageType, std::vector<std::shared_ptr<IMessage>>>;

// Lists the user's messages and marks them read. Every operation blocks on the caller's thread.
// A listing replaces the map's contents once its arguments pass the checks.
class ZELSDK_API IMessageManager {
public:
    IMessageManager();
    IMessageManager(const IMessageManager& other);
    IMessageManager& operator=(const IMessageManager& other);

    // The one manager; never null.
    static IMessageManager* Get();

    virtual bool GetMessages(EMessageStatus status, MessagesByType& messages, ErrorCode& err) = 0;
    virtual bool GetMessages(EMessageStatus status, MessagesByType& messages) = 0;
    // An empty project id is refused with false, the map and `err` untouched.
    virtual bool GetMessagesInProject(EMessageStatus status, const std::wstring& projectId,
                                      MessagesByType& messages, ErrorCode& err) = 0;
    virtual bool GetMessagesInProject(EMessageStatus status, const std::wstring& projectId,
                                      MessagesByType& messages) = 0;
    // An empty dataset id is refused with false, the map and `err` untouched.
    virtual bool GetMessagesInDataset(EMessageStatus status, const std::wstring& datasetId,
                                      MessagesByType& messages, ErrorCode& err) = 0;
    virtual bool GetMessagesInDataset(EMessageStatus status, const std::wstring& datasetId,
                                      MessagesByType& messages) = 0;
    virtual bool MarkMessageRead(int messageId, EMessageType type, ErrorCode& err) = 0;
    virtual bool MarkMessageRead(int messageId, EMessageType type) = 0;

    virtual ~IMessageManager();
};

}  // namespace zel
