#pragma once

#include <memory>
#include <string>
#include <vector>

#include "IArchivePackageProperty.h"
#include "IArchiveUnit.h"
#include "ZelSDKExport.h"

namespace zel {

// An archive package of a project with the archive units added to it; read-only.
class ZELSDK_API IArchivePackage {
public:
    IArchivePackage();
    IArchivePackage(const IArchivePackage& other);
    IArchivePackage& operator=(const IArchivePackage& other);

    // The property's package id and name; empty texts, valid for the library's lifetime, when
    // the package has no property.
    virtual const std::wstring& GetPackageId() const = 0;
    virtual const std::wstring& GetPackageName() const = 0;
    // Empty when unset.
    virtual std::shared_ptr<IArchivePackageProperty> GetProperty() const = 0;
    // In the order added.
    virtual const std::vector<std::shared_ptr<IArchiveUnit>>& GetArchiveUnits() const = 0;
    virtual ~IArchivePackage();
};

}  // namespace zel
