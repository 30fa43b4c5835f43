#pragma once

#include <string>
#include <vector>

#include "ArchiveDatasetVersion.h"
#include "ZelSDKExport.h"

namespace zel {

// An archive unit (integrate package) of an archive package; read-only.
class ZELSDK_API IArchiveUnit {
public:
    IArchiveUnit();
    IArchiveUnit(const IArchiveUnit& other);
    IArchiveUnit& operator=(const IArchiveUnit& other);

    // The archive package the unit belongs to.
    virtual const std::wstring& GetPackageId() const = 0;
    // The unit's name.
    virtual const std::wstring& GetIntegratePackageName() const = 0;
    // The sum of the positive suite counts of the unit's dataset versions.
    virtual int GetTotal() const = 0;
    // Replace the contents of `out` with a copy of the unit's records; always true.
    virtual bool GetDatasetVersions(std::vector<ArchiveDatasetVersion>& out) const = 0;
    virtual bool GetStandardCodes(std::vector<std::wstring>& out) const = 0;
    virtual ~IArchiveUnit();
};

}  // namespace zel
