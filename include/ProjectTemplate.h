#pragma once

#include <string>

#include "ZelSDKExport.h"

namespace zel {

// A project template of the signed-in user as the host sees it.
struct ZELSDK_API ProjectTemplate {
    std::wstring id;
    std::wstring templateName;
    std::wstring srcProjectId;  // the project the template was made from

    ProjectTemplate();
    ProjectTemplate(const ProjectTemplate& other);
    ProjectTemplate(ProjectTemplate&& other) noexcept;
    ProjectTemplate& operator=(const ProjectTemplate& other);
    ProjectTemplate& operator=(ProjectTemplate&& other) noexcept;
    ~ProjectTemplate();
};

}  // namespace zel
