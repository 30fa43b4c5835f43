#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ISpaceConfig.h"
#include "ZelSDKExport.h"

namespace zel {

// A space configuration as the reader makes it; never changed after construction.
class ZELSDK_API SpaceConfig : public ISpaceConfig {
public:
    SpaceConfig(const std::wstring& scopeEntityId, int version,
                const std::vector<std::shared_ptr<ISpaceConfigItem>>& items);
    ~SpaceConfig() override;

    int GetVersion() const override;
    const std::vector<std::shared_ptr<ISpaceConfigItem>>& GetItems() const override;
    // The project the configuration belongs to.
    const std::wstring& GetScopeEntityId() const;

private:
    int version;
    std::wstring scopeEntityId;
    std::vector<std::shared_ptr<ISpaceConfigItem>> items;
};

}  // namespace zel
