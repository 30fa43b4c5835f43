/*
 * Represents one space of a configuration together with the spaces below it. Each entry of
 * subSpaces is again an ISpaceConfigItem, so a reader walks the whole hierarchy by calling
 * GetSubSpaces on each level until a list is empty.
 */
#include "SpaceConfigItem.h"

#include <utility>

namespace zel {

ISpaceConfigItem::ISpaceConfigItem() = default;
ISpaceConfigItem::ISpaceConfigItem(const ISpaceConfigItem&) = default;
ISpaceConfigItem& ISpaceConfigItem::operator=(const ISpaceConfigItem&) = default;
ISpaceConfigItem::~ISpaceConfigItem() = default;

// The four strings after the type differ only by position, so their order at the call matters. The
// list is taken by value and moved in, which spares a second copy of the shared pointers.
SpaceConfigItem::SpaceConfigItem(const std::wstring& id, SpaceType spaceType,
                                 const std::wstring& spaceName,
                                 const std::wstring& architectureLevel,
                                 const std::wstring& structureLevel,
                                 const std::wstring& spaceDescription,
                                 std::vector<std::shared_ptr<ISpaceConfigItem>> subSpaces)
    : id(id),
      spaceName(spaceName),
      architectureLevel(architectureLevel),
      structureLevel(structureLevel),
      spaceDescription(spaceDescription),
      spaceType(spaceType),
      subSpaces(std::move(subSpaces)) {}

SpaceConfigItem::~SpaceConfigItem() = default;

const std::wstring& SpaceConfigItem::GetId() const {
    return id;
}

const std::wstring& SpaceConfigItem::GetSpaceName() const {
    return spaceName;
}

const std::wstring& SpaceConfigItem::GetSpaceDescription() const {
    return spaceDescription;
}

SpaceType SpaceConfigItem::GetSpaceType() const {
    return spaceType;
}

const std::wstring& SpaceConfigItem::GetArchitectureLevel() const {
    return architectureLevel;
}

const std::wstring& SpaceConfigItem::GetStructureLevel() const {
    return structureLevel;
}

// The reference lasts as long as this item; a copied pointer keeps a subspace alive beyond it.
const std::vector<std::shared_ptr<ISpaceConfigItem>>& SpaceConfigItem::GetSubSpaces() const {
    return subSpaces;
}

}  // namespace zel
