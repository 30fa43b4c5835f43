#include "ZelLogging/ILogManager.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

namespace {

using http::ZELHTTPMessage;

const TextMember<ZELHTTPMessage> kMessageTexts[] = {
    {_XPLATSTR("title"), &ZELHTTPMessage::title},
    {_XPLATSTR("content"), &ZELHTTPMessage::content},
    {_XPLATSTR("projectId"), &ZELHTTPMessage::projectId},
    {_XPLATSTR("datasetId"), &ZELHTTPMessage::datasetId},
    {_XPLATSTR("messageType"), &ZELHTTPMessage::messageType},
    {_XPLATSTR("messageStatus"), &ZELHTTPMessage::messageStatus},
    {_XPLATSTR("resourceId"), &ZELHTTPMessage::resourceId},
    {_XPLATSTR("resourceType"), &ZELHTTPMessage::resourceType},
    {_XPLATSTR("senderId"), &ZELHTTPMessage::senderId},
    {_XPLATSTR("senderAction"), &ZELHTTPMessage::senderAction},
    {_XPLATSTR("sendTime"), &ZELHTTPMessage::sendTime},
};

// Elements without the keys still give a record, with empty texts and the id -1.
ZELHTTPMessage ReadMessage(const web::json::value& element) {
    ZELHTTPMessage message;
    message.messageId = GetIntegerField(element, _XPLATSTR("messageId"));
    ReadTextMembers(element, kMessageTexts, message);
    return message;
}

}  // namespace

bool CreateHttpMessagesByJson(const web::json::value& body,
                              std::vector<http::ZELHTTPMessage>& out) {
    const auto* data = FindField(body, _XPLATSTR("data"));
    if (data == nullptr || !data->is_array()) {
        ILogManager::Get()->Error(
            L"[ZelPayloadProcessor::CreateHttpMessagesByJson] get error data structure");
        return false;
    }
    AppendArray(*data, out, ReadMessage);
    return true;
}

}  // namespace ZelPayloadProcessor
}  // namespace zel
