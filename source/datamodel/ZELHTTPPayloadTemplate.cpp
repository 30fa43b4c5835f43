/*
 * Defines the defaulted construction, copy, move and destruction of ZELHTTPPayloadTemplate in one
 * place, so code that uses the type calls these definitions instead of generating its own.
 */
#include "ZELHTTPPayloadTemplate.h"

namespace zel {
namespace http {

ZELHTTPPayloadTemplate::ZELHTTPPayloadTemplate() = default;
ZELHTTPPayloadTemplate::ZELHTTPPayloadTemplate(const ZELHTTPPayloadTemplate& other) = default;
ZELHTTPPayloadTemplate::ZELHTTPPayloadTemplate(ZELHTTPPayloadTemplate&& other) noexcept = default;
ZELHTTPPayloadTemplate& ZELHTTPPayloadTemplate::operator=(const ZELHTTPPayloadTemplate& other) =
    default;
ZELHTTPPayloadTemplate& ZELHTTPPayloadTemplate::operator=(ZELHTTPPayloadTemplate&& other) noexcept =
    default;
ZELHTTPPayloadTemplate::~ZELHTTPPayloadTemplate() = default;

}  // namespace http
}  // namespace zel
