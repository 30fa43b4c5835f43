#pragma once

#include <cstdint>
#include <string>

#include "IProjectFont.h"

namespace zel {

// A font of a project as the service lists it; its fields never change after construction, so
// its getters may be called from any thread.
class ProjectFont : public IProjectFont {
public:
    ProjectFont(const std::wstring& id, const std::wstring& name, const std::wstring& projectId,
                const std::wstring& fileType, const std::wstring& fontFrom,
                const std::wstring& createTime, const std::wstring& uploader,
                const int64_t& resourceBytes);
    ~ProjectFont() override;

    std::wstring GetId() override;
    std::wstring GetName() override;
    std::wstring GetFontDownloadUri(ErrorCode& err) override;
    std::wstring GetFontDownloadUri() override;
    std::wstring GetProjectId() override;
    std::wstring GetFileType() override;
    std::wstring GetFontFrom() override;
    std::wstring GetCreateTime() override;
    std::wstring GetUploader() override;
    int64_t GetResourceBytes() override;

private:
    const std::wstring m_id;
    const std::wstring m_name;
    const std::wstring m_projectId;
    const std::wstring m_fileType;
    const std::wstring m_fontFrom;
    const std::wstring m_createTime;
    const std::wstring m_uploader;
    const int64_t m_resourceBytes;
};

}  // namespace zel
