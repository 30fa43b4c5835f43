// Construction, accessors and standard properties of a project.

#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "project/Project.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkProjects.h"

namespace zel {

namespace {

// The service's type names, in the order of their PropertyValueType numbers.
constexpr const char* kPropertyTypeNames[] = {"String",  "Integer", "Long", "Double",   "DateTime",
                                              "Boolean", "Code",    "Enum", "EnumValue"};

}  // namespace

Project::Project(const std::wstring& id, const std::wstring& name, const std::wstring& creationTime,
                 const std::wstring& description, int status, int gridType, int64_t size)
    : m_id(id),
      m_name(name),
      m_creationTime(creationTime),
      m_description(description),
      m_status(status),
      m_gridType(gridType),
      m_size(size) {}

Project::~Project() = default;

// Leaves out the payload's standard properties, so the first GetProjectStandardProperties on the
// new project fetches them, unless SetProjectStandardProperties has filled the cache by then.
std::shared_ptr<ICollaborationProject> Project::FromPayload(
    const http::ZELHTTPPayloadProject& payload) {
    return std::make_shared<Project>(payload.id, payload.name, payload.creationTime,
                                     payload.description, payload.status, payload.gridType,
                                     payload.size);
}

std::wstring Project::GetId() {
    return m_id;
}

std::wstring Project::GetName() {
    return m_name;
}

int64_t Project::GetSize() {
    return m_size;
}

int Project::GetStatus() {
    return m_status;
}

int Project::GetGridType() {
    return m_gridType;
}

// Replaces the cached list as a whole; a null pointer empties the cache, so the next read asks the
// service again. It takes m_cacheMutex, which also guards the cached axis grid and is not
// recursive, so a caller must not already hold it.
void Project::SetProjectStandardProperties(
    std::shared_ptr<std::vector<ProjectStandardProperty>> properties) {
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    m_standardProperties = std::move(properties);
}

// Shares ownership of the list, so a reader's copy of the pointer stays valid when another thread
// replaces the cache right after. Null means that nothing is cached.
std::shared_ptr<std::vector<ProjectStandardProperty>> Project::CachedStandardProperties() const {
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    return m_standardProperties;
}

bool Project::GetProjectStandardProperties(std::vector<ProjectStandardProperty>& properties,
                                           ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::Project::GetProjectStandardProperties"), err, false, [&] {
            // Cleared before anything can fail, so a false result leaves the caller with an empty
            // list and not with old entries.
            properties.clear();
            auto cached = CachedStandardProperties();
            if (!cached) {
                // Without an id there is no project to ask for: the call fails with no request
                // sent.
                if (m_id.empty()) {
                    return false;
                }
                http::ZELHTTPPayloadProject payload;
                if (!http::SendNormalRequestWithRetry(&ZelWebService::GetProject, false, err, m_id,
                                                      payload)) {
                    return false;
                }
                // A project without properties yields an empty list, not a null pointer, so it
                // counts as cached and is not fetched again.
                cached = ToProjectStandardProperties(payload);
                // No lock is held during the request, so two threads that both find the cache
                // empty may each fetch; the later store wins.
                SetProjectStandardProperties(cached);
            }
            properties = *cached;
            return true;
        });
}

bool Project::GetProjectStandardProperties(std::vector<ProjectStandardProperty>& properties) {
    ErrorCode err;
    return GetProjectStandardProperties(properties, err);
}

std::shared_ptr<std::vector<ProjectStandardProperty>> ToProjectStandardProperties(
    const http::ZELHTTPPayloadProject& project) {
    auto properties = std::make_shared<std::vector<ProjectStandardProperty>>();
    properties->reserve(project.standardProperties.size());
    for (const auto& entry : project.standardProperties) {
        ProjectStandardProperty property;
        property.propertyId = entry.propertyId;
        property.valueType = ParsePropertyType(entry.valueType);
        property.value = entry.value;
        properties->push_back(property);
    }
    return properties;
}

// The index in kPropertyTypeNames is the result, so the table's order must match the enum:
// "String" gives 0, "Double" 3, "EnumValue" 8. The match is exact, and "string" gives Unknown.
int ParsePropertyType(const std::string& typeName) {
    for (size_t i = 0; i < std::size(kPropertyTypeNames); ++i) {
        if (typeName == kPropertyTypeNames[i]) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(PropertyValueType::Unknown);
}

}  // namespace zel
