#include <string>

#include "Bedrock/Guid.h"
#include "Bedrock/JsonWrapper.h"
#include "Bedrock/Utils.h"
#include "ErrorValue.h"
#include "ZelLogging/ILogManager.h"
#include "datamodel/JsonDocument.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/NetworkSpaceConfigs.h"
#include "webservice/RequestCore.h"
#include "webservice/ServiceAnswer.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {

using namespace core;

namespace {

using web::http::methods;

// The spaces of the default tree, outermost first.
struct DefaultSpace {
    const wchar_t* name;
    const char* type;
};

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
    JsonWrapper object(allocator, rapidjson::kObjectType);
    object.Add("id", utils::toString(id));
    object.Add("spaceName", utils::toString(space.name));
    object.Add("spaceType", space.type);
    object.Add("spaceDescription", "");
    if (inner != nullptr) {
        JsonWrapper subSpaces(allocator, rapidjson::kArrayType);
        subSpaces.Add(*inner);
        object.Add("subSpaces", subSpaces);
    } else {
        JsonWrapper levels(allocator, rapidjson::kObjectType);
        levels.Add("ArchitectureLevel", "0.000");
        levels.Add("StructureLevel", "-0.050");
        object.Add("attachValues", levels);
    }
    return object;
}

RequestPath SpaceConfigPath(const std::wstring& projectId) {
    RequestPath path(L"/config/scope/Project");
    path.Segment(L"projectId", projectId).Literal(L"/type/SpaceConfig");
    return path;
}

// POSTs a space-configuration document; true on status 200.
bool PostSpaceConfig(ErrorCode& err, const std::wstring& projectId,
                     const web::json::value& document, const std::wstring& operation) {
    const auto response =
        ServiceRequest(ServiceKey::Project, methods::POST, SpaceConfigPath(projectId))
            .Body(document)
            .Send(err);
    return ReadAnswer(response, Answer::StatusOnly, L"[ZELSDK]ZelWebService::" + operation)
        .Accepted();
}

// The line of an empty argument, with the error assigned only when a value is given.
ArgumentRefusal EmptyArgumentRefusal(const std::wstring& operation, const wchar_t* argument,
                                     int64_t value = 0, std::wstring message = {}) {
    return {value,
            {},
            std::move(message),
            EmptyArgumentLine(L"[ZELSDK]" + operation + L"()", argument)};
}

}  // namespace

std::wstring DefaultSpaceConfigDocument(const std::wstring& siteId, const std::wstring& buildingId,
                                        const std::wstring& regionId, const std::wstring& floorId) {
    JsonDocument document;
    auto& root = document.Json();
    auto& allocator = root.GetAllocator();
    const std::wstring* ids[] = {&siteId, &buildingId, &regionId, &floorId};

    // Built from the innermost space outwards; each space holds a copy of the one inside it.
    JsonWrapper space = DefaultSpaceObject(allocator, kDefaultSpaces[3], floorId, nullptr);
    for (int level = 2; level >= 0; --level) {
        space = DefaultSpaceObject(allocator, kDefaultSpaces[level], *ids[level], &space);
    }
    JsonWrapper data(allocator, rapidjson::kArrayType);
    data.Add(space);

    root.Add("appKey", "BIM-MODEL");
    root.Add("schemaVersion", 1);
    root.Add("schemaKey", "SpaceConfig");
    root.Add("data", data);
    return utils::toWstring(root.ToString());
}

bool AddDefaultSpaceConfig(ErrorCode& err, const std::wstring& projectId) {
    const std::wstring operation = L"AddDefaultSpaceConfig";
    if (projectId.empty()) {
        return RefuseArgument(err, EmptyArgumentRefusal(operation, L"projectId", ErrorValue::FAILED,
                                                        L"projectId is empty"));
    }
    // One fresh id per space, outermost first.
    const auto siteId = utils::toWstring(uuid::newUUIDV4());
    const auto buildingId = utils::toWstring(uuid::newUUIDV4());
    const auto regionId = utils::toWstring(uuid::newUUIDV4());
    const auto floorId = utils::toWstring(uuid::newUUIDV4());
    const auto document = web::json::value::parse(
        toStringT(DefaultSpaceConfigDocument(siteId, buildingId, regionId, floorId)));
    return PostSpaceConfig(err, projectId, document, operation);
}

bool UpdateSpaceConfig(ErrorCode& err, const std::wstring& document,
                       const std::wstring& projectId) {
    const std::wstring operation = L"UpdateSpaceConfig";
    if (document.empty()) {
        return RefuseArgument(err, EmptyArgumentRefusal(operation, L"spSpaceConfig"));
    }
    if (projectId.empty()) {
        return RefuseArgument(err, EmptyArgumentRefusal(operation, L"projectId"));
    }
    return PostSpaceConfig(err, projectId, web::json::value::parse(toStringT(document)), operation);
}

}  // namespace ZelWebService
}  // namespace zel
