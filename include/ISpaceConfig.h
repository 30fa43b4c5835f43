#pragma once

#include <memory>
#include <vector>

#include "ISpaceConfigItem.h"
#include "ZelSDKExport.h"

namespace zel {

// One version of a project's space configuration; read-only.
class ZELSDK_API ISpaceConfig {
public:
    ISpaceConfig();
    ISpaceConfig(const ISpaceConfig& other);
    ISpaceConfig& operator=(const ISpaceConfig& other);
    virtual ~ISpaceConfig();

    virtual int GetVersion() const = 0;
    // The top-level spaces, in document order.
    virtual const std::vector<std::shared_ptr<ISpaceConfigItem>>& GetItems() const = 0;
};

}  // namespace zel
