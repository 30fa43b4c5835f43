/*
 * Keeps a version, the owning entity's id and a list of space items, all handed in at construction
 * and read back through getters.
 */
#include "SpaceConfig.h"

namespace zel {

ISpaceConfig::ISpaceConfig() = default;
ISpaceConfig::ISpaceConfig(const ISpaceConfig&) = default;
ISpaceConfig& ISpaceConfig::operator=(const ISpaceConfig&) = default;
ISpaceConfig::~ISpaceConfig() = default;

// Copying the list copies shared pointers, so the items themselves stay shared with the caller.
SpaceConfig::SpaceConfig(const std::wstring& scopeEntityId, int version,
                         const std::vector<std::shared_ptr<ISpaceConfigItem>>& items)
    : version(version), scopeEntityId(scopeEntityId), items(items) {}

SpaceConfig::~SpaceConfig() = default;

int SpaceConfig::GetVersion() const {
    return version;
}

const std::vector<std::shared_ptr<ISpaceConfigItem>>& SpaceConfig::GetItems() const {
    return items;
}

const std::wstring& SpaceConfig::GetScopeEntityId() const {
    return scopeEntityId;
}

}  // namespace zel
