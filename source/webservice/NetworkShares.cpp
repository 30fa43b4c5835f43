/*
 * Asks the "project" service about permissions, shares and teams, and turns its JSON answers into
 * the caller's ids and records. Each query builds a small JSON body and passes it to
 * SendShareQuery, which POSTs it. ReadAnswer then judges the response under the WholeBody rule,
 * and a ZelPayloadProcessor reader sees the payload only once it is accepted. Nothing is kept
 * between calls, so the queries don't depend on one another's order.
 */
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

namespace rc = core;

namespace {

using web::http::methods;

// A POST of `body` to `path` under "project".
web::http::http_response SendShareQuery(ErrorCode& err, const std::wstring& path,
                                        web::json::value body) {
    return rc::ServiceRequest(ServiceKey::Project, methods::POST, rc::RequestPath(path).Text())
        .Body(std::move(body))
        .Send(err);
}

}  // namespace

// The resource type is not part of the request. The body names only the visitor, and the kind is
// applied while the answer is read, so two calls that differ only in `resourceType` send the same
// query.
bool getResourceId(ErrorCode& err, const std::wstring& visitorId, ZELSubjectType subjectType,
                   ZELResourceType resourceType, std::vector<std::wstring>& resourceIds) {
    const auto body = rc::JsonObject({
        {L"visitor", rc::JsonString(visitorId)},
        {L"visitorType", rc::JsonString(SubjectTypeToString(subjectType))},
    });
    const auto answer = rc::ReadAnswer(SendShareQuery(err, Endpoint::PermissionQuery, body),
                                       rc::Answer::WholeBody, L"ZelWebService::getResourceId");
    if (!answer) {
        return false;
    }
    resourceIds = ZelPayloadProcessor::CreateResourceIdsByJson(answer.Payload(),
                                                               ResourceTypeToString(resourceType));
    return true;
}

// The body is a bare JSON array, not an object: the id "a1" goes out as ["a1"]. One call asks for
// one record.
bool getShareContentById(ErrorCode& err, const std::wstring& shareRecordId,
                         std::vector<http::ZELHTTPShareContent>& contents) {
    const auto answer =
        rc::ReadAnswer(SendShareQuery(err, Endpoint::ShareContents,
                                      rc::JsonArray({rc::JsonString(shareRecordId)})),
                       rc::Answer::WholeBody, L"ZelWebService::getShareContentById");
    if (!answer) {
        return false;
    }
    ZelPayloadProcessor::CreateShareContentsByJson(answer.Payload(), contents);
    return true;
}

bool getShareRecordByTeamId(ErrorCode& err, const std::wstring& teamId,
                            std::vector<http::ZELHTTPShareRecord>& records) {
    const auto answer =
        rc::ReadAnswer(SendShareQuery(err, Endpoint::ShareRecords,
                                      rc::JsonObject({{L"consumedId", rc::JsonString(teamId)}})),
                       rc::Answer::WholeBody, L"ZelWebService::getShareRecordByTeamId");
    if (!answer) {
        return false;
    }
    ZelPayloadProcessor::CreateShareRecordsByJson(answer.Payload(), records);
    return true;
}

// Looks the team up from the folder linked to it, the opposite direction to
// getShareRecordByTeamId, which starts from a team id.
bool getTeamIdByFolderId(ErrorCode& err, const std::wstring& folderId, std::wstring& teamId) {
    const auto answer = rc::ReadAnswer(
        SendShareQuery(err, Endpoint::Teams,
                       rc::JsonObject({{L"linkedFolderId", rc::JsonString(folderId)}})),
        rc::Answer::WholeBody, L"ZelWebService::getTeamIdByFolderId");
    if (!answer) {
        return false;
    }
    ZelPayloadProcessor::CreateTeamIdByJson(answer.Payload(), teamId);
    return true;
}

}  // namespace ZelWebService
}  // namespace zel
