/*
 * Abstract view of a package's descriptive record, which IArchivePackage::GetProperty hands out as
 * a shared pointer, empty when unset.
 */
#pragma once

#include <string>

#include "ZelSDKExport.h"

namespace zel {

// What an archive package says about itself; read-only.
class ZELSDK_API IArchivePackageProperty {
public:
    IArchivePackageProperty();
    IArchivePackageProperty(const IArchivePackageProperty& other);
    // Not virtual, so assigning through this interface leaves the implementing class's own fields
    // unchanged.
    IArchivePackageProperty& operator=(const IArchivePackageProperty& other);

    // The texts come back by reference; copy one that must outlive the property object.
    virtual const std::wstring& GetPackageId() const = 0;
    virtual const std::wstring& GetPackageName() const = 0;
    virtual const std::wstring& GetDescription() const = 0;
    virtual int GetVersion() const = 0;
    virtual const std::wstring& GetReceiver() const = 0;
    virtual const std::wstring& GetReceiverName() const = 0;
    virtual const std::wstring& GetSharer() const = 0;
    virtual const std::wstring& GetSharerName() const = 0;
    virtual const std::wstring& GetProjectId() const = 0;
    virtual const std::wstring& GetCreateTime() const = 0;
    virtual bool IsEnabled() const = 0;
    // Virtual so that deleting through the interface runs the implementing class's destructor.
    virtual ~IArchivePackageProperty();
};

}  // namespace zel
