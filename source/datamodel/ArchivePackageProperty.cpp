/*
 * Stores what the constructor is given and hands it back unchanged through the getters; nothing is
 * checked or derived here. The file also holds the bodies of the interface's special members,
 * which construction and destruction of the derived class run through.
 */
#include "datamodel/ArchivePackageProperty.h"

namespace zel {

IArchivePackageProperty::IArchivePackageProperty() = default;
IArchivePackageProperty::IArchivePackageProperty(const IArchivePackageProperty&) = default;
IArchivePackageProperty& IArchivePackageProperty::operator=(const IArchivePackageProperty&) =
    default;
// The derived destructor runs this one after its own, so it needs a body even for an interface.
IArchivePackageProperty::~IArchivePackageProperty() = default;

// The fields are const, so this list is the one place that sets them, and one property cannot be
// assigned to another. Eight of the arguments after version and before it are strings of one type:
// the compiler does not notice two that are swapped.
ArchivePackageProperty::ArchivePackageProperty(
    const std::wstring& packageId, const std::wstring& packageName, const std::wstring& desc,
    int version, const std::wstring& receiver, const std::wstring& receiverName,
    const std::wstring& sharer, const std::wstring& sharerName, const std::wstring& projectId,
    const std::wstring& createTime, bool enabled)
    : m_packageId(packageId),
      m_packageName(packageName),
      m_desc(desc),
      m_version(version),
      m_receiver(receiver),
      m_receiverName(receiverName),
      m_sharer(sharer),
      m_sharerName(sharerName),
      m_projectId(projectId),
      m_createTime(createTime),
      m_enabled(enabled) {}

ArchivePackageProperty::~ArchivePackageProperty() = default;

// The string getters return references into this object, so a caller that outlives it must take a
// copy.
const std::wstring& ArchivePackageProperty::GetPackageId() const {
    return m_packageId;
}
const std::wstring& ArchivePackageProperty::GetPackageName() const {
    return m_packageName;
}
const std::wstring& ArchivePackageProperty::GetDescription() const {
    return m_desc;
}
int ArchivePackageProperty::GetVersion() const {
    return m_version;
}
const std::wstring& ArchivePackageProperty::GetReceiver() const {
    return m_receiver;
}
const std::wstring& ArchivePackageProperty::GetReceiverName() const {
    return m_receiverName;
}
const std::wstring& ArchivePackageProperty::GetSharer() const {
    return m_sharer;
}
const std::wstring& ArchivePackageProperty::GetSharerName() const {
    return m_sharerName;
}
const std::wstring& ArchivePackageProperty::GetProjectId() const {
    return m_projectId;
}
const std::wstring& ArchivePackageProperty::GetCreateTime() const {
    return m_createTime;
}
bool ArchivePackageProperty::IsEnabled() const {
    return m_enabled;
}

}  // namespace zel
