#pragma once

// A module file that an upload put into the module store: the key the store knows it by and
// its address.

#include <string>

#include "ZelSDKExport.h"

namespace zel {

class ZELSDK_API ICollaborationModule {
public:
    ICollaborationModule();
    ICollaborationModule(const ICollaborationModule& other);
    ICollaborationModule& operator=(const ICollaborationModule& other);
    virtual ~ICollaborationModule();

    virtual std::string GetFileKey() const = 0;
    virtual std::string GetUrl() const = 0;
};

}  // namespace zel
