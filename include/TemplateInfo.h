#pragma once

#include <string>

#include "ZelSDKExport.h"

namespace zel {

// A sample template registered in a project. Every member is text as the service sends it,
// size and times included.
struct ZELSDK_API TemplateInfo {
    std::wstring id;
    std::wstring name;
    std::wstring uri;
    std::wstring samplePlateFrom;
    std::wstring specialty;
    std::wstring templateId;
    std::wstring projectId;
    std::wstring size;
    std::wstring createTime;
    std::wstring updateTime;

    TemplateInfo();
    TemplateInfo(const TemplateInfo& other);
    TemplateInfo(TemplateInfo&& other) noexcept;
    TemplateInfo& operator=(const TemplateInfo& other);
    TemplateInfo& operator=(TemplateInfo&& other) noexcept;
    ~TemplateInfo();
};

}  // namespace zel
