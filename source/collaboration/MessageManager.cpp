/*
 * Lists messages grouped by type and marks single messages, translating between enum values and
 * the service's texts on the way. The public listings all end in the GetMessages overload with two
 * ids, which clears the caller's map, makes the request and passes the answer to
 * CreateMessageByRequestResult. Marking ends in MarkMessageByGivenStatus. Overloads without an
 * ErrorCode supply a local one and drop it, so their callers learn only success or failure.
 */
#include "collaboration/MessageManager.h"

#include <utility>

#include "ZelLogging/ILogManager.h"
#include "collaboration/Message.h"
#include "datamodel/EnumTexts.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkMessages.h"
#include "webservice/RetriedCall.h"

namespace zel {

// The interface holds no data: its special members only set up or end the interface part.
IMessageManager::IMessageManager() = default;
IMessageManager::IMessageManager(const IMessageManager&) = default;
IMessageManager& IMessageManager::operator=(const IMessageManager&) = default;
IMessageManager::~IMessageManager() = default;

// The manager is created on the first call, and the language makes that initialisation
// thread-safe. The pointer refers to a static object, so callers must not delete it.
IMessageManager* IMessageManager::Get() {
    static MessageManager manager;
    return &manager;
}

namespace {

// The prefix and name are joined as adjacent string literals, so name must be a literal and not a
// variable.
#define MESSAGE_SITE(name) ZEL_API_SITE("zel::MessageManager::" name)

// One table serves both directions, enum to text and text to enum. A new type needs a row here
// before it can be sent or accepted.
const EnumText<EMessageType> kTypeTexts[] = {
    {EMessageType::SYSTEM, L"SYSTEM"},
    {EMessageType::BUSINESS, L"BUSINESS"},
};

// ALL has a row because a listing request can ask for it; MessageStatusFromString rejects it when
// reading an answer.
const EnumText<EMessageStatus> kStatusTexts[] = {
    {EMessageStatus::ALL, L"ALL"},
    {EMessageStatus::READ, L"READ"},
    {EMessageStatus::UNREAD, L"UNREAD"},
};

void LogEmptyId(const wchar_t* line) {
    ILogManager::Get()->Info(line);
}

}  // namespace

MessageManager::~MessageManager() = default;

bool MessageManager::GetMessages(EMessageStatus status, MessagesByType& messages, ErrorCode& err) {
    // Two empty ids mean no restriction to a project or dataset.
    return GetMessages(status, messages, std::wstring(), std::wstring(), err);
}

bool MessageManager::GetMessages(EMessageStatus status, MessagesByType& messages) {
    ErrorCode err;
    return GetMessages(status, messages, err);
}

bool MessageManager::GetMessagesInProject(EMessageStatus status, const std::wstring& projectId,
                                          MessagesByType& messages, ErrorCode& err) {
    // An empty id is left out of the request, so without this check the call would list messages
    // of every project. The early return leaves both messages and err as the caller passed them.
    if (projectId.empty()) {
        LogEmptyId(L"[MessageManager::GetMessagesInProject] projectId is empty");
        return false;
    }
    return GetMessages(status, messages, projectId, std::wstring(), err);
}

bool MessageManager::GetMessagesInProject(EMessageStatus status, const std::wstring& projectId,
                                          MessagesByType& messages) {
    ErrorCode err;
    return GetMessagesInProject(status, projectId, messages, err);
}

bool MessageManager::GetMessagesInDataset(EMessageStatus status, const std::wstring& datasetId,
                                          MessagesByType& messages, ErrorCode& err) {
    // Same guard as for projects: an empty datasetId would otherwise widen the listing beyond one
    // dataset. The map is not cleared on this path.
    if (datasetId.empty()) {
        LogEmptyId(L"[MessageManager::GetMessagesInDataset] datasetId is empty");
        return false;
    }
    return GetMessages(status, messages, std::wstring(), datasetId, err);
}

bool MessageManager::GetMessagesInDataset(EMessageStatus status, const std::wstring& datasetId,
                                          MessagesByType& messages) {
    ErrorCode err;
    return GetMessagesInDataset(status, datasetId, messages, err);
}

bool MessageManager::MarkMessageRead(int messageId, EMessageType type, ErrorCode& err) {
    return MarkMessageByGivenStatus(messageId, type, EMessageStatus::READ, err);
}

bool MessageManager::MarkMessageRead(int messageId, EMessageType type) {
    ErrorCode err;
    return MarkMessageRead(messageId, type, err);
}

// Enum values are turned into the service's texts before the call. For example, MarkMessageRead
// for a BUSINESS message arrives here with READ and sends the texts "BUSINESS" and "READ".
bool MessageManager::MarkMessageByGivenStatus(int messageId, EMessageType type,
                                              EMessageStatus status, ErrorCode& err) {
    const bool marked = RetriedInFrame(MESSAGE_SITE("MarkMessageByGivenStatus"), false,
                                       &ZelWebService::MarkMessageByGivenStatus, err, messageId,
                                       MessageTypeToString(type), MessageStatusToString(status));
    if (!marked) {
        ILogManager::Get()->Error(
            L"[MessageManager::MarkMessageStatus]fail to mark message status");
    }
    return marked;
}

bool MessageManager::GetMessages(EMessageStatus status, MessagesByType& messages,
                                 const std::wstring& projectId, const std::wstring& datasetId,
                                 ErrorCode& err) {
    return ApiImplementationGuard(MESSAGE_SITE("GetMessages"), err, false, [&] {
        // Clearing comes before the request, so a failed request leaves an empty map instead of
        // the results of an earlier listing.
        messages.clear();
        std::vector<http::ZELHTTPMessage> listed;
        if (!http::SendNormalRequestWithRetry(&ZelWebService::GetMessages, false, err,
                                              MessageStatusToString(status), projectId, datasetId,
                                              listed)) {
            ILogManager::Get()->Error(L"fail to get messages");
            return false;
        }
        // A false from the conversion becomes the result of the listing, although the map may then
        // already hold some messages.
        return CreateMessageByRequestResult(listed, messages);
    });
}

bool MessageManager::CreateMessageByRequestResult(const std::vector<http::ZELHTTPMessage>& listed,
                                                  MessagesByType& messages) {
    for (const auto& message : listed) {
        // These starting values only give the out parameters something to refer to; both are
        // overwritten before use, or the loop ends with false.
        EMessageStatus status = EMessageStatus::ALL;
        EMessageType type = EMessageType::SYSTEM;
        if (!MessageStatusFromString(message.messageStatus, status) ||
            !MessageTypeFromString(message.messageType, type)) {
            ILogManager::Get()->Error(
                L"[MessageManager::CreateMessageByRequestResult] translate message type faile");
            return false;
        }
        // Indexing creates the type's list at its first message, so a type with no messages has no
        // key at all. For example, BUSINESS, SYSTEM, BUSINESS gives two keys, with the first and
        // third messages in that order under BUSINESS.
        messages[type].push_back(IMessage::CreateMessage(
            message.messageId, message.title, message.content, message.projectId, message.datasetId,
            type, status, message.resourceId, message.resourceType, message.senderId,
            message.senderAction, message.sendTime));
    }
    return true;
}

std::wstring MessageManager::MessageTypeToString(EMessageType type) {
    return TextOf(kTypeTexts, type);
}

std::wstring MessageManager::MessageStatusToString(EMessageStatus status) {
    return TextOf(kStatusTexts, status);
}

bool MessageManager::MessageTypeFromString(const std::wstring& text, EMessageType& out) {
    return ValueOf(kTypeTexts, text, out);
}

bool MessageManager::MessageStatusFromString(const std::wstring& text, EMessageStatus& out) {
    // The lookup writes to a local first because "ALL" is found in the table and would otherwise
    // reach out before being rejected. So "READ" sets out and gives true, while "ALL" gives false
    // and leaves out alone.
    EMessageStatus status = EMessageStatus::ALL;
    if (!ValueOf(kStatusTexts, text, status) || status == EMessageStatus::ALL) {
        return false;
    }
    out = status;
    return true;
}

}  // namespace zel
