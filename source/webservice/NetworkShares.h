#pragma once

// Web service operations: shares and permission resources (defined in NetworkShares.cpp).

#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ZELHTTPPayloadShare.h"

namespace zel {
namespace ZelWebService {

// POST under "project"; a 200 answer is read by its reader and gives true whatever it holds.
// Another status logs "ZelWebService::<operation> - code:" (no tag) and leaves the output.

// "/permission/query" with {"visitor", "visitorType"}; `resourceIds` replaced by the ids of the
// resource kind.
bool getResourceId(ErrorCode& err, const std::wstring& visitorId, ZELSubjectType subjectType,
                   ZELResourceType resourceType, std::vector<std::wstring>& resourceIds);
// "/share/contents" with [shareRecordId]; `contents` replaced by a non-empty "data".
bool getShareContentById(ErrorCode& err, const std::wstring& shareRecordId,
                         std::vector<http::ZELHTTPShareContent>& contents);
// "/share/records" with {"consumedId"}; `records` replaced by a non-empty "data".
bool getShareRecordByTeamId(ErrorCode& err, const std::wstring& teamId,
                            std::vector<http::ZELHTTPShareRecord>& records);
// "/teams" with {"linkedFolderId"}; `teamId` set to the first string "id" of "data".
bool getTeamIdByFolderId(ErrorCode& err, const std::wstring& folderId, std::wstring& teamId);

}  // namespace ZelWebService
}  // namespace zel
