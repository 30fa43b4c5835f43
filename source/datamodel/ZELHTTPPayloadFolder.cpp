/*
 * Gives ZELHTTPPayloadFolder its construction, copy, move and destruction as defaulted definitions
 * outside the class, so a field added to the class is copied and moved without a change here.
 */
#include "ZELHTTPPayloadFolder.h"

namespace zel {
namespace http {

ZELHTTPPayloadFolder::ZELHTTPPayloadFolder() = default;
ZELHTTPPayloadFolder::ZELHTTPPayloadFolder(const ZELHTTPPayloadFolder& other) = default;
ZELHTTPPayloadFolder::ZELHTTPPayloadFolder(ZELHTTPPayloadFolder&& other) noexcept = default;
ZELHTTPPayloadFolder& ZELHTTPPayloadFolder::operator=(const ZELHTTPPayloadFolder& other) = default;
ZELHTTPPayloadFolder& ZELHTTPPayloadFolder::operator=(ZELHTTPPayloadFolder&& other) noexcept =
    default;
ZELHTTPPayloadFolder::~ZELHTTPPayloadFolder() = default;

}  // namespace http
}  // namespace zel
