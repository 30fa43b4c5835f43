/*
 * Holds one space of the configuration tree in memory and serves it through the read-only getters
 * of ISpaceConfigItem. The constructor takes the finished list of sub-spaces and there is no
 * setter, so a tree is built from the leaves up.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ISpaceConfigItem.h"
#include "ZelSDKExport.h"

namespace zel {

// A space as the space configuration reader makes it; never changed after construction.
class ZELSDK_API SpaceConfigItem : public ISpaceConfigItem {
public:
    // Five of the arguments are strings of the same type, so a swapped pair still compiles. The
    // description comes after both levels here, not next to the name as in the getters.
    SpaceConfigItem(const std::wstring& id, SpaceType spaceType, const std::wstring& spaceName,
                    const std::wstring& architectureLevel, const std::wstring& structureLevel,
                    const std::wstring& spaceDescription,
                    std::vector<std::shared_ptr<ISpaceConfigItem>> subSpaces);
    ~SpaceConfigItem() override;

    const std::wstring& GetId() const override;
    const std::wstring& GetSpaceName() const override;
    const std::wstring& GetSpaceDescription() const override;
    SpaceType GetSpaceType() const override;
    const std::wstring& GetArchitectureLevel() const override;
    const std::wstring& GetStructureLevel() const override;
    const std::vector<std::shared_ptr<ISpaceConfigItem>>& GetSubSpaces() const override;

private:
    std::wstring id;
    std::wstring spaceName;
    std::wstring architectureLevel;
    std::wstring structureLevel;
    std::wstring spaceDescription;
    SpaceType spaceType;
    // Ownership is shared, so a sub-space that a caller still holds outlives this item.
    std::vector<std::shared_ptr<ISpaceConfigItem>> subSpaces;
};

}  // namespace zel
