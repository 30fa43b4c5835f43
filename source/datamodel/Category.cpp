/*
 * Defines the special members of Category, which copy, move and destroy it member by member.
 */
#include "Category.h"

namespace zel {

Category::Category() = default;
Category::Category(const Category& other) = default;
Category::Category(Category&& other) noexcept = default;
Category& Category::operator=(const Category& other) = default;
Category& Category::operator=(Category&& other) noexcept = default;
Category::~Category() = default;

}  // namespace zel
