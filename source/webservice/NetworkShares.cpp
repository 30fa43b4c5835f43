#include <string>
#include <vector>

#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/NetworkIssues.h"
#include "webservice/NetworkShares.h"
#include "webservice/RequestCore.h"
#include "webservice/ServiceAnswer.h"

namespace zel {
namespace ZelWebService {

using namespace core;

namespace {

using web::http::methods;

// A POST of `body` to `path` under "project".
web::http::http_response SendShareQuery(ErrorCode& err, const std::wstring& path,
                                        web::json::value body) {
    return ServiceRequest(ServiceKey::Project, methods::POST, RequestPath(path).Text())
        .Body(std::move(body))
        .Send(err);
}

}  // namespace

bool getResourceId(ErrorCode& err, const std::wstring& visitorId, ZELSubjectType subjectType,
                   ZELResourceType resourceType, std::vector<std::wstring>& resourceIds) {
    const auto body = JsonObject({
        {L"visitor", JsonString(visitorId)},
        {L"visitorType", JsonString(SubjectTypeToString(subjectType))},
    });
    const auto answer = ReadAnswer(SendShareQuery(err, Endpoint::PermissionQuery, body),
                                   Answer::WholeBody, L"ZelWebService::getResourceId");
    if (!answer) {
        return false;
    }
    resourceIds = ZelPayloadProcessor::CreateResourceIdsByJson(answer.Payload(),
                                                               ResourceTypeToString(resourceType));
    return true;
}

bool getShareContentById(ErrorCode& err, const std::wstring& shareRecordId,
                         std::vector<http::ZELHTTPShareContent>& contents) {
    const auto answer = ReadAnswer(
        SendShareQuery(err, Endpoint::ShareContents, JsonArray({JsonString(shareRecordId)})),
        Answer::WholeBody, L"ZelWebService::getShareContentById");
    if (!answer) {
        return false;
    }
    ZelPayloadProcessor::CreateShareContentsByJson(answer.Payload(), contents);
    return true;
}

bool getShareRecordByTeamId(ErrorCode& err, const std::wstring& teamId,
                            std::vector<http::ZELHTTPShareRecord>& records) {
    const auto answer =
        ReadAnswer(SendShareQuery(err, Endpoint::ShareRecords,
                                  JsonObject({{L"consumedId", JsonString(teamId)}})),
                   Answer::WholeBody, L"ZelWebService::getShareRecordByTeamId");
    if (!answer) {
        return false;
    }
    ZelPayloadProcessor::CreateShareRecordsByJson(answer.Payload(), records);
    return true;
}

bool getTeamIdByFolderId(ErrorCode& err, const std::wstring& folderId, std::wstring& teamId) {
    const auto answer =
        ReadAnswer(SendShareQuery(err, Endpoint::Teams,
                                  JsonObject({{L"linkedFolderId", JsonString(folderId)}})),
                   Answer::WholeBody, L"ZelWebService::getTeamIdByFolderId");
    if (!answer) {
        return false;
    }
    ZelPayloadProcessor::CreateTeamIdByJson(answer.Payload(), teamId);
    return true;
}

}  // namespace ZelWebService
}  // namespace zel
