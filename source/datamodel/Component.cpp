/*
 * Defines the special members of Component; a field added to the class is copied and moved without
 * changes here.
 */
#include "Component.h"

namespace zel {

Component::Component() = default;
Component::Component(const Component& other) = default;
Component::Component(Component&& other) noexcept = default;
Component& Component::operator=(const Component& other) = default;
Component& Component::operator=(Component&& other) noexcept = default;
Component::~Component() = default;

}  // namespace zel
