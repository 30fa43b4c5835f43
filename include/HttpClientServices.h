#pragma once

// The direct service functions of namespace HttpClient: teams and their members, projects,
// project templates, the space-configuration document, and shares. Each runs one call of the
// service on the caller's thread inside the API frame and never throws.

#include <memory>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "CollaborationTeamInfo.h"
#include "ISpaceConfig.h"
#include "ProjectTemplate.h"
#include "ShareContents.h"
#include "ShareRecord.h"
#include "ZELHTTPPayloadShare.h"
#include "ZelSDKExport.h"

namespace zel {
namespace HttpClient {

// ----- Teams, projects and templates ---------------------------------------------------------
// These take no ErrorCode: the result alone tells success, the log tells why a call failed.

// The new team's id; empty on failure. Retried.
ZELSDK_API std::wstring createTeam(const std::wstring& name, const std::wstring& projectId);
// Retried.
ZELSDK_API bool addUserToTeam(const std::wstring& teamId, const std::wstring& userId);
ZELSDK_API bool deleteUserFromTeam(const std::wstring& teamId, const std::wstring& userId);
// `teams` holds the project's teams afterwards (empty after a refused request). Retried.
ZELSDK_API bool getTeamInfosInProject(const std::wstring& projectId,
                                      std::vector<CollaborationTeamInfo>& teams);
ZELSDK_API bool deleteProject(const std::wstring& projectId);
// The new template's id; empty on failure.
ZELSDK_API std::wstring createTemplate(const std::wstring& srcProjectId,
                                       const std::wstring& templateName);
// An empty id is refused without a request.
ZELSDK_API bool deleteTemplate(const std::wstring& templateId);
// Appends the signed-in user's templates to `templates`; untouched on failure.
ZELSDK_API bool getProjectTemplatesOfUser(std::vector<ProjectTemplate>& templates);

// ----- Space configuration -------------------------------------------------------------------

// The configuration as the service's document text; empty for an empty configuration pointer
// and for spaces nested deeper than a document may be (a space that holds itself). Empty
// space pointers are left out. Sends nothing.
ZELSDK_API std::wstring stringifySpaceConfig(std::shared_ptr<ISpaceConfig> spaceConfig);
// Stores the document text as the project's space configuration; once, not retried.
ZELSDK_API bool updateSpaceConfig(const std::wstring& document, const std::wstring& projectId);

// ----- Shares and permission resources --------------------------------------------------------
// Retried, on the caller's ErrorCode, which holds the last attempt's error on failure.

// The share records the team receives, in the service's order; empty on failure.
ZELSDK_API std::vector<std::shared_ptr<ShareRecord>> getShareRecordByTeamId(
    const std::wstring& teamId, ErrorCode& err);
// The datasets of one share record, in the service's order; empty on failure.
ZELSDK_API std::vector<std::shared_ptr<ShareContents>> getShareContentById(
    const std::wstring& shareRecordId, ErrorCode& err);
// The id of the team linked to the folder; empty when none is or on failure.
ZELSDK_API std::wstring getTeamIdByFolderId(const std::wstring& folderId, ErrorCode& err);
// The ids of the resources of `resourceType` the visitor may reach; empty on failure.
ZELSDK_API std::vector<std::wstring> getResourceId(const std::wstring& visitorId,
                                                   ZELSubjectType subjectType,
                                                   ZELResourceType resourceType, ErrorCode& err);

}  // namespace HttpClient
}  // namespace zel
