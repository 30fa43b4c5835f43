/*
 * Holds a file key and a URL, both given at construction or left empty by the default constructor,
 * and hands out copies through the interface.
 */
#pragma once

#include <string>

#include "ICollaborationModule.h"

namespace zel {

// Immutable value behind ICollaborationModule.
class CollaborationModule : public ICollaborationModule {
public:
    CollaborationModule();
    CollaborationModule(const std::string& fileKey, const std::string& url);
    ~CollaborationModule() override;

    std::string GetFileKey() const override;
    std::string GetUrl() const override;

private:
    std::string m_fileKey;
    std::string m_url;
};

}  // namespace zel
