// The project's space configuration and axis grid on the configuration service.

#include <memory>
#include <string>
#include <vector>

#include "project/Project.h"

namespace zel {

bool Project::GetCachedAxisGridConfig(int /*version*/, std::string& /*configText*/,
                                      ErrorCode& /*err*/) {
    return false;
}

IAxisGrid* Project::GetAxisGrid(int /*version*/, ErrorCode& /*err*/) {
    return nullptr;
}

IAxisGrid* Project::GetAxisGrid(int version) {
    ErrorCode err;
    return GetAxisGrid(version, err);
}

bool Project::UpdateAxisGrid(IAxisGrid& /*grid*/, ErrorCode& /*err*/) {
    return false;
}

bool Project::UpdateAxisGrid(IAxisGrid& grid) {
    ErrorCode err;
    return UpdateAxisGrid(grid, err);
}

bool Project::GetSpaceConfig(int /*version*/, std::wstring& /*configText*/, ErrorCode& /*err*/) {
    return false;
}

std::shared_ptr<ISpaceConfig> Project::GetSpaceConfig(int /*version*/, ErrorCode& /*err*/) {
    return nullptr;
}

std::shared_ptr<ISpaceConfig> Project::GetSpaceConfig(int version) {
    ErrorCode err;
    return GetSpaceConfig(version, err);
}

std::vector<int> Project::GetSpaceConfigVersions(ErrorCode& /*err*/) {
    return {};
}

std::vector<int> Project::GetSpaceConfigVersions() {
    ErrorCode err;
    return GetSpaceConfigVersions(err);
}

std::vector<int> Project::GetAxisGridConfigVersions(ErrorCode& /*err*/) {
    return {};
}

std::vector<int> Project::GetAxisGridConfigVersions() {
    ErrorCode err;
    return GetAxisGridConfigVersions(err);
}

std::shared_ptr<IAxisGrid> Project::GetAxisGridConfig(int /*version*/, ErrorCode& /*err*/) {
    return nullptr;
}

bool Project::GetAxisGridConfig(int /*version*/, std::string& /*configText*/, ErrorCode& /*err*/) {
    return false;
}

}  // namespace zel
