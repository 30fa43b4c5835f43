#include <utility>

#include "ErrorValue.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkAnswerFields.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/NetworkSpecialties.h"
#include "webservice/RequestCore.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {

using namespace core;

namespace {

using web::http::methods;
using web::http::status_codes;

// The one path of the family without a leading "/": the request factory joins it to the base
// URL of "project" as it is.
const std::wstring kSpecialty = L"specialties";

const std::wstring kGetSpecialtiesLog = L"[ZELSDK]ZelWebService::GetSpecialtiesInProject";
const std::wstring kGetSpecialtyLog = L"[ZELSDK]ZelWebService::GetSpecialty";
const std::wstring kAddUserLog = L"[ZELSDK]ZelWebService::AddUserToTeam";
const std::wstring kDeleteUserLog = L"[ZELSDK]ZelWebService::DeleteUserFromTeam";
const std::wstring kCreateTeamLog = L"[ZELSDK]ZelWebService::CreateTeam";
const std::wstring kGetTeamsLog = L"[ZELSDK]ZelWebService::GetTeamsInProject";

// A 200 answer carrying the mark 10000; otherwise the failure line and false.
bool AnsweredWithMark(const web::http::http_response& response, const std::wstring& logName,
                      web::json::value& body) {
    if (response.status_code() == status_codes::OK) {
        body = ReadJson(response);
        if (HasNumericSuccessMark(body, kSuccessMark)) {
            return true;
        }
    }
    LogFailureCode(logName, response.status_code());
    return false;
}

// Adds or removes a team member: POST or DELETE of the team-user path.
bool ChangeTeamMember(ErrorCode& err, const web::http::method& method, const std::wstring& teamId,
                      const std::wstring& userId, const std::wstring& logName) {
    const auto path =
        RequestPath(Endpoint::TeamUser).Fill(L"{teamId}", teamId).Fill(L"{userId}", userId).Text();
    const auto response = ServiceRequest(ServiceKey::Project, method, path).Send(err);
    web::json::value body;
    return AnsweredWithMark(response, logName, body);
}

// The id a creation answered with, on status 200; empty otherwise.
std::wstring CreatedId(const web::http::http_response& response) {
    if (response.status_code() != status_codes::OK) {
        return std::wstring();
    }
    return NewIdInData(ReadJson(response)).value_or(std::wstring());
}

}  // namespace

bool GetSpecialtiesInProject(ErrorCode& err, const std::wstring& projectId,
                             std::vector<http::ZELHTTPPayloadSpecialty>& specialties) {
    if (projectId.empty()) {
        return false;
    }
    const auto path = RequestPath(Endpoint::ProjectSpecialties).Fill(L"{projectId}", projectId);
    const auto response = ServiceRequest(ServiceKey::Project, methods::GET, path.Text()).Send(err);
    web::json::value body;
    if (!AnsweredWithMark(response, kGetSpecialtiesLog, body)) {
        return false;
    }
    // A success without an array "data" throws the REST SDK's json_exception to the caller.
    std::vector<http::ZELHTTPPayloadSpecialty> read;
    for (const auto& element : body.at(ZSTR("data")).as_array()) {
        read.push_back(ZelPayloadProcessor::CreatePayloadSpecialtyByJson(element));
    }
    specialties = std::move(read);
    return true;
}

bool GetSpecialty(ErrorCode& err, const std::wstring& specialtyId,
                  http::ZELHTTPPayloadSpecialty& specialty) {
    const auto path = RequestPath(kSpecialty).Segment(L"specialtyId", specialtyId).Text();
    const auto response = ServiceRequest(ServiceKey::Project, methods::GET, path).Send(err);
    if (!CheckStatus(response, kGetSpecialtyLog)) {
        return false;
    }
    const auto body = ReadJson(response);
    if (const auto* data = ZelPayloadProcessor::FindField(body, ZSTR("data"))) {
        specialty = ZelPayloadProcessor::CreatePayloadSpecialtyByJson(*data);
    }
    return true;
}

std::wstring CreateSpecialty(ErrorCode& err, const std::wstring& projectId,
                             const std::wstring& specialtyType, const std::wstring& specialtyName) {
    if (projectId.empty() || specialtyType.empty()) {
        AssignGenericError(err, ErrorValue::FAILED, L"参数输入有误!");
        return std::wstring();
    }
    const auto body = JsonObject({{L"projectId", JsonString(projectId)},
                                  {L"type", JsonString(specialtyType)},
                                  {L"name", JsonString(specialtyName)}});
    return CreatedId(
        ServiceRequest(ServiceKey::Project, methods::POST, RequestPath(Endpoint::Specialties))
            .Body(body)
            .Send(err));
}

bool AddUserToTeam(ErrorCode& err, const std::wstring& teamId, const std::wstring& userId) {
    if (teamId.empty() || userId.empty()) {
        AssignGenericError(err, ErrorValue::FAILED, L"AddUserToTeam:参数输入有误");
        return false;
    }
    return ChangeTeamMember(err, methods::POST, teamId, userId, kAddUserLog);
}

bool DeleteUserFromTeam(ErrorCode& err, const std::wstring& teamId, const std::wstring& userId) {
    if (teamId.empty() || userId.empty()) {
        AssignGenericError(err, ErrorValue::FAILED, L"DeleteUserFromTeam::参数输入有误");
        return false;
    }
    return ChangeTeamMember(err, methods::DEL, teamId, userId, kDeleteUserLog);
}

std::wstring CreateTeam(ErrorCode& err, const std::wstring& name, const std::wstring& projectId) {
    if (name.empty() || projectId.empty()) {
        AssignGenericError(err, ErrorValue::FAILED, L"name or projectId is empty.");
        return std::wstring();
    }
    const auto body =
        JsonObject({{L"name", JsonString(name)}, {L"projectId", JsonString(projectId)}});
    const auto response =
        ServiceRequest(ServiceKey::Project, methods::POST, RequestPath(Endpoint::TeamsV2))
            .Body(body)
            .Send(err);
    CheckStatus(response, kCreateTeamLog);
    return CreatedId(response);
}

bool GetTeamsInProject(ErrorCode& err, const std::wstring& projectId,
                       std::vector<CollaborationTeamInfo>& teams) {
    teams.clear();
    const auto path = RequestPath(Endpoint::ProjectTeams).Fill(L"{projectId}", projectId).Text();
    const auto response = ServiceRequest(ServiceKey::Project, methods::GET, path).Send(err);
    if (!CheckStatus(response, kGetTeamsLog)) {
        return false;
    }
    ZelPayloadProcessor::CreateTeamInfosByJson(ReadJson(response), teams);
    return true;
}

bool GetProjectFontDownloadUri(ErrorCode& err, const std::wstring& fontId,
                               const std::wstring& projectId, std::wstring& url) {
    const auto path = RequestPath(Endpoint::FontDownloadUri)
                          .Query(L"fontId", fontId)
                          .Query(L"projectId", projectId)
                          .Text();
    const auto response =
        ServiceRequest(ServiceKey::Structure, methods::GET, path).TextBody(L"").Send(err);
    if (response.status_code() != status_codes::OK) {
        return false;
    }
    http::ZELHTTPPayloadFontUriAck answer;
    if (!ZelPayloadProcessor::CreateFontUriAckByJson(ReadJson(response), answer)) {
        return false;
    }
    url = std::move(answer.data);
    return true;
}

bool GetProjectFonts(ErrorCode& err, const std::wstring& projectId,
                     http::ZELHTTPPayloadFontInfoAck& fonts) {
    const auto path = RequestPath(Endpoint::ProjectFonts).Fill(L"{projectId}", projectId).Text();
    const auto response = ServiceRequest(ServiceKey::Structure, methods::GET, path).Send(err);
    if (response.status_code() != status_codes::OK) {
        return false;
    }
    http::ZELHTTPPayloadFontInfoAck answer;
    if (!ZelPayloadProcessor::CreateFontInfoAckByJson(ReadJson(response), answer)) {
        return false;
    }
    fonts = std::move(answer);
    return true;
}

}  // namespace ZelWebService
}  // namespace zel
