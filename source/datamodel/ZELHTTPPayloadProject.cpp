/*
 * Defines the defaulted special members of the project payload, its standard property and the
 * resource limit. They hold no logic of their own: each operation is passed on to the fields in
 * declaration order.
 */
#include "ZELHTTPPayloadProject.h"

namespace zel {
namespace http {

// Defaulting outside the class makes this constructor user-provided, so even value initialization
// does not zero the fields first. A number or pointer without an initializer in the class starts
// out indeterminate.
ZELProjectStandardProperty::ZELProjectStandardProperty() = default;
ZELProjectStandardProperty::ZELProjectStandardProperty(const ZELProjectStandardProperty& other) =
    default;
ZELProjectStandardProperty::ZELProjectStandardProperty(
    ZELProjectStandardProperty&& other) noexcept = default;
ZELProjectStandardProperty& ZELProjectStandardProperty::operator=(
    const ZELProjectStandardProperty& other) = default;
ZELProjectStandardProperty& ZELProjectStandardProperty::operator=(
    ZELProjectStandardProperty&& other) noexcept = default;
ZELProjectStandardProperty::~ZELProjectStandardProperty() = default;

ZELHTTPPayloadProject::ZELHTTPPayloadProject() = default;
ZELHTTPPayloadProject::ZELHTTPPayloadProject(const ZELHTTPPayloadProject& other) = default;
ZELHTTPPayloadProject::ZELHTTPPayloadProject(ZELHTTPPayloadProject&& other) noexcept = default;
ZELHTTPPayloadProject& ZELHTTPPayloadProject::operator=(const ZELHTTPPayloadProject& other) =
    default;
ZELHTTPPayloadProject& ZELHTTPPayloadProject::operator=(ZELHTTPPayloadProject&& other) noexcept =
    default;
ZELHTTPPayloadProject::~ZELHTTPPayloadProject() = default;

ZELHTTPPayloadResourceLimit::ZELHTTPPayloadResourceLimit() = default;
ZELHTTPPayloadResourceLimit& ZELHTTPPayloadResourceLimit::operator=(
    const ZELHTTPPayloadResourceLimit& other) = default;
ZELHTTPPayloadResourceLimit& ZELHTTPPayloadResourceLimit::operator=(
    ZELHTTPPayloadResourceLimit&& other) noexcept = default;

}  // namespace http
}  // namespace zel
