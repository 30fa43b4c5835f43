/*
 * Declares the concrete message behind IMessage: one constructor takes every value, and const
 * getters read them back. Texts are held by value and returned by reference, so reading copies
 * nothing but ties the reference to the object's lifetime.
 */
#pragma once

#include <string>

#include "IMessage.h"

namespace zel {

// One message as the service listed it; immutable.
class Message : public IMessage {
public:
    // There is no default constructor and no default argument, so a caller must supply a value for
    // every field, even if it is an empty text.
    Message(int messageId, const std::wstring& title, const std::wstring& content,
            const std::wstring& projectId, const std::wstring& datasetId, EMessageType type,
            EMessageStatus status, const std::wstring& resourceId, const std::wstring& resourceType,
            const std::wstring& senderId, const std::wstring& senderAction,
            const std::wstring& sendTime);

    int GetMessageId() const override;
    const std::wstring& GetTitle() const override;
    const std::wstring& GetContent() const override;
    const std::wstring& GetProjectId() const override;
    const std::wstring& GetDatasetId() const override;
    EMessageType GetMessageType() const override;
    EMessageStatus GetMessageStatus() const override;
    const std::wstring& GetResourceId() const override;
    const std::wstring& GetResourceType() const override;
    const std::wstring& GetSenderId() const override;
    const std::wstring& GetSenderAction() const override;
    const std::wstring& GetSendTime() const override;

private:
    // Fields are initialised in this declaration order, whatever the initializer list says. Keep
    // both orders the same when adding one, or compilers may warn about the mismatch.
    int m_messageId;
    std::wstring m_title;
    std::wstring m_content;
    std::wstring m_projectId;
    std::wstring m_datasetId;
    EMessageType m_type;
    EMessageStatus m_status;
    std::wstring m_resourceId;
    std::wstring m_resourceType;
    std::wstring m_senderId;
    std::wstring m_senderAction;
    // Kept as the text that was passed in; it is not parsed into a time value here.
    std::wstring m_sendTime;
};

}  // namespace zel
