// Project creation by the project manager.

#include <memory>
#include <string>
#include <system_error>

#include "Bedrock/Guid.h"
#include "Bedrock/Utils.h"
#include "ZELHTTPPayloadProject.h"
#include "ZelNetwork/ZelWebService.h"
#include "project/Project.h"
#include "project/ProjectManager.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkProjects.h"
#include "webservice/NetworkSpaceConfigs.h"

namespace zel {

namespace {

constexpr wchar_t kCreateLogText[] = L"创建项目添加默认空间配置";
constexpr wchar_t kTestLogText[] = L"测试项目添加默认空间配置";

// What one creation overload asks for.
struct CreationOrder {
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

// Failures of the connection itself: no byte of the request left the machine. (The REST SDK
// reports a refused connection as an unreachable host.)
constexpr std::errc kUnconnected[] = {std::errc::connection_refused, std::errc::host_unreachable,
                                      std::errc::network_unreachable};

// Whether a failed attempt cannot have reached the service.
bool NeverConnected(const std::shared_ptr<HttpError>& error) {
    if (error->GetName() != ZelWebService::kConnectionErrorName) {
        return false;
    }
    for (const auto code : kUnconnected) {
        if (error->GetCode() == static_cast<int>(code)) {
            return true;
        }
    }
    return false;
}

// One attempt of a creation whose id the service assigns, for the retry wrapper. A failure after
// which the project may exist on the service (a timeout, a connection lost after sending, an
// error status) is held back in `heldBack`, and a GenericError, which the wrapper never retries,
// stands in for it; so one call never creates two projects.
bool CreateProjectOnce(ErrorCode& err, const http::ZELHTTPPayloadProject& request,
                       http::ZELHTTPPayloadProject& answer, ErrorCode& heldBack) {
    const bool created = ZelWebService::CreateProject(err, request, answer);
    const auto error = std::dynamic_pointer_cast<HttpError>(err.GetCategory());
    if (!created && error && !NeverConnected(error)) {
        heldBack = err;
        err.Assign(err.GetValue(),
                   std::make_shared<GenericError>(L"not repeated: the request may have arrived"));
    }
    return created;
}

bool SendCreation(const CreationOrder& order, const http::ZELHTTPPayloadProject& request,
                  http::ZELHTTPPayloadProject& answer, ErrorCode& err) {
    if (order.projectId) {
        // With the caller's id a repeated request cannot make a second project.
        return http::SendNormalRequestWithRetry(&ZelWebService::CreateProject, false, err, request,
                                                answer);
    }
    ErrorCode heldBack;
    const bool created =
        http::SendNormalRequestWithRetry(&CreateProjectOnce, false, err, request, answer, heldBack);
    if (heldBack.HasError()) {
        err = heldBack;
    }
    return created;
}

void AddDefaultSpaceConfig(const ApiSite& site, const CreationOrder& order,
                           const std::wstring& projectId, ErrorCode& err) {
    const bool added = http::SendNormalRequestWithRetry(&ZelWebService::AddDefaultSpaceConfig,
                                                        false, err, projectId);
    detail::LogAtSite(site, std::wstring(order.spaceConfigLogText) + (added ? L"成功" : L"失败"));
}

std::shared_ptr<ICollaborationProject> Create(const ApiSite& site, const CreationOrder& order,
                                              ErrorCode& err) {
    if (order.projectId && !IsAcceptableProjectId(*order.projectId)) {
        ILogManager::Get()->Error(L"[ZELSDK]projectId is not a valid guid.");
        return nullptr;
    }
    http::ZELHTTPPayloadProject request;
    request.name = order.name;
    request.status = static_cast<int>(order.status);
    if (order.templateId) {
        request.templateId = *order.templateId;
    }
    if (order.projectId) {
        request.id = *order.projectId;
    }
    http::ZELHTTPPayloadProject answer;
    if (!SendCreation(order, request, answer, err)) {
        detail::LogAtSite(site, L"fail to create project.");
        return nullptr;
    }
    if (!order.templateId || order.templateId->empty()) {
        AddDefaultSpaceConfig(site, order, answer.id, err);
    }
    return Project::FromPayload(answer);
}

std::shared_ptr<ICollaborationProject> CreateFramed(const ApiSite& site, const CreationOrder& order,
                                                    ErrorCode& err) {
    return ApiImplementationGuard(site, err, std::shared_ptr<ICollaborationProject>(),
                                  [&] { return Create(site, order, err); });
}

}  // namespace

std::shared_ptr<ICollaborationProject> ProjectManager::CreateProject(const std::wstring& name,
                                                                     const ProjectStatus& status,
                                                                     ErrorCode& err) {
    return CreateFramed(ZEL_API_SITE("zel::ProjectManager::CreateProject"),
                        {name, status, nullptr, nullptr, kCreateLogText}, err);
}

std::shared_ptr<ICollaborationProject> ProjectManager::CreateProject(
    const std::wstring& name, const ProjectStatus& status, const std::wstring& templateId) {
    ErrorCode err;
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
    return CreateFramed(ZEL_API_SITE("zel::ProjectManager::CreateProjectById"),
                        {name, status, &projectId, &templateId, kTestLogText}, err);
}

}  // namespace zel
