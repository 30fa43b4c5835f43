#pragma once

#include <string>
#include <vector>

#include "IArchiveUnit.h"

namespace zel {

// An archive unit as the project model builds it.
class ArchiveUnit : public IArchiveUnit {
public:
    ArchiveUnit();

    const std::wstring& GetPackageId() const override;
    const std::wstring& GetIntegratePackageName() const override;
    int GetTotal() const override;
    bool GetDatasetVersions(std::vector<ArchiveDatasetVersion>& out) const override;
    bool GetStandardCodes(std::vector<std::wstring>& out) const override;
    ~ArchiveUnit() override;

    void SetPackageId(const std::wstring& packageId);
    void SetIntegratePackageName(const std::wstring& name);
    void SetStandardCodes(const std::vector<std::wstring>& codes);
    // Appends a copy; a positive suite count adds to the total, which stops at the largest int
    // instead of overflowing.
    void AddDatasetVersion(const ArchiveDatasetVersion& record);

private:
    std::wstring m_packageId;
    std::wstring m_integratePackageName;
    int m_total = 0;
    std::vector<ArchiveDatasetVersion> m_datasetVersions;
    std::vector<std::wstring> m_standardCodes;
};

}  // namespace zel
