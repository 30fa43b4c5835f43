#pragma once

#include <cstdint>
#include <string>

#include "ZelSDKExport.h"

namespace zel {

// An uploaded file as the host sees it: its id, the version the upload made and its length.
class ZELSDK_API ICollaborationFile {
public:
    ICollaborationFile();
    ICollaborationFile(const ICollaborationFile& other);
    ICollaborationFile& operator=(const ICollaborationFile& other);
    virtual ~ICollaborationFile();

    virtual std::string GetFileId() const = 0;
    virtual int GetVersionIndex() const = 0;
    virtual int64_t GetLength() const = 0;
};

// Immutable value behind ICollaborationFile. A constructor that is not given the version index
// or the length leaves -1 and 0 there.
class ZELSDK_API CollaborationFile : public ICollaborationFile {
public:
    CollaborationFile();
    CollaborationFile(const std::string& fileId, int versionIndex);
    CollaborationFile(const std::string& fileId, int versionIndex, int64_t length);
    ~CollaborationFile() override;

    std::string GetFileId() const override;
    int GetVersionIndex() const override;
    int64_t GetLength() const override;

private:
    std::string m_fileId;
    int m_versionIndex = -1;
    int64_t m_length = 0;
};

}  // namespace zel
