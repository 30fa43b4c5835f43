/*
 * Defines the special members of IssuedDataSet; a copy may allocate and throw, while the moves are
 * declared noexcept.
 */
#include "IssuedDataSet.h"

namespace zel {

IssuedDataSet::IssuedDataSet() = default;
IssuedDataSet::IssuedDataSet(const IssuedDataSet& other) = default;
IssuedDataSet::IssuedDataSet(IssuedDataSet&& other) noexcept = default;
IssuedDataSet& IssuedDataSet::operator=(const IssuedDataSet& other) = default;
IssuedDataSet& IssuedDataSet::operator=(IssuedDataSet&& other) noexcept = default;
IssuedDataSet::~IssuedDataSet() = default;

}  // namespace zel
