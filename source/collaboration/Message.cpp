/*
 * Builds message objects and hands them out through the IMessage interface. CreateMessage forwards
 * its twelve arguments to the Message constructor, which copies them into fields, and the getters
 * then read those fields. There are no setters, so different content or a different status means
 * creating another object.
 */
#include "collaboration/Message.h"

#include <memory>

namespace zel {

// The interface holds no data: its special members only set up or end the interface part.
IMessage::IMessage() = default;
IMessage::IMessage(const IMessage&) = default;
IMessage& IMessage::operator=(const IMessage&) = default;
IMessage::~IMessage() = default;

// Callers receive the interface type and share ownership of the result, so they need not know the
// concrete class.
std::shared_ptr<IMessage> IMessage::CreateMessage(
    int messageId, const std::wstring& title, const std::wstring& content,
    const std::wstring& projectId, const std::wstring& datasetId, EMessageType type,
    EMessageStatus status, const std::wstring& resourceId, const std::wstring& resourceType,
    const std::wstring& senderId, const std::wstring& senderAction, const std::wstring& sendTime) {
    // Argument order must match the constructor exactly: title, content, projectId and datasetId
    // are neighbours of one type, and a swap would still compile.
    return std::make_shared<Message>(messageId, title, content, projectId, datasetId, type, status,
                                     resourceId, resourceType, senderId, senderAction, sendTime);
}

// Texts are copied, so the message does not depend on the caller's strings staying alive. Nothing
// is checked here: empty ids and any enum value are stored as given.
Message::Message(int messageId, const std::wstring& title, const std::wstring& content,
                 const std::wstring& projectId, const std::wstring& datasetId, EMessageType type,
                 EMessageStatus status, const std::wstring& resourceId,
                 const std::wstring& resourceType, const std::wstring& senderId,
                 const std::wstring& senderAction, const std::wstring& sendTime)
    : m_messageId(messageId),
      m_title(title),
      m_content(content),
      m_projectId(projectId),
      m_datasetId(datasetId),
      m_type(type),
      m_status(status),
      m_resourceId(resourceId),
      m_resourceType(resourceType),
      m_senderId(senderId),
      m_senderAction(senderAction),
      m_sendTime(sendTime) {}

int Message::GetMessageId() const {
    return m_messageId;
}

// This and the other text getters return a reference into the object, valid only while the message
// lives. Copy the text if it must outlast the last shared_ptr.
const std::wstring& Message::GetTitle() const {
    return m_title;
}

const std::wstring& Message::GetContent() const {
    return m_content;
}

const std::wstring& Message::GetProjectId() const {
    return m_projectId;
}

const std::wstring& Message::GetDatasetId() const {
    return m_datasetId;
}

EMessageType Message::GetMessageType() const {
    return m_type;
}

// Gives the status passed at construction. Marking a message through the manager works by id and
// leaves this object as it was.
EMessageStatus Message::GetMessageStatus() const {
    return m_status;
}

const std::wstring& Message::GetResourceId() const {
    return m_resourceId;
}

const std::wstring& Message::GetResourceType() const {
    return m_resourceType;
}

const std::wstring& Message::GetSenderId() const {
    return m_senderId;
}

const std::wstring& Message::GetSenderAction() const {
    return m_senderAction;
}

const std::wstring& Message::GetSendTime() const {
    return m_sendTime;
}

}  // namespace zel
