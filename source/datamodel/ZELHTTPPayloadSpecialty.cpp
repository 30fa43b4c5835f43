/*
 * Defines the defaulted special members of the specialty payload and of three font payloads. The
 * four types share no state here and are independent of each other; each is a plain value whose
 * copy, move and destruction follow its fields.
 */
#include "ZELHTTPPayloadSpecialty.h"

namespace zel {
namespace http {

ZELHTTPPayloadSpecialty::ZELHTTPPayloadSpecialty() = default;
// Copies field by field, so a raw pointer field would be shared by both objects while a string or
// container field would be duplicated.
ZELHTTPPayloadSpecialty::ZELHTTPPayloadSpecialty(const ZELHTTPPayloadSpecialty& other) = default;
ZELHTTPPayloadSpecialty::ZELHTTPPayloadSpecialty(ZELHTTPPayloadSpecialty&& other) noexcept =
    default;
ZELHTTPPayloadSpecialty& ZELHTTPPayloadSpecialty::operator=(const ZELHTTPPayloadSpecialty& other) =
    default;
ZELHTTPPayloadSpecialty& ZELHTTPPayloadSpecialty::operator=(
    ZELHTTPPayloadSpecialty&& other) noexcept = default;
ZELHTTPPayloadSpecialty::~ZELHTTPPayloadSpecialty() = default;

ZELHTTPPayloadFontInfo::ZELHTTPPayloadFontInfo() = default;
ZELHTTPPayloadFontInfo::ZELHTTPPayloadFontInfo(const ZELHTTPPayloadFontInfo& other) = default;
// Being noexcept lets std::vector move the elements when it grows; without it, a copyable type
// whose move may throw is copied instead.
ZELHTTPPayloadFontInfo::ZELHTTPPayloadFontInfo(ZELHTTPPayloadFontInfo&& other) noexcept = default;
ZELHTTPPayloadFontInfo& ZELHTTPPayloadFontInfo::operator=(const ZELHTTPPayloadFontInfo& other) =
    default;
ZELHTTPPayloadFontInfo& ZELHTTPPayloadFontInfo::operator=(ZELHTTPPayloadFontInfo&& other) noexcept =
    default;
ZELHTTPPayloadFontInfo::~ZELHTTPPayloadFontInfo() = default;

ZELHTTPPayloadFontInfoAck::ZELHTTPPayloadFontInfoAck() = default;
ZELHTTPPayloadFontInfoAck::ZELHTTPPayloadFontInfoAck(const ZELHTTPPayloadFontInfoAck& other) =
    default;
ZELHTTPPayloadFontInfoAck::ZELHTTPPayloadFontInfoAck(ZELHTTPPayloadFontInfoAck&& other) noexcept =
    default;
ZELHTTPPayloadFontInfoAck& ZELHTTPPayloadFontInfoAck::operator=(
    const ZELHTTPPayloadFontInfoAck& other) = default;
// What the source holds afterwards is decided by each field's own move, so assign to it or destroy
// it before relying on its content.
ZELHTTPPayloadFontInfoAck& ZELHTTPPayloadFontInfoAck::operator=(
    ZELHTTPPayloadFontInfoAck&& other) noexcept = default;
ZELHTTPPayloadFontInfoAck::~ZELHTTPPayloadFontInfoAck() = default;

ZELHTTPPayloadFontUriAck::ZELHTTPPayloadFontUriAck() = default;
ZELHTTPPayloadFontUriAck::ZELHTTPPayloadFontUriAck(const ZELHTTPPayloadFontUriAck& other) = default;
ZELHTTPPayloadFontUriAck::ZELHTTPPayloadFontUriAck(ZELHTTPPayloadFontUriAck&& other) noexcept =
    default;
ZELHTTPPayloadFontUriAck& ZELHTTPPayloadFontUriAck::operator=(
    const ZELHTTPPayloadFontUriAck& other) = default;
ZELHTTPPayloadFontUriAck& ZELHTTPPayloadFontUriAck::operator=(
    ZELHTTPPayloadFontUriAck&& other) noexcept = default;
ZELHTTPPayloadFontUriAck::~ZELHTTPPayloadFontUriAck() = default;

}  // namespace http
}  // namespace zel
