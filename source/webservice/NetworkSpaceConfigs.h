#pragma once

// Web service operations: space configurations (defined in NetworkSpaceConfigs.cpp).

#include <memory>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ISpaceConfig.h"

namespace zel {
namespace ZelWebService {

// POST "/config/scope/Project/{projectId}/type/SpaceConfig" under "project"; the result is
// whether the status is 200 (otherwise "[ZELSDK]ZelWebService::<operation> - code:" is logged).

// The default tree of a new project: one site holding a building, a region and a floor, with
// the ids in that order, as compact JSON text with the members in document order.
std::wstring DefaultSpaceConfigDocument(const std::wstring& siteId, const std::wstring& buildingId,
                                        const std::wstring& regionId, const std::wstring& floorId);
// Posts the default document with four fresh ids. An empty project id is FAILED.
bool AddDefaultSpaceConfig(ErrorCode& err, const std::wstring& projectId);
// Posts the caller's document. Empty arguments are logged only; a document that is not JSON
// throws the REST SDK's json_exception before anything is sent.
bool UpdateSpaceConfig(ErrorCode& err, const std::wstring& document, const std::wstring& projectId);

// The reads of a project's space configuration and axis grid: one GET each of
// "/config/scope/Project/{projectId}/type/<SpaceConfig or GridConfig>" under "project" (the
// project id encoded as one path segment), "?version=" for one version (-1 the latest) or
// "/versions" for the list. A status other than 200 gives false (or null) and logs
// "[ZELSDK]Project::<operation> - code:<status>", the operation being GetSpaceConfig,
// GetAxisGridConfig, GetSpaceConfigVersions or GetAxisGridConfigVersions; the output is then
// left as it was.

// The answer of one version as compact JSON text; a body that is not JSON by its content type
// throws the REST SDK's http_exception.
bool GetSpaceConfigText(ErrorCode& err, const std::wstring& projectId, int version,
                        std::wstring& configText);
// The answer of one version read as a configuration; the reader's json_exception passes.
std::shared_ptr<ISpaceConfig> GetSpaceConfigRecord(ErrorCode& err, const std::wstring& projectId,
                                                   int version);
// The body of one axis-grid version as it came (UTF-8).
bool GetAxisGridConfigText(ErrorCode& err, const std::wstring& projectId, int version,
                           std::string& configText);
// The stored version numbers in the service's order; an answer that is no array of integers
// throws the REST SDK's json_exception.
bool GetSpaceConfigVersions(ErrorCode& err, const std::wstring& projectId,
                            std::vector<int>& versions);
bool GetAxisGridConfigVersions(ErrorCode& err, const std::wstring& projectId,
                               std::vector<int>& versions);

}  // namespace ZelWebService
}  // namespace zel
