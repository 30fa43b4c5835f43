#pragma once

#include <cstdint>
#include <string>

#include "Bedrock/ErrorCode.h"
#include "ZelSDKExport.h"

namespace zel {

// One font of a project, a file its drawings may use. Read-only; handed out by
// ICollaborationProject::GetProjectFonts as shared pointers.
class ZELSDK_API IProjectFont {
public:
    IProjectFont();
    IProjectFont(const IProjectFont& other);
    virtual ~IProjectFont();
    IProjectFont& operator=(const IProjectFont& other);

    virtual std::wstring GetId() = 0;
    virtual std::wstring GetName() = 0;
    // A signed download URL of the font file; empty when the font has no id or project id, or
    // the service gave none.
    virtual std::wstring GetFontDownloadUri(ErrorCode& err) = 0;
    virtual std::wstring GetFontDownloadUri() = 0;
    virtual std::wstring GetProjectId() = 0;
    virtual std::wstring GetFileType() = 0;
    virtual std::wstring GetFontFrom() = 0;
    // As the service sends it.
    virtual std::wstring GetCreateTime() = 0;
    virtual std::wstring GetUploader() = 0;
    // The file's size in bytes.
    virtual int64_t GetResourceBytes() = 0;
};

}  // namespace zel
