// The project's space configuration and axis grid on the configuration service.
//
// The reads send one GET each under the base URL of "project", without retry. The axis grid last
// loaded is cached, so asking again for its version costs no download; the cache is read and
// replaced under the project's lock, and no request runs under it.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ConfigType.h"
#include "datamodel/JsonDocument.h"
#include "project/AxisGrid.h"
#include "project/Project.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkItemConfigs.h"
#include "webservice/NetworkSpaceConfigs.h"

namespace zel {

namespace {

// The version number that asks for the latest version.
constexpr int kLatestVersion = -1;

// Where the version list of a configuration kind is read, and the frame it runs in.
struct VersionsRead {
    const char* function;
    bool (*read)(ErrorCode&, const std::wstring&, std::vector<int>&);
};

const VersionsRead kSpaceConfigVersions = {"zel::Project::GetSpaceConfigVersions",
                                           &ZelWebService::GetSpaceConfigVersions};
const VersionsRead kAxisGridConfigVersions = {"zel::Project::GetAxisGridConfigVersions",
                                              &ZelWebService::GetAxisGridConfigVersions};

// The version list of a configuration, read in the frame of its operation.
std::optional<std::vector<int>> FetchVersions(const std::wstring& projectId,
                                              const VersionsRead& versionsRead, ErrorCode& err) {
    using Versions = std::optional<std::vector<int>>;
    return ApiImplementationGuard(ZEL_API_SITE(versionsRead.function), err, Versions(),
                                  [&]() -> Versions {
                                      std::vector<int> versions;
                                      if (!versionsRead.read(err, projectId, versions)) {
                                          return std::nullopt;
                                      }
                                      return versions;
                                  });
}

// The configuration document the grid writes of itself.
std::string DocumentText(IAxisGrid& grid) {
    JsonDocument document;
    grid.SerializeToJson(document.Json());
    return document.Json().ToString();
}

}  // namespace

std::optional<std::vector<int>> FetchSpaceConfigVersions(const std::wstring& projectId,
                                                         ErrorCode& err) {
    return FetchVersions(projectId, kSpaceConfigVersions, err);
}

std::optional<std::vector<int>> FetchAxisGridConfigVersions(const std::wstring& projectId,
                                                            ErrorCode& err) {
    return FetchVersions(projectId, kAxisGridConfigVersions, err);
}

bool Project::GetCachedAxisGridConfig(int version, std::string& configText, ErrorCode& err) {
    if (const auto cacheable = CacheableAxisGridVersion(version)) {
        if (auto cached = CachedAxisGridText(*cacheable)) {
            configText = std::move(*cached);
            return true;
        }
        version = *cacheable;
    }
    return GetAxisGridConfig(version, configText, err);
}

IAxisGrid* Project::GetAxisGrid(int version, ErrorCode& err) {
    if (const auto cacheable = CacheableAxisGridVersion(version)) {
        if (IAxisGrid* cached = CachedAxisGrid(*cacheable)) {
            return cached;
        }
        version = *cacheable;
    }
    return StoreAxisGrid(GetAxisGridConfig(version, err));
}

IAxisGrid* Project::GetAxisGrid(int version) {
    ErrorCode err;
    return GetAxisGrid(version, err);
}

bool Project::UpdateAxisGrid(IAxisGrid& grid, ErrorCode& err) {
    return ApiImplementationGuard(ZEL_API_SITE("zel::Project::UpdateAxisGrid"), err, false, [&] {
        std::string document;
        {
            // The grid may be the cached one, which other callers write out under this lock.
            std::lock_guard<std::mutex> lock(m_cacheMutex);
            document = DocumentText(grid);
        }
        return ZelWebService::UpdateProjectConfig(err, utils::toWstring(document), GetId(),
                                                  ConfigType::GridConfig);
    });
}

bool Project::UpdateAxisGrid(IAxisGrid& grid) {
    ErrorCode err;
    return UpdateAxisGrid(grid, err);
}

bool Project::GetSpaceConfig(int version, std::wstring& configText, ErrorCode& err) {
    return ApiImplementationGuard(ZEL_API_SITE("zel::Project::GetSpaceConfig"), err, false, [&] {
        return ZelWebService::GetSpaceConfigText(err, m_id, version, configText);
    });
}

std::shared_ptr<ISpaceConfig> Project::GetSpaceConfig(int version, ErrorCode& err) {
    using Config = std::shared_ptr<ISpaceConfig>;
    return ApiImplementationGuard(ZEL_API_SITE("zel::Project::GetSpaceConfig"), err, Config(), [&] {
        return ZelWebService::GetSpaceConfigRecord(err, m_id, version);
    });
}

std::shared_ptr<ISpaceConfig> Project::GetSpaceConfig(int version) {
    ErrorCode err;
    return GetSpaceConfig(version, err);
}

std::vector<int> Project::GetSpaceConfigVersions(ErrorCode& err) {
    return FetchSpaceConfigVersions(m_id, err).value_or(std::vector<int>());
}

std::vector<int> Project::GetSpaceConfigVersions() {
    ErrorCode err;
    return GetSpaceConfigVersions(err);
}

std::vector<int> Project::GetAxisGridConfigVersions(ErrorCode& err) {
    return FetchAxisGridConfigVersions(m_id, err).value_or(std::vector<int>());
}

std::vector<int> Project::GetAxisGridConfigVersions() {
    ErrorCode err;
    return GetAxisGridConfigVersions(err);
}

std::shared_ptr<IAxisGrid> Project::GetAxisGridConfig(int version, ErrorCode& err) {
    using Grid = std::shared_ptr<IAxisGrid>;
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::Project::GetAxisGridConfig"), err, Grid(), [&]() -> Grid {
            std::string configText;
            return ZelWebService::GetAxisGridConfigText(err, m_id, version, configText)
                       ? LoadAxisGridFromConfig(configText)
                       : nullptr;
        });
}

bool Project::GetAxisGridConfig(int version, std::string& configText, ErrorCode& err) {
    return ApiImplementationGuard(ZEL_API_SITE("zel::Project::GetAxisGridConfig"), err, false, [&] {
        return ZelWebService::GetAxisGridConfigText(err, m_id, version, configText);
    });
}

std::optional<int> Project::CacheableAxisGridVersion(int version) {
    {
        std::lock_guard<std::mutex> lock(m_cacheMutex);
        if (!m_axisGrid) {
            return std::nullopt;
        }
    }
    if (version != kLatestVersion) {
        return version;
    }
    // An empty list (a failed request among them) names no latest version: the service is asked
    // for -1 as when nothing is cached.
    const std::vector<int> versions = GetAxisGridConfigVersions();
    if (versions.empty()) {
        return std::nullopt;
    }
    return versions.back();
}

IAxisGrid* Project::CachedAxisGrid(int version) const {
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    return m_axisGrid && m_axisGrid->GetVersion() == version ? m_axisGrid.get() : nullptr;
}

std::optional<std::string> Project::CachedAxisGridText(int version) const {
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    if (!m_axisGrid || m_axisGrid->GetVersion() != version) {
        return std::nullopt;
    }
    // Written under the lock: a grid without an id takes a new one while it writes itself.
    return DocumentText(*m_axisGrid);
}

IAxisGrid* Project::StoreAxisGrid(std::shared_ptr<IAxisGrid> grid) {
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    const bool sameVersionCached =
        grid && m_axisGrid && m_axisGrid->GetVersion() == grid->GetVersion();
    if (!sameVersionCached) {
        m_axisGrid = std::move(grid);
    }
    return m_axisGrid.get();
}

}  // namespace zel
