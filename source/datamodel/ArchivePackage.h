#pragma once

#include <memory>
#include <string>
#include <vector>

#include "IArchivePackage.h"

namespace zel {

// An archive package as the project model builds it: a property and the units added.
class ArchivePackage : public IArchivePackage {
public:
    ArchivePackage();

    const std::wstring& GetPackageId() const override;
    const std::wstring& GetPackageName() const override;
    std::shared_ptr<IArchivePackageProperty> GetProperty() const override;
    const std::vector<std::shared_ptr<IArchiveUnit>>& GetArchiveUnits() const override;
    ~ArchivePackage() override;

    // Replaces the property; an ArchivePackageProperty pointer converts to this.
    void SetProperty(std::shared_ptr<IArchivePackageProperty> property);
    // Appends the unit when it is set and names its package; false, units unchanged, otherwise.
    bool AddArchiveUnit(std::shared_ptr<IArchiveUnit> unit);

private:
    std::shared_ptr<IArchivePackageProperty> m_property;
    std::vector<std::shared_ptr<IArchiveUnit>> m_units;
};

}  // namespace zel
