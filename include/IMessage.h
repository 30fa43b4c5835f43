#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ZelSDKExport.h"

namespace zel {

// The kind of a message; its text is what the service sends and expects.
enum class EMessageType : int32_t {
    SYSTEM = 0,    // "SYSTEM"
    BUSINESS = 1,  // "BUSINESS"
};

// The reading status of a message; ALL asks for messages in every status.
enum class EMessageStatus : int32_t {
    ALL = 0,     // "ALL"
    READ = 1,    // "READ"
    UNREAD = 2,  // "UNREAD"
};

// One notification message, tied to a project, a dataset and a resource. Immutable.
class ZELSDK_API IMessage {
public:
    IMessage();
    IMessage(const IMessage& other);
    IMessage& operator=(const IMessage& other);

    // A message holding copies of the given values; never empty.
    static std::shared_ptr<IMessage> CreateMessage(
        int messageId, const std::wstring& title, const std::wstring& content,
        const std::wstring& projectId, const std::wstring& datasetId, EMessageType type,
        EMessageStatus status, const std::wstring& resourceId, const std::wstring& resourceType,
        const std::wstring& senderId, const std::wstring& senderAction,
        const std::wstring& sendTime);

    virtual int GetMessageId() const = 0;
    virtual const std::wstring& GetTitle() const = 0;
    virtual const std::wstring& GetContent() const = 0;
    virtual const std::wstring& GetProjectId() const = 0;
    virtual const std::wstring& GetDatasetId() const = 0;
    virtual EMessageType GetMessageType() const = 0;
    virtual EMessageStatus GetMessageStatus() const = 0;
    virtual const std::wstring& GetResourceId() const = 0;
    virtual const std::wstring& GetResourceType() const = 0;
    virtual const std::wstring& GetSenderId() const = 0;
    virtual const std::wstring& GetSenderAction() const = 0;
    // The service's text as received.
    virtual const std::wstring& GetSendTime() const = 0;

    virtual ~IMessage();
};

}  // namespace zel
