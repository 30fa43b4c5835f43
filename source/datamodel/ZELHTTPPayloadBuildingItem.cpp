/*
 * Emits the special members of ProjectItemConfig in this one translation unit; all are defaulted,
 * so construction, copying, moving and destruction work member by member.
 */
#include "ZELHTTPPayloadBuildingItem.h"

namespace zel {

ProjectItemConfig::ProjectItemConfig() = default;
ProjectItemConfig::ProjectItemConfig(const ProjectItemConfig& other) = default;
ProjectItemConfig::ProjectItemConfig(ProjectItemConfig&& other) noexcept = default;
ProjectItemConfig& ProjectItemConfig::operator=(const ProjectItemConfig& other) = default;
ProjectItemConfig& ProjectItemConfig::operator=(ProjectItemConfig&& other) noexcept = default;
ProjectItemConfig::~ProjectItemConfig() = default;

}  // namespace zel
