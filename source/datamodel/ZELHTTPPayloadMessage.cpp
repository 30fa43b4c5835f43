/*
 * Defines the value semantics of the message payload and of its content type, each member by
 * member. The two types are handled separately, and neither definition does work beyond what its
 * fields do themselves.
 */
#include "ZELHTTPPayloadMessage.h"

namespace zel {
namespace http {

ZELHTTPPayloadMessageContent::ZELHTTPPayloadMessageContent() = default;
ZELHTTPPayloadMessageContent::ZELHTTPPayloadMessageContent(
    const ZELHTTPPayloadMessageContent& other) = default;
ZELHTTPPayloadMessageContent::ZELHTTPPayloadMessageContent(
    ZELHTTPPayloadMessageContent&& other) noexcept = default;
ZELHTTPPayloadMessageContent& ZELHTTPPayloadMessageContent::operator=(
    const ZELHTTPPayloadMessageContent& other) = default;
// The noexcept is a promise made for the fields too: if the move of one of them threw, the program
// would end in std::terminate.
ZELHTTPPayloadMessageContent& ZELHTTPPayloadMessageContent::operator=(
    ZELHTTPPayloadMessageContent&& other) noexcept = default;
ZELHTTPPayloadMessageContent::~ZELHTTPPayloadMessageContent() = default;

ZELHTTPPayloadMessage::ZELHTTPPayloadMessage() = default;
ZELHTTPPayloadMessage::ZELHTTPPayloadMessage(const ZELHTTPPayloadMessage& other) = default;
ZELHTTPPayloadMessage::ZELHTTPPayloadMessage(ZELHTTPPayloadMessage&& other) noexcept = default;
ZELHTTPPayloadMessage& ZELHTTPPayloadMessage::operator=(const ZELHTTPPayloadMessage& other) =
    default;
ZELHTTPPayloadMessage& ZELHTTPPayloadMessage::operator=(ZELHTTPPayloadMessage&& other) noexcept =
    default;
ZELHTTPPayloadMessage::~ZELHTTPPayloadMessage() = default;

}  // namespace http
}  // namespace zel
