#pragma once

#include <cstdint>
#include <string>

#include "ZelSDKExport.h"

namespace zel {
namespace http {

// A project template of the signed-in user, as the "project" service lists it.
struct ZELSDK_API ZELHTTPPayloadTemplate {
    std::wstring id;
    std::wstring templateName;
    std::wstring srcProjectId;  // the project the template was made from

    ZELHTTPPayloadTemplate();
    ZELHTTPPayloadTemplate(const ZELHTTPPayloadTemplate& other);
    ZELHTTPPayloadTemplate(ZELHTTPPayloadTemplate&& other) noexcept;
    ZELHTTPPayloadTemplate& operator=(const ZELHTTPPayloadTemplate& other);
    ZELHTTPPayloadTemplate& operator=(ZELHTTPPayloadTemplate&& other) noexcept;
    ~ZELHTTPPayloadTemplate();
};

// Where a dataset's sample file lives.
inline constexpr wchar_t kSamplePlateFromCommon[] = L"From_Common";        // common library
inline constexpr wchar_t kSamplePlateFromCustomize[] = L"From_Customize";  // the project's own

// The sample file configured for a dataset.
struct ZELHTTPTemplateFileInfo {
    std::wstring id;
    std::wstring templateId;
    std::wstring samplePlateId;
    std::wstring type;
    std::wstring datasetId;
    std::wstring projectId;
    std::wstring samplePlateFrom;  // kSamplePlateFromCommon or kSamplePlateFromCustomize
    std::wstring uri;
};

// A resource file of a template of the common template library.
struct ZELHTTPFileResourceInfo {
    std::wstring id;  // a numeric id in decimal
    std::wstring name;
    int64_t size = 0;  // bytes
    std::wstring type;
};

}  // namespace http
}  // namespace zel
