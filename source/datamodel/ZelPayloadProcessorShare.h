#pragma once

// The payload processor's readers of shares, shared resources and team ids (defined in
// ZelPayloadProcessorShare.cpp).
// Every member is type-tested before it is read; none of these readers throws.

#include <cpprest/json.h>

#include <memory>
#include <string>
#include <vector>

#include "DatasetInfo.h"
#include "TeamSharedDatasetInfo.h"
#include "TeamSharedFolderInfo.h"
#include "ZELHTTPPayloadShare.h"
#include "datamodel/ZelPayloadProcessorFields.h"

namespace zel {
namespace ZelPayloadProcessor {

// One share record; members missing or not strings give empty texts.
http::ZELHTTPShareRecord CreateShareRecordByJson(const web::json::value& element);
// Replaces `records` when the body's "data" is a non-empty array; otherwise leaves it.
void CreateShareRecordsByJson(const web::json::value& body,
                              std::vector<http::ZELHTTPShareRecord>& records);
// One share content: id and name from the object "dataSet", the integer "version" of each
// element of "versions" (others skipped).
http::ZELHTTPShareContent CreateShareContentByJson(const web::json::value& element);
// Replaces `contents` when the body's "data" is a non-empty array; otherwise leaves it.
void CreateShareContentsByJson(const web::json::value& body,
                               std::vector<http::ZELHTTPShareContent>& contents);
// The string "resourceId" of every element of the body's "data" whose string "resourceType"
// equals `resourceType`, in order; none without a "data" array.
std::vector<std::wstring> CreateResourceIdsByJson(const web::json::value& body,
                                                  const std::wstring& resourceType);
// The first string "id" among the elements of the body's "data" array; `teamId` is left as it
// was when there is none.
void CreateTeamIdByJson(const web::json::value& body, std::wstring& teamId);
// One team's shared datasets: teamId, teamName and the "resourceId" of every element of
// "resources" whose "type" is exactly "DataSet".
TeamSharedDatasetInfo CreateTeamSharedDatasetsByJson(const web::json::value& element);
// A team's shared datasets, one per element of `data`; none when it is no array.
std::vector<TeamSharedDatasetInfo> CreateTeamSharedDatasetListByJson(const web::json::value& data);
// A team's shared folders: resourceId, teamId and teamName of each element of `data` (members
// missing or not strings give empty texts). Data that is no array throws the REST SDK's
// json_exception.
std::vector<std::shared_ptr<TeamSharedFolderInfo>> CreateTeamSharedFoldersByJson(
    const web::json::value& data);
// The team ids of a body carrying the mark 10000 and a "data" array: the string "id" of each
// element, in order (others skipped); none for any other body.
std::vector<std::wstring> CreateTeamIdsByJson(const web::json::value& body);

}  // namespace ZelPayloadProcessor
}  // namespace zel
