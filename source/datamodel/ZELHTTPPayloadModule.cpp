/*
 * Defines how ModuleCategoryData is created, copied, moved and destroyed; all of it is defaulted,
 * so the fields alone decide what a copy shares or duplicates.
 */
#include "ZELHTTPPayloadModule.h"

namespace zel {

ModuleCategoryData::ModuleCategoryData() = default;
ModuleCategoryData::ModuleCategoryData(const ModuleCategoryData& other) = default;
ModuleCategoryData::ModuleCategoryData(ModuleCategoryData&& other) noexcept = default;
ModuleCategoryData& ModuleCategoryData::operator=(const ModuleCategoryData& other) = default;
ModuleCategoryData& ModuleCategoryData::operator=(ModuleCategoryData&& other) noexcept = default;
ModuleCategoryData::~ModuleCategoryData() = default;

}  // namespace zel
