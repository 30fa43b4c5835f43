/*
 * Defines the special members of Cutline, each working member by member in declaration order.
 */
#include "Cutline.h"

namespace zel {

Cutline::Cutline() = default;
Cutline::Cutline(const Cutline& other) = default;
Cutline::Cutline(Cutline&& other) noexcept = default;
Cutline& Cutline::operator=(const Cutline& other) = default;
Cutline& Cutline::operator=(Cutline&& other) noexcept = default;
Cutline::~Cutline() = default;

}  // namespace zel
