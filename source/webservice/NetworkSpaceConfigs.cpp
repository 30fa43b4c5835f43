/*
 * Builds, posts and reads the versioned configurations of a project, namely its space tree and its
 * axis grid. Writes turn a JSON text into a value and go through PostSpaceConfig, which looks at
 * the status alone. Reads choose a ConfigReads record, which fixes the type in the path and the
 * name in the log, and go through GetConfigAnswer; a body is read only after the status check has
 * passed. The public reads differ mainly in the form they hand back: JSON text, raw UTF-8, a
 * parsed record or a list of version numbers.
 */
#include <optional>
#include <string>

#include "Bedrock/Guid.h"
#include "Bedrock/JsonWrapper.h"
#include "Bedrock/Utils.h"
#include "ConfigType.h"
#include "ErrorValue.h"
#include "ZelLogging/ILogManager.h"
#include "datamodel/EnumTexts.h"
#include "datamodel/JsonDocument.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/NetworkSpaceConfigs.h"
#include "webservice/RequestCore.h"
#include "webservice/ServiceAnswer.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {

namespace rc = core;

namespace {

using web::http::methods;

// The spaces of the default tree, outermost first.
struct DefaultSpace {
    // Wide text, converted with utils::toString when the space object is built; `type` is narrow
    // already and is added as it is.
    const wchar_t* name;
    const char* type;
};

// The order is a rule: DefaultSpaceConfigDocument pairs entry i with the i-th id and nests entry i
// + 1 inside entry i. Adding or moving an entry means changing the id array, the starting index 3
// and the loop bounds there too.
constexpr DefaultSpace kDefaultSpaces[] = {
    {L"未命名场地", "Site"},
    {L"未命名楼栋", "Building"},
    {L"未命名区域", "Region"},
    {L"建筑未命名楼层", "Floor"},
};

// One space object in document order: "id", "spaceName", "spaceType", "spaceDescription", then
// "subSpaces" holding `inner`, or for the innermost space its two levels.
JsonWrapper DefaultSpaceObject(JsonWrapper::AllocatorType& allocator, const DefaultSpace& space,
                               const std::wstring& id, const JsonWrapper* inner) {
    // Everything in the tree is built with the caller's allocator, so the returned object must not
    // be used after the document that owns that allocator is gone.
    JsonWrapper object(allocator, rapidjson::kObjectType);
    object.Add("id", utils::toString(id));
    object.Add("spaceName", utils::toString(space.name));
    object.Add("spaceType", space.type);
    object.Add("spaceDescription", "");
    // A null `inner` marks the innermost space. It gets "attachValues" and no "subSpaces" at all,
    // rather than an empty array.
    if (inner != nullptr) {
        JsonWrapper subSpaces(allocator, rapidjson::kArrayType);
        subSpaces.Add(*inner);
        object.Add("subSpaces", subSpaces);
    } else {
        JsonWrapper levels(allocator, rapidjson::kObjectType);
        // The levels are strings, not numbers, which keeps their three decimals: as a number,
        // "0.000" would lose its trailing zeros.
        levels.Add("ArchitectureLevel", "0.000");
        levels.Add("StructureLevel", "-0.050");
        object.Add("attachValues", levels);
    }
    return object;
}

// Only the project id is filled in here, since this path serves the space configuration alone.
// ConfigPath is the general form, which also fills in the scope and the type.
rc::RequestPath SpaceConfigPath(const std::wstring& projectId) {
    rc::RequestPath path(Endpoint::ProjectSpaceConfig);
    path.Fill(L"{projectId}", projectId);
    return path;
}

// POSTs a space-configuration document; true on status 200.
bool PostSpaceConfig(ErrorCode& err, const std::wstring& projectId,
                     const web::json::value& document, const std::wstring& operation) {
    const auto response =
        rc::ServiceRequest(ServiceKey::Project, methods::POST, SpaceConfigPath(projectId))
            .Body(document)
            .Send(err);
    // With StatusOnly the body of the answer plays no part in the result, so anything the service
    // reports inside a 200 answer is not seen by the caller.
    return rc::ReadAnswer(response, rc::Answer::StatusOnly, L"[ZELSDK]ZelWebService::" + operation)
        .Accepted();
}

// The line of an empty argument, with the error assigned only when a value is given.
rc::ArgumentRefusal EmptyArgumentRefusal(const std::wstring& operation, const wchar_t* argument,
                                         int64_t value = 0, std::wstring message = {}) {
    // With the defaults the refusal carries only its log line. For UpdateSpaceConfig the line is
    // built from the prefix "[ZELSDK]UpdateSpaceConfig()" and the argument's name.
    return {value,
            {},
            std::move(message),
            rc::EmptyArgumentLine(L"[ZELSDK]" + operation + L"()", argument)};
}

// What the reads of one configuration kind log themselves as.
struct ConfigReads {
    // Chooses the {configType} part of the path. The two log names are separate literals and don't
    // follow from it, so a new kind needs all three set together.
    ConfigType kind;
    const wchar_t* versionLog;
    const wchar_t* versionsLog;
};

constexpr ConfigReads kSpaceConfigReads = {ConfigType::SpaceConfig,
                                           L"[ZELSDK]Project::GetSpaceConfig",
                                           L"[ZELSDK]Project::GetSpaceConfigVersions"};
constexpr ConfigReads kAxisGridReads = {ConfigType::GridConfig,
                                        L"[ZELSDK]Project::GetAxisGridConfig",
                                        L"[ZELSDK]Project::GetAxisGridConfigVersions"};

// The project's path of `kind` on the configuration service, from `pathTemplate`.
rc::RequestPath ConfigPath(const wchar_t* pathTemplate, const std::wstring& projectId,
                           ConfigType kind) {
    // Each placeholder is filled by name, so the same code serves both the one-version and the
    // version-list template. For project "p1" and the axis grid, the path contains
    // "/scope/Project/p1/type/GridConfig".
    rc::RequestPath path(pathTemplate);
    path.Fill(L"{scope}", GetScopeName(ConfigScope::Project))
        .Fill(L"{scopeEntityId}", projectId)
        .Fill(L"{configType}", GetConfigTypeName(kind));
    return path;
}

// One GET of the configuration service: the answer when its status is 200, else nothing (the
// "- code:" line of `logName` logged).
std::optional<web::http::http_response> GetConfigAnswer(const std::wstring& pathAndQuery,
                                                        const std::wstring& logName,
                                                        ErrorCode& err) {
    // The status is checked before anyone touches the body, so callers can go straight to reading
    // it once they hold a value.
    auto response = rc::ServiceRequest(ServiceKey::Project, methods::GET, pathAndQuery).Send(err);
    if (!rc::CheckStatus(response, logName)) {
        return std::nullopt;
    }
    return response;
}

// The answer for one version of a configuration.
std::optional<web::http::http_response> GetConfigVersion(const std::wstring& projectId,
                                                         const ConfigReads& reads, int version,
                                                         ErrorCode& err) {
    // The version is passed on unchanged: 3 gives "?version=3", and -1 goes out as "?version=-1",
    // leaving the service to pick the latest.
    return GetConfigAnswer(ConfigPath(Endpoint::ScopeConfigOfType, projectId, reads.kind)
                               .Query(L"version", version)
                               .Text(),
                           reads.versionLog, err);
}

bool GetConfigVersions(ErrorCode& err, const std::wstring& projectId, const ConfigReads& reads,
                       std::vector<int>& versions) {
    const auto response =
        GetConfigAnswer(ConfigPath(Endpoint::ScopeConfigVersions, projectId, reads.kind).Text(),
                        reads.versionsLog, err);
    if (!response) {
        return false;
    }
    // The list is assigned only after the reader has returned, so an exception from reading leaves
    // `versions` as it was.
    versions = ZelPayloadProcessor::CreateConfigVersionsByJson(rc::ReadJson(*response));
    return true;
}

}  // namespace

std::wstring DefaultSpaceConfigDocument(const std::wstring& siteId, const std::wstring& buildingId,
                                        const std::wstring& regionId, const std::wstring& floorId) {
    JsonDocument document;
    auto& root = document.Json();
    auto& allocator = root.GetAllocator();
    // Same order as kDefaultSpaces, held as pointers to avoid copying the strings. The floor's
    // entry keeps the indexes aligned, though the loop below starts at the region.
    const std::wstring* ids[] = {&siteId, &buildingId, &regionId, &floorId};

    // Built from the innermost space outwards; each space holds a copy of the one inside it.
    JsonWrapper space = DefaultSpaceObject(allocator, kDefaultSpaces[3], floorId, nullptr);
    // Level 2 wraps the floor in the region, level 1 wraps that in the building and level 0 wraps
    // it all in the site. `space` is both the input and the target, which works because the new
    // object has taken its copy before the assignment replaces the old one.
    for (int level = 2; level >= 0; --level) {
        space = DefaultSpaceObject(allocator, kDefaultSpaces[level], *ids[level], &space);
    }
    // "data" is an array even though the default tree has a single root, the site.
    JsonWrapper data(allocator, rapidjson::kArrayType);
    data.Add(space);

    root.Add("appKey", "BIM-MODEL");
    root.Add("schemaVersion", 1);
    root.Add("schemaKey", "SpaceConfig");
    root.Add("data", data);
    return utils::toWstring(root.ToString());
}

// The ids are new on each call, so calling this twice posts two trees with different ids rather
// than repeating the same one.
bool AddDefaultSpaceConfig(ErrorCode& err, const std::wstring& projectId) {
    const std::wstring operation = L"AddDefaultSpaceConfig";
    if (projectId.empty()) {
        return rc::RefuseArgument(err,
                                  EmptyArgumentRefusal(operation, L"projectId", ErrorValue::FAILED,
                                                       L"projectId is empty"));
    }
    // One fresh id per space, outermost first.
    const auto siteId = utils::toWstring(uuid::newUUIDV4());
    const auto buildingId = utils::toWstring(uuid::newUUIDV4());
    const auto regionId = utils::toWstring(uuid::newUUIDV4());
    const auto floorId = utils::toWstring(uuid::newUUIDV4());
    // The text is parsed back into a value because PostSpaceConfig takes JSON, as it does for a
    // document supplied by a caller.
    const auto document = web::json::value::parse(
        toStringT(DefaultSpaceConfigDocument(siteId, buildingId, regionId, floorId)));
    return PostSpaceConfig(err, projectId, document, operation);
}

bool UpdateSpaceConfig(ErrorCode& err, const std::wstring& document,
                       const std::wstring& projectId) {
    const std::wstring operation = L"UpdateSpaceConfig";
    // The document is checked first, so when both arguments are empty only the document is
    // reported.
    if (document.empty()) {
        return rc::RefuseArgument(err, EmptyArgumentRefusal(operation, L"spSpaceConfig"));
    }
    if (projectId.empty()) {
        return rc::RefuseArgument(err, EmptyArgumentRefusal(operation, L"projectId"));
    }
    return PostSpaceConfig(err, projectId, web::json::value::parse(toStringT(document)), operation);
}

bool GetSpaceConfigText(ErrorCode& err, const std::wstring& projectId, int version,
                        std::wstring& configText) {
    const auto response = GetConfigVersion(projectId, kSpaceConfigReads, version, err);
    if (!response) {
        return false;
    }
    // The answer is parsed and written out again, so the spacing of the service's own text is not
    // kept. GetAxisGridConfigText, by contrast, returns the body without parsing it.
    configText = fromStringT(rc::ReadJson(*response).serialize());
    return true;
}

// Sends the same request as GetSpaceConfigText, down to the log name, but hands the JSON to the
// configuration reader. Null is the result when the status check fails.
std::shared_ptr<ISpaceConfig> GetSpaceConfigRecord(ErrorCode& err, const std::wstring& projectId,
                                                   int version) {
    const auto response = GetConfigVersion(projectId, kSpaceConfigReads, version, err);
    if (!response) {
        return nullptr;
    }
    return ZelPayloadProcessor::CreateSpaceConfigByJson(rc::ReadJson(*response));
}

bool GetAxisGridConfigText(ErrorCode& err, const std::wstring& projectId, int version,
                           std::string& configText) {
    const auto response = GetConfigVersion(projectId, kAxisGridReads, version, err);
    if (!response) {
        return false;
    }
    // get() blocks until the whole body has arrived and rethrows any error met while reading it.
    // The text is not parsed, so a body that isn't valid JSON still reaches the caller and gives
    // true.
    configText = response->extract_utf8string().get();
    return true;
}

bool GetSpaceConfigVersions(ErrorCode& err, const std::wstring& projectId,
                            std::vector<int>& versions) {
    return GetConfigVersions(err, projectId, kSpaceConfigReads, versions);
}

bool GetAxisGridConfigVersions(ErrorCode& err, const std::wstring& projectId,
                               std::vector<int>& versions) {
    return GetConfigVersions(err, projectId, kAxisGridReads, versions);
}

}  // namespace ZelWebService
}  // namespace zel
