/*
 * Holds a file id, a version index and a length, all set at construction and read through getters,
 * and gives the interface's special members their bodies.
 */
#include "CollaborationFile.h"

namespace zel {

ICollaborationFile::ICollaborationFile() = default;
ICollaborationFile::ICollaborationFile(const ICollaborationFile&) = default;
ICollaborationFile& ICollaborationFile::operator=(const ICollaborationFile&) = default;
ICollaborationFile::~ICollaborationFile() = default;

CollaborationFile::CollaborationFile() = default;

// Takes no length: m_length keeps what the class declaration gives it.
CollaborationFile::CollaborationFile(const std::string& fileId, int versionIndex)
    : m_fileId(fileId), m_versionIndex(versionIndex) {}

CollaborationFile::CollaborationFile(const std::string& fileId, int versionIndex, int64_t length)
    : m_fileId(fileId), m_versionIndex(versionIndex), m_length(length) {}

CollaborationFile::~CollaborationFile() = default;

// Returns a copy, which stays valid after the file object is gone.
std::string CollaborationFile::GetFileId() const {
    return m_fileId;
}

int CollaborationFile::GetVersionIndex() const {
    return m_versionIndex;
}

int64_t CollaborationFile::GetLength() const {
    return m_length;
}

}  // namespace zel
