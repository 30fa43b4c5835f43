/*
 * Holds one package's property object and its list of archive units. The id and name are not
 * stored here but read through the property, so they follow whatever SetProperty last installed.
 */
#include "datamodel/ArchivePackage.h"

#include <utility>

namespace zel {

IArchivePackage::IArchivePackage() = default;
IArchivePackage::IArchivePackage(const IArchivePackage&) = default;
IArchivePackage& IArchivePackage::operator=(const IArchivePackage&) = default;
IArchivePackage::~IArchivePackage() = default;

namespace {

// Handed out when there is no property; they outlive every package.
const std::wstring& EmptyPackageId() {
    // The getter returns a reference, so the empty text needs static storage; a local string would
    // be gone on return.
    static const std::wstring empty;
    return empty;
}

const std::wstring& EmptyPackageName() {
    static const std::wstring empty;
    return empty;
}

}  // namespace

ArchivePackage::ArchivePackage() = default;
ArchivePackage::~ArchivePackage() = default;

const std::wstring& ArchivePackage::GetPackageId() const {
    // Do not keep the reference across SetProperty, which may release the property behind it.
    return m_property ? m_property->GetPackageId() : EmptyPackageId();
}

const std::wstring& ArchivePackage::GetPackageName() const {
    return m_property ? m_property->GetPackageName() : EmptyPackageName();
}

std::shared_ptr<IArchivePackageProperty> ArchivePackage::GetProperty() const {
    return m_property;
}

const std::vector<std::shared_ptr<IArchiveUnit>>& ArchivePackage::GetArchiveUnits() const {
    return m_units;
}

// Passing null removes the property, after which id and name read as empty.
void ArchivePackage::SetProperty(std::shared_ptr<IArchivePackageProperty> property) {
    m_property = std::move(property);
}

bool ArchivePackage::AddArchiveUnit(std::shared_ptr<IArchiveUnit> unit) {
    // The null test must come first, since the second test dereferences unit. A refused unit
    // leaves the list unchanged.
    if (!unit || unit->GetPackageId().empty()) {
        return false;
    }
    // Units keep the order in which they were added, and adding the same one twice stores it
    // twice.
    m_units.push_back(std::move(unit));
    return true;
}

}  // namespace zel
