#include <string>
#include <vector>

#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/NetworkIssues.h"
#include "webservice/NetworkShares.h"
#include "webservice/RequestCore.h"

namespace zel {
namespace ZelWebService {

using namespace core;

namespace {

using web::http::methods;

// POST `body` to `path` under "project"; the 200 answer as JSON, or false with the untagged
// status line of `operation`.
bool PostShareQuery(ErrorCode& err, const std::wstring& path, web::json::value body,
                    const std::wstring& operation, web::json::value& answer) {
    const auto response =
        ServiceRequest(ServiceKey::Project, methods::POST, RequestPath(path).Text())
            .Body(std::move(body))
            .Send(err);
    if (!CheckStatus(response, L"ZelWebService::" + operation)) {
        return false;
    }
    answer = ReadJson(response);
    return true;
}

}  // namespace

bool getResourceId(ErrorCode& err, const std::wstring& visitorId, ZELSubjectType subjectType,
                   ZELResourceType resourceType, std::vector<std::wstring>& resourceIds) {
    const auto body = JsonObject({
        {L"visitor", JsonString(visitorId)},
        {L"visitorType", JsonString(SubjectTypeToString(subjectType))},
    });
    web::json::value answer;
    if (!PostShareQuery(err, Endpoint::PermissionQuery, body, L"getResourceId", answer)) {
        return false;
    }
    resourceIds =
        ZelPayloadProcessor::CreateResourceIdsByJson(answer, ResourceTypeToString(resourceType));
    return true;
}

bool getShareContentById(ErrorCode& err, const std::wstring& shareRecordId,
                         std::vector<http::ZELHTTPShareContent>& contents) {
    web::json::value answer;
    if (!PostShareQuery(err, Endpoint::ShareContents,
                        web::json::value::array({JsonString(shareRecordId)}),
                        L"getShareContentById", answer)) {
        return false;
    }
    ZelPayloadProcessor::CreateShareContentsByJson(answer, contents);
    return true;
}

bool getShareRecordByTeamId(ErrorCode& err, const std::wstring& teamId,
                            std::vector<http::ZELHTTPShareRecord>& records) {
    web::json::value answer;
    if (!PostShareQuery(err, Endpoint::ShareRecords,
                        JsonObject({{L"consumedId", JsonString(teamId)}}),
                        L"getShareRecordByTeamId", answer)) {
        return false;
    }
    ZelPayloadProcessor::CreateShareRecordsByJson(answer, records);
    return true;
}

bool getTeamIdByFolderId(ErrorCode& err, const std::wstring& folderId, std::wstring& teamId) {
    web::json::value answer;
    if (!PostShareQuery(err, Endpoint::Teams,
                        JsonObject({{L"linkedFolderId", JsonString(folderId)}}),
                        L"getTeamIdByFolderId", answer)) {
        return false;
    }
    ZelPayloadProcessor::CreateTeamIdByJson(answer, teamId);
    return true;
}

}  // namespace ZelWebService
}  // namespace zel
