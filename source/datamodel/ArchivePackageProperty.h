#pragma once

#include <string>

#include "IArchivePackageProperty.h"

namespace zel {

// The property of an archive package, fixed at construction.
class ArchivePackageProperty : public IArchivePackageProperty {
public:
    // The arguments stand in getter order (sharer before projectId), which differs from the
    // payload's member order: pass the payload's members by name.
    ArchivePackageProperty(const std::wstring& packageId, const std::wstring& packageName,
                           const std::wstring& desc, int version, const std::wstring& receiver,
                           const std::wstring& receiverName, const std::wstring& sharer,
                           const std::wstring& sharerName, const std::wstring& projectId,
                           const std::wstring& createTime, bool enabled);

    const std::wstring& GetPackageId() const override;
    const std::wstring& GetPackageName() const override;
    const std::wstring& GetDescription() const override;
    int GetVersion() const override;
    const std::wstring& GetReceiver() const override;
    const std::wstring& GetReceiverName() const override;
    const std::wstring& GetSharer() const override;
    const std::wstring& GetSharerName() const override;
    const std::wstring& GetProjectId() const override;
    const std::wstring& GetCreateTime() const override;
    bool IsEnabled() const override;
    ~ArchivePackageProperty() override;

private:
    const std::wstring m_packageId;
    const std::wstring m_packageName;
    const std::wstring m_desc;
    const int m_version;
    const std::wstring m_receiver;
    const std::wstring m_receiverName;
    const std::wstring m_sharer;
    const std::wstring m_sharerName;
    const std::wstring m_projectId;
    const std::wstring m_createTime;
    const bool m_enabled;
};

}  // namespace zel
