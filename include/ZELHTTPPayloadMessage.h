#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ZelSDKExport.h"

namespace zel {
namespace http {

// One message of the user's message list.
struct ZELHTTPMessage {
    int messageId = -1;  // -1 when the service sent no integer id
    std::wstring title;
    std::wstring content;
    std::wstring projectId;
    std::wstring datasetId;
    std::wstring messageType;    // "SYSTEM" or "BUSINESS"
    std::wstring messageStatus;  // "READ" or "UNREAD"
    std::wstring resourceId;
    std::wstring resourceType;
    std::wstring senderId;
    std::wstring senderAction;
    std::wstring sendTime;
};

// One content of a public message record.
struct ZELSDK_API ZELHTTPPayloadMessageContent {
    std::wstring content;
    std::wstring producerType;
    std::wstring consumerType;
    bool hasRead = false;
    bool deleted = false;
    int64_t createTimestamp = 0;
    int64_t updateTimestamp = 0;

    ZELHTTPPayloadMessageContent();
    ZELHTTPPayloadMessageContent(const ZELHTTPPayloadMessageContent& other);
    ZELHTTPPayloadMessageContent(ZELHTTPPayloadMessageContent&& other) noexcept;
    ZELHTTPPayloadMessageContent& operator=(const ZELHTTPPayloadMessageContent& other);
    ZELHTTPPayloadMessageContent& operator=(ZELHTTPPayloadMessageContent&& other) noexcept;
    ~ZELHTTPPayloadMessageContent();
};

// A public message record with its contents.
struct ZELSDK_API ZELHTTPPayloadMessage {
    bool empty = false;
    std::wstring producerSourceId;
    std::wstring producerType;
    std::wstring consumerId;
    std::wstring consumerType;
    std::vector<ZELHTTPPayloadMessageContent> contents;

    ZELHTTPPayloadMessage();
    ZELHTTPPayloadMessage(const ZELHTTPPayloadMessage& other);
    ZELHTTPPayloadMessage(ZELHTTPPayloadMessage&& other) noexcept;
    ZELHTTPPayloadMessage& operator=(const ZELHTTPPayloadMessage& other);
    ZELHTTPPayloadMessage& operator=(ZELHTTPPayloadMessage&& other) noexcept;
    ~ZELHTTPPayloadMessage();
};

}  // namespace http
}  // namespace zel
