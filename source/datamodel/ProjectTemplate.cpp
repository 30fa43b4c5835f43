/*
 * Defines the special members of ProjectTemplate; a member that could not be copied would make the
 * defaulted copies here fail to compile.
 */
#include "ProjectTemplate.h"

namespace zel {

ProjectTemplate::ProjectTemplate() = default;
ProjectTemplate::ProjectTemplate(const ProjectTemplate& other) = default;
ProjectTemplate::ProjectTemplate(ProjectTemplate&& other) noexcept = default;
ProjectTemplate& ProjectTemplate::operator=(const ProjectTemplate& other) = default;
ProjectTemplate& ProjectTemplate::operator=(ProjectTemplate&& other) noexcept = default;
ProjectTemplate::~ProjectTemplate() = default;

}  // namespace zel
