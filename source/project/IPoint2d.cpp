/*
 * Defines the point interface's copy and move assignment, both defaulted.
 */
#include "IPoint2d.h"

namespace zel {

IPoint2d& IPoint2d::operator=(const IPoint2d& other) = default;
IPoint2d& IPoint2d::operator=(IPoint2d&& other) = default;

}  // namespace zel
