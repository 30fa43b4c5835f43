// The project's space configuration and axis grid on the configuration service.
//
// The reads send one GET each under the base URL of "project", without retry. The axis grid last
// loaded is cached, so asking again for its version costs no download; the cache is read and
// replaced under the project's lock, and no request runs under it.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ConfigType.h"
#include "datamodel/JsonDocument.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "project/AxisGrid.h"
#include "project/Project.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/NetworkProject.h"
#include "zelcompat/StringT.h"

namespace zel {

namespace {

using web::http::http_response;
using ZelWebService::core::RequestPath;

// The version number that asks for the latest version.
constexpr int kLatestVersion = -1;

const std::wstring kVersionsSuffix = L"/versions";

// What the reads of one configuration kind log and frame themselves as.
struct ConfigNames {
    ConfigType kind;
    const wchar_t* versionLog;
    const char* versionsFunction;
    const wchar_t* versionsLog;
};

const ConfigNames kSpaceConfig = {ConfigType::SpaceConfig, L"[ZELSDK]Project::GetSpaceConfig",
                                  "zel::Project::GetSpaceConfigVersions",
                                  L"[ZELSDK]Project::GetSpaceConfigVersions"};
const ConfigNames kAxisGridConfig = {ConfigType::GridConfig, L"[ZELSDK]Project::GetAxisGridConfig",
                                     "zel::Project::GetAxisGridConfigVersions",
                                     L"[ZELSDK]Project::GetAxisGridConfigVersions"};

// The project's record of `kind` on the configuration service; the project id is encoded as
// one path segment.
RequestPath ConfigPath(const std::wstring& projectId, ConfigType kind) {
    RequestPath path(Endpoint::ScopeConfigOfType);
    path.Fill(L"{scope}", GetScopeName(ConfigScope::Project))
        .Fill(L"{scopeEntityId}", projectId)
        .Fill(L"{configType}", GetConfigTypeName(kind));
    return path;
}

// One GET of the configuration service: the answer when its status is 200, else nothing (the
// "- code:" line of `logName` logged).
std::optional<http_response> GetConfigAnswer(const std::wstring& pathAndQuery,
                                             const std::wstring& logName, ErrorCode& err) {
    auto response = ZelWebService::core::ServiceRequest(ServiceKey::Project,
                                                        web::http::methods::GET, pathAndQuery)
                        .Send(err);
    if (!ZelWebService::core::CheckStatus(response, logName)) {
        return std::nullopt;
    }
    return response;
}

// The answer for one version of a configuration.
std::optional<http_response> GetConfigVersion(const std::wstring& projectId,
                                              const ConfigNames& names, int version,
                                              ErrorCode& err) {
    return GetConfigAnswer(ConfigPath(projectId, names.kind).Query(L"version", version).Text(),
                           names.versionLog, err);
}

// The version list of a configuration, read in the frame of its operation.
std::optional<std::vector<int>> FetchVersions(const std::wstring& projectId,
                                              const ConfigNames& names, ErrorCode& err) {
    using Versions = std::optional<std::vector<int>>;
    return ApiImplementationGuard(
        ZEL_API_SITE(names.versionsFunction), err, Versions(), [&]() -> Versions {
            const auto response =
                GetConfigAnswer(ConfigPath(projectId, names.kind).Literal(kVersionsSuffix).Text(),
                                names.versionsLog, err);
            if (!response) {
                return std::nullopt;
            }
            const web::json::value body = ZelWebService::core::ReadJson(*response);
            std::vector<int> versions;
            for (const auto& element : body.as_array()) {
                versions.push_back(element.as_integer());
            }
            return versions;
        });
}

std::string BodyText(const http_response& response) {
    return response.extract_utf8string().get();
}

// The configuration document the grid writes of itself.
std::string DocumentText(IAxisGrid& grid) {
    JsonDocument document;
    grid.SerializeToJson(document.Json());
    return document.Json().ToString();
}

}  // namespace

std::wstring GetScopeName(ConfigScope scope) {
    static const std::map<int, std::wstring> names = {
        {static_cast<int>(ConfigScope::Project), L"Project"}};
    const auto found = names.find(static_cast<int>(scope));
    return found == names.end() ? std::wstring() : found->second;
}

std::optional<std::vector<int>> FetchSpaceConfigVersions(const std::wstring& projectId,
                                                         ErrorCode& err) {
    return FetchVersions(projectId, kSpaceConfig, err);
}

std::optional<std::vector<int>> FetchAxisGridConfigVersions(const std::wstring& projectId,
                                                            ErrorCode& err) {
    return FetchVersions(projectId, kAxisGridConfig, err);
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
        const auto response = GetConfigVersion(m_id, kSpaceConfig, version, err);
        if (!response) {
            return false;
        }
        configText = fromStringT(ZelWebService::core::ReadJson(*response).serialize());
        return true;
    });
}

std::shared_ptr<ISpaceConfig> Project::GetSpaceConfig(int version, ErrorCode& err) {
    using Config = std::shared_ptr<ISpaceConfig>;
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::Project::GetSpaceConfig"), err, Config(), [&]() -> Config {
            const auto response = GetConfigVersion(m_id, kSpaceConfig, version, err);
            if (!response) {
                return nullptr;
            }
            return ZelPayloadProcessor::CreateSpaceConfigByJson(
                ZelWebService::core::ReadJson(*response));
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
            const auto response = GetConfigVersion(m_id, kAxisGridConfig, version, err);
            return response ? LoadAxisGridFromConfig(BodyText(*response)) : nullptr;
        });
}

bool Project::GetAxisGridConfig(int version, std::string& configText, ErrorCode& err) {
    return ApiImplementationGuard(ZEL_API_SITE("zel::Project::GetAxisGridConfig"), err, false, [&] {
        const auto response = GetConfigVersion(m_id, kAxisGridConfig, version, err);
        if (!response) {
            return false;
        }
        configText = BodyText(*response);
        return true;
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
