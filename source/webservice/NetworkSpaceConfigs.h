#pragma once

// Web service operations: space configurations (defined in NetworkSpaceConfigs.cpp).

#include <string>

#include "Bedrock/ErrorCode.h"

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

}  // namespace ZelWebService
}  // namespace zel
