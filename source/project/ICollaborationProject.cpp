/*
 * Loads a project by id from the web service and hands it out through the interface as a concrete
 * `Project`. The request, the construction and the property conversion all run inside
 * ApiImplementationGuard.
 */
#include "ICollaborationProject.h"

#include <memory>
#include <string>

#include "ZELHTTPPayloadProject.h"
#include "project/Project.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkProjects.h"

namespace zel {

ICollaborationProject::ICollaborationProject() = default;
ICollaborationProject::ICollaborationProject(const ICollaborationProject&) = default;
ICollaborationProject& ICollaborationProject::operator=(const ICollaborationProject&) = default;
ICollaborationProject::~ICollaborationProject() = default;

std::shared_ptr<ICollaborationProject> ICollaborationProject::Load(const std::wstring& projectId,
                                                                   ErrorCode& err) {
    // The guard's fallback is the same null pointer that the body returns for a failed request, so
    // callers have one failure value to test.
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::ICollaborationProject::Load"), err,
        std::shared_ptr<ICollaborationProject>(), [&]() -> std::shared_ptr<ICollaborationProject> {
            http::ZELHTTPPayloadProject payload;
            if (!http::SendNormalRequestWithRetry(&ZelWebService::GetProject, false, err, projectId,
                                                  payload)) {
                return nullptr;
            }
            // The project keeps the id it was asked for, whatever spelling the answer uses.
            auto project = std::make_shared<Project>(projectId, payload.name, payload.creationTime,
                                                     payload.description, payload.status,
                                                     payload.gridType, payload.size);
            // The constructor takes no standard properties, so they are set from the same answer
            // before the project is handed out.
            project->SetProjectStandardProperties(ToProjectStandardProperties(payload));
            return project;
        });
}

// The error is dropped with the local `err`, so a null result is the only sign of failure.
std::shared_ptr<ICollaborationProject> ICollaborationProject::Load(const std::wstring& projectId) {
    ErrorCode err;
    return Load(projectId, err);
}

}  // namespace zel
