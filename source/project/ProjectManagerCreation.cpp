// Project creation by the project manager.

#include <memory>
#include <string>

#include "Bedrock/Guid.h"
#include "Bedrock/Utils.h"
#include "ZELHTTPPayloadProject.h"
#include "ZelNetwork/ZelWebService.h"
#include "project/Project.h"
#include "project/ProjectManager.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkProjects.h"
#include "webservice/NetworkSpaceConfigs.h"

namespace zel {

namespace {

// These are beginnings of log lines, not whole ones: AddDefaultSpaceConfig appends the word for
// success or failure.
constexpr wchar_t kCreateLogText[] = L"创建项目添加默认空间配置";
constexpr wchar_t kTestLogText[] = L"测试项目添加默认空间配置";

// What one creation overload asks for.
struct CreationOrder {
    // The order refers to the caller's arguments and owns none of them. It must not outlive the
    // creation call, so do not store it or hand it to another thread.
    const std::wstring& name;
    ProjectStatus status;
    const std::wstring* projectId;   // null: the service chooses the id
    const std::wstring* templateId;  // null: the overload takes no template
    const wchar_t* spaceConfigLogText;
};

// The project id travels to the service only in this form.
bool IsAcceptableProjectId(const std::wstring& projectId) {
    return uuid::IsValidGUID(utils::toString(projectId));
}

// Returns nothing on purpose of the flow: the outcome goes to the log and `err`, and creation
// carries on either way.
void AddDefaultSpaceConfig(const ApiSite& site, const CreationOrder& order,
                           const std::wstring& projectId, ErrorCode& err) {
    const bool added = http::SendNormalRequestWithRetry(&ZelWebService::AddDefaultSpaceConfig,
                                                        false, err, projectId);
    detail::LogAtSite(site, std::wstring(order.spaceConfigLogText) + (added ? L"成功" : L"失败"));
}

std::shared_ptr<ICollaborationProject> Create(const ApiSite& site, const CreationOrder& order,
                                              ErrorCode& err) {
    // Checked before the request is built, so a malformed id never reaches the service. Overloads
    // without an id pass null and skip the check.
    if (order.projectId && !IsAcceptableProjectId(*order.projectId)) {
        ILogManager::Get()->Error(L"[ZELSDK]projectId is not a valid guid.");
        return nullptr;
    }
    http::ZELHTTPPayloadProject request;
    request.name = order.name;
    request.status = static_cast<int>(order.status);
    // The optional fields are set only when the overload supplies them; otherwise the payload
    // keeps its own initial values.
    if (order.templateId) {
        request.templateId = *order.templateId;
    }
    if (order.projectId) {
        request.id = *order.projectId;
    }
    http::ZELHTTPPayloadProject answer;
    // Created by name, the project gets its id from the service, so the retry wrapper sends it
    // again only when the request cannot have arrived (NetworkIdempotency.h).
    if (!http::SendNormalRequestWithRetry(&ZelWebService::CreateProject, false, err, request,
                                          answer)) {
        detail::LogAtSite(site, L"fail to create project.");
        return nullptr;
    }
    // A null and an empty template id are treated alike: both get the default space configuration,
    // while a project made from a named template does not. The id is taken from `answer`, since a
    // project created by name has none in the request.
    if (!order.templateId || order.templateId->empty()) {
        AddDefaultSpaceConfig(site, order, answer.id, err);
    }
    // Reached even when adding the space configuration failed. `err` may then hold that error
    // although the project exists, so test the pointer to learn whether it was created.
    return Project::FromPayload(answer);
}

// Puts the guard around Create, with a null pointer as fallback. The overloads below differ only
// in the site and the order they pass in.
std::shared_ptr<ICollaborationProject> CreateFramed(const ApiSite& site, const CreationOrder& order,
                                                    ErrorCode& err) {
    return ApiImplementationGuard(site, err, std::shared_ptr<ICollaborationProject>(),
                                  [&] { return Create(site, order, err); });
}

}  // namespace

std::shared_ptr<ICollaborationProject> ProjectManager::CreateProject(const std::wstring& name,
                                                                     const ProjectStatus& status,
                                                                     ErrorCode& err) {
    // Neither id nor template is given, so the service chooses the id and the default space
    // configuration is added.
    return CreateFramed(ZEL_API_SITE("zel::ProjectManager::CreateProject"),
                        {name, status, nullptr, nullptr, kCreateLogText}, err);
}

std::shared_ptr<ICollaborationProject> ProjectManager::CreateProject(
    const std::wstring& name, const ProjectStatus& status, const std::wstring& templateId) {
    ErrorCode err;
    // The order is a temporary that lives until this full expression ends, which covers the whole
    // creation, so its pointer to `templateId` stays valid.
    return CreateFramed(ZEL_API_SITE("zel::ProjectManager::CreateProject"),
                        {name, status, nullptr, &templateId, kTestLogText}, err);
}

std::shared_ptr<ICollaborationProject> ProjectManager::CreateProjectById(
    const std::wstring& name, const ProjectStatus& status, const std::wstring& projectId,
    ErrorCode& err) {
    return CreateFramed(ZEL_API_SITE("zel::ProjectManager::CreateProjectById"),
                        {name, status, &projectId, nullptr, kTestLogText}, err);
}

std::shared_ptr<ICollaborationProject> ProjectManager::CreateProjectById(
    const std::wstring& name, const ProjectStatus& status, const std::wstring& projectId,
    const std::wstring& templateId) {
    ErrorCode err;
    // The one overload that sets both pointers: the id is checked first, and an empty `templateId`
    // still leads to the default space configuration.
    return CreateFramed(ZEL_API_SITE("zel::ProjectManager::CreateProjectById"),
                        {name, status, &projectId, &templateId, kTestLogText}, err);
}

}  // namespace zel
