#pragma once

// Web service operations: issues (defined in NetworkIssues.cpp).

#include <cpprest/json.h>

#include <string>

#include "Bedrock/ErrorCode.h"
#include "IIssue.h"
#include "ZELHTTPIssue.h"
#include "ZELHTTPPayloadShare.h"

namespace zel {
namespace ZelWebService {

// Under "project". The issue service marks success with "code" 0, not 10000. A status other
// than 200 logs "[ZELSDK]ZelWebService::<operation> - code:" and gives false without assigning
// an error of its own.

// PUT "/issue" with the issue's texts, its state as "memo" and "issueDatasets":
// [{"isCurrent": 1 or 0, "versionId"}], each version id fetched first with
// GetDatasetVersionByMvd (view "base") under the retry wrapper; a failed fetch sends nothing
// and leaves its error in `err`. An empty team id, user id, title or description is FAILED
// without a request. True for an answer whose code is 0, and for one the generic-response
// reader cannot read.
bool PostIssue(ErrorCode& err, IIssue& issue);
// POST "/issue/detail/bydatasetids?page=" with [datasetId]; `out` receives the whole 200 body,
// true when its integer "code" is 0. An empty id or a page outside 0..100 is FAILED.
bool GetIssuesListByDataSetId(ErrorCode& err, const std::string& datasetId, int page,
                              web::json::value& out);
// GET "/issue/detail/{teamId}/byteamid?page=&skipVuderuda=" (1 or 0); as the list above. An
// empty id or a negative page is FAILED.
bool GetIssuesListByTeamId(ErrorCode& err, const std::string& teamId, int page, bool skipVuderuda,
                           web::json::value& out);
// The two lists above read into their envelope (ZelPayloadProcessor's CreateIssuesByJson); false
// when the list call gave false or its answer is no JSON object.
bool GetIssueAckByDataSetId(ErrorCode& err, const std::string& datasetId, int page,
                            http::ZELHTTPQueryIssueAck& ack);
bool GetIssueAckByTeamId(ErrorCode& err, const std::string& teamId, int page, bool skipVuderuda,
                         http::ZELHTTPQueryIssueAck& ack);
// POST "/issue/close", "/issue/deal", "/issue/reopen", "/issue/solve", "/issue/submit" with
// {"userId", "issueId", "memo"}; true for the integer "code" 0. Any other 200 answer is FAILED
// with a GenericError named "SolveIssue" carrying the answer's string "msg".
bool CloseIssue(ErrorCode& err, const std::wstring& userId, int issueId, const std::wstring& memo);
bool DealIssue(ErrorCode& err, const std::wstring& userId, int issueId, const std::wstring& memo);
bool ReopenIssue(ErrorCode& err, const std::wstring& userId, int issueId, const std::wstring& memo);
bool SolveIssue(ErrorCode& err, const std::wstring& userId, int issueId, const std::wstring& memo);
bool SubmitIssue(ErrorCode& err, const std::wstring& userId, int issueId, const std::wstring& memo);

// Texts of the service, compared exactly. "Closed" 1, "Resolved" 2, "Open" for any other.
std::wstring IssueStatusToString(IssueStatus status);
// "Closed" or "已关闭" 1, "Resolved" or "已解决" 2, any other text 0.
IssueStatus IssueStatusFromString(const std::wstring& text);
// "CollisionDetection" or "碰撞检测" 1, any other text 0.
EZELIssueType IssueTypeFromString(const std::wstring& text);
// "CollisionDetection" for 1, "Comments" for any other.
std::wstring IssueTypeToString(EZELIssueType type);
// "Folder", "DataSet", "Version", "Project" for 0 to 3; empty for any other value.
std::wstring ResourceTypeToString(ZELResourceType type);
// "Team", "Personal", "Role" for 0 to 2; empty for any other value.
std::wstring SubjectTypeToString(ZELSubjectType type);

}  // namespace ZelWebService
}  // namespace zel
