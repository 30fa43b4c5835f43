/*
 * Defines the memberwise special members of ProjectStandardProperty.
 */
#include "ProjectStandardProperty.h"

namespace zel {

// Counts as user-provided, so empty braces do not zero the object first: a built-in member needs
// its own initialiser in the class.
ProjectStandardProperty::ProjectStandardProperty() = default;
ProjectStandardProperty::ProjectStandardProperty(const ProjectStandardProperty& other) = default;
ProjectStandardProperty::ProjectStandardProperty(ProjectStandardProperty&& other) noexcept =
    default;
ProjectStandardProperty& ProjectStandardProperty::operator=(const ProjectStandardProperty& other) =
    default;
ProjectStandardProperty& ProjectStandardProperty::operator=(
    ProjectStandardProperty&& other) noexcept = default;
ProjectStandardProperty::~ProjectStandardProperty() = default;

}  // namespace zel
