/*
 * Collects the values of one archive unit through setters and gives them back through the
 * interface. The total is no separate input: it grows with the records as AddDatasetVersion takes
 * them in.
 */
#include "datamodel/ArchiveUnit.h"

#include <limits>

namespace zel {

IArchiveUnit::IArchiveUnit() = default;
IArchiveUnit::IArchiveUnit(const IArchiveUnit&) = default;
IArchiveUnit& IArchiveUnit::operator=(const IArchiveUnit&) = default;
IArchiveUnit::~IArchiveUnit() = default;

ArchiveUnit::ArchiveUnit() = default;
ArchiveUnit::~ArchiveUnit() = default;

const std::wstring& ArchiveUnit::GetPackageId() const {
    return m_packageId;
}

const std::wstring& ArchiveUnit::GetIntegratePackageName() const {
    return m_integratePackageName;
}

int ArchiveUnit::GetTotal() const {
    return m_total;
}

// Replaces what the caller's vector held with a copy; the result is true for an empty list too.
bool ArchiveUnit::GetDatasetVersions(std::vector<ArchiveDatasetVersion>& out) const {
    out = m_datasetVersions;
    return true;
}

bool ArchiveUnit::GetStandardCodes(std::vector<std::wstring>& out) const {
    out = m_standardCodes;
    return true;
}

void ArchiveUnit::SetPackageId(const std::wstring& packageId) {
    m_packageId = packageId;
}

void ArchiveUnit::SetIntegratePackageName(const std::wstring& name) {
    m_integratePackageName = name;
}

void ArchiveUnit::SetStandardCodes(const std::vector<std::wstring>& codes) {
    m_standardCodes = codes;
}

void ArchiveUnit::AddDatasetVersion(const ArchiveDatasetVersion& record) {
    m_datasetVersions.push_back(record);
    // The record is already stored here; a count of zero or less just leaves the total as it is.
    if (record.suiteCount <= 0) {
        return;
    }
    constexpr int kMax = std::numeric_limits<int>::max();
    // Compares by subtraction, since the sum itself could overflow. With a total of 2147483640, a
    // count of 10 exceeds the 7 left and gives 2147483647.
    m_total = record.suiteCount > kMax - m_total ? kMax : m_total + record.suiteCount;
}

}  // namespace zel
