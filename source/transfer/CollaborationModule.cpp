#include "transfer/CollaborationModule.h"

namespace zel {

// The interface holds no data: its special members only set up or end the interface part.
ICollaborationModule::ICollaborationModule() = default;
ICollaborationModule::ICollaborationModule(const ICollaborationModule&) = default;
ICollaborationModule& ICollaborationModule::operator=(const ICollaborationModule&) = default;
ICollaborationModule::~ICollaborationModule() = default;

CollaborationModule::CollaborationModule() = default;

CollaborationModule::CollaborationModule(const std::string& fileKey, const std::string& url)
    : m_fileKey(fileKey), m_url(url) {}

CollaborationModule::~CollaborationModule() = default;

std::string CollaborationModule::GetFileKey() const {
    return m_fileKey;
}

std::string CollaborationModule::GetUrl() const {
    return m_url;
}

}  // namespace zel
