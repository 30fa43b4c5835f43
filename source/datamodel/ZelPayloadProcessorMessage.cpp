/*
 * Converts the "data" array of a message answer into message records through one member table,
 * adding them to the caller's vector. The envelope's code is not consulted; only the shape of
 * "data" decides success.
 */
#include "datamodel/ZelPayloadProcessorMessage.h"
#include "ZelLogging/ILogManager.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

namespace {

using http::ZELHTTPMessage;

// Elements without the keys still give a record, with empty texts and the id -1.
const Member<ZELHTTPMessage> kMessageMembers[] = {
    {ZSTR("messageId"), AsInt32<&ZELHTTPMessage::messageId>},
    {ZSTR("title"), AsText<&ZELHTTPMessage::title>},
    {ZSTR("content"), AsText<&ZELHTTPMessage::content>},
    {ZSTR("projectId"), AsText<&ZELHTTPMessage::projectId>},
    {ZSTR("datasetId"), AsText<&ZELHTTPMessage::datasetId>},
    {ZSTR("messageType"), AsText<&ZELHTTPMessage::messageType>},
    {ZSTR("messageStatus"), AsText<&ZELHTTPMessage::messageStatus>},
    {ZSTR("resourceId"), AsText<&ZELHTTPMessage::resourceId>},
    {ZSTR("resourceType"), AsText<&ZELHTTPMessage::resourceType>},
    {ZSTR("senderId"), AsText<&ZELHTTPMessage::senderId>},
    {ZSTR("senderAction"), AsText<&ZELHTTPMessage::senderAction>},
    {ZSTR("sendTime"), AsText<&ZELHTTPMessage::sendTime>},
};

// Starts from a fresh record for each element, so no text carries over from the message before.
ZELHTTPMessage ReadMessage(const web::json::value& element) {
    return RecordByMembers<ZELHTTPMessage>(element, kMessageMembers);
}

}  // namespace

bool CreateHttpMessagesByJson(const web::json::value& body,
                              std::vector<http::ZELHTTPMessage>& out) {
    const auto* data = FindField(body, ZSTR("data"));
    // This test has to come before AppendArray, which ignores a non-array silently and would leave
    // the failure unreported. An empty array is a success that adds nothing.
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
