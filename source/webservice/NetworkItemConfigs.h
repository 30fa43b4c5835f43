#pragma once

// Web service operations: item configurations and configuration scopes (defined in
// NetworkItemConfigs.cpp).

#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ConfigType.h"
#include "ZELHTTPPayloadBuildingItem.h"

namespace zel {
namespace ZelWebService {

// Conventions of the building-item section above.

// POST "/v2/{projectId}/sub_item/{subItemId}/config/type/{configType}" with the envelope of the
// type.
bool CreateProjectItemConfig(ErrorCode& err, const std::wstring& subItemId, ConfigType type,
                             const std::wstring& document, const std::wstring& projectId);
// GET "/v2/{projectId}/config/{subItemId}/{configType}/version/{version}"; the type set before
// the request, the id from "data"."scopeEntityId".
bool GetProjectItemConfig(ErrorCode& err, ProjectItemConfig& record, const std::wstring& projectId,
                          const std::wstring& subItemId, ConfigType type, int version);
// PUT "/v2/{projectId}/config/subItem/{subItemId}/type/{configType}/version/{version}" with the
// envelope; SpaceConfig, GridConfig and SubItem are FAILED without a request.
bool UpdateProjectItemConfig(ErrorCode& err, const std::wstring& subItemId, ConfigType type,
                             int version, const std::wstring& document,
                             const std::wstring& projectId);
// GET "/v2/{projectId}/config/binder/{bindId}/type/{configType}/latest"; `revision` -1 until an
// answer's list is read, 0 for an empty list, else the last integer "revision" of its elements.
bool GetLatestConfigByProjectIdAndOwnerId(ErrorCode& err, std::vector<ProjectItemConfig>& records,
                                          int& revision, const std::wstring& projectId,
                                          const std::wstring& bindId, ConfigType type);
// POST "/config/scope/Project/{scopeEntityId}/type/{configType}" with the parsed text; the
// result is whether the status is 200, nothing logged otherwise. Empty arguments are logged
// only; a text that is not JSON throws the REST SDK's json_exception before anything is sent.
bool UpdateProjectConfig(ErrorCode& err, const std::wstring& configText,
                         const std::wstring& scopeEntityId, ConfigType type);

}  // namespace ZelWebService
}  // namespace zel
