#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ZelSDKExport.h"

namespace zel {

// The kind of a space, as ISpaceConfigItem::GetSpaceType gives it.
using SpaceType = int;
namespace SpaceTypeNumber {
constexpr SpaceType Site = 0;
constexpr SpaceType Building = 1;
constexpr SpaceType Region = 2;
constexpr SpaceType Floor = 3;
}  // namespace SpaceTypeNumber

// One space of a project's space configuration: a site, building, region or floor; read-only.
class ZELSDK_API ISpaceConfigItem {
public:
    ISpaceConfigItem();
    ISpaceConfigItem(const ISpaceConfigItem& other);
    ISpaceConfigItem& operator=(const ISpaceConfigItem& other);
    virtual ~ISpaceConfigItem();

    virtual const std::wstring& GetId() const = 0;
    virtual const std::wstring& GetSpaceName() const = 0;
    virtual const std::wstring& GetSpaceDescription() const = 0;
    virtual SpaceType GetSpaceType() const = 0;
    // The levels as the document holds them, such as "0.000"; empty when not given.
    virtual const std::wstring& GetArchitectureLevel() const = 0;
    virtual const std::wstring& GetStructureLevel() const = 0;
    // The spaces this one holds, in document order.
    virtual const std::vector<std::shared_ptr<ISpaceConfigItem>>& GetSubSpaces() const = 0;
};

}  // namespace zel
