/*
 * Defines the special members of TemplateInfo; the copies duplicate members, while the moves may
 * take over their storage.
 */
#include "TemplateInfo.h"

namespace zel {

TemplateInfo::TemplateInfo() = default;
TemplateInfo::TemplateInfo(const TemplateInfo& other) = default;
TemplateInfo::TemplateInfo(TemplateInfo&& other) noexcept = default;
TemplateInfo& TemplateInfo::operator=(const TemplateInfo& other) = default;
TemplateInfo& TemplateInfo::operator=(TemplateInfo&& other) noexcept = default;
TemplateInfo::~TemplateInfo() = default;

}  // namespace zel
