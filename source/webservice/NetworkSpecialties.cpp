/*
 * Reads and creates specialties and teams, changes team membership and looks up project fonts.
 * Each operation builds a path, sends one request and has ReadAnswer judge the response by a rule
 * chosen per call: NumericMarkedBody also wants the success mark in the body, WholeBody takes a
 * log name and QuietWholeBody is used without one. Specialty and team calls go to the "project"
 * service, font calls to "structure". Functions that return an id use an empty string for failure,
 * the others a bool, and most refuse empty arguments before sending.
 */
#include <utility>

#include "ErrorValue.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkAnswerFields.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/NetworkSpecialties.h"
#include "webservice/RequestCore.h"
#include "webservice/ServiceAnswer.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {

namespace rc = core;

namespace {

using web::http::methods;

// These are std::wstring objects built during static initialisation, so the functions using them
// must not be called from another source file's static initialisers, which may run earlier.
const std::wstring kGetSpecialtiesLog = L"[ZELSDK]ZelWebService::GetSpecialtiesInProject";
const std::wstring kGetSpecialtyLog = L"[ZELSDK]ZelWebService::GetSpecialty";
const std::wstring kAddUserLog = L"[ZELSDK]ZelWebService::AddUserToTeam";
const std::wstring kDeleteUserLog = L"[ZELSDK]ZelWebService::DeleteUserFromTeam";
const std::wstring kCreateTeamLog = L"[ZELSDK]ZelWebService::CreateTeam";
const std::wstring kGetTeamsLog = L"[ZELSDK]ZelWebService::GetTeamsInProject";

// Adds or removes a team member: POST or DELETE of the team-user path.
bool ChangeTeamMember(ErrorCode& err, const web::http::method& method, const std::wstring& teamId,
                      const std::wstring& userId, const std::wstring& logName) {
    // Both ids go into the path and no body is set, so the method alone tells adding from
    // removing. Team "t1" and user "u2" give "/teams/t1/users/u2" in both cases.
    const auto path = rc::RequestPath(Endpoint::TeamUser)
                          .Fill(L"{teamId}", teamId)
                          .Fill(L"{userId}", userId)
                          .Text();
    const auto response = rc::ServiceRequest(ServiceKey::Project, method, path).Send(err);
    return rc::ReadAnswer(response, rc::Answer::NumericMarkedBody, logName).Accepted();
}

// The id a creation answered with, once accepted; empty otherwise.
std::wstring CreatedId(const rc::ServiceAnswer& answer) {
    // Two cases end in the same empty string: an answer that was not accepted, and an accepted one
    // whose data holds no new id. Callers must treat empty as "no id known", not as proof that
    // nothing was created.
    return answer ? NewIdInData(answer.Payload()).value_or(std::wstring()) : std::wstring();
}

}  // namespace

bool GetSpecialtiesInProject(ErrorCode& err, const std::wstring& projectId,
                             std::vector<http::ZELHTTPPayloadSpecialty>& specialties) {
    // An empty id would leave a hole in the path, so the call ends before any request is made.
    if (projectId.empty()) {
        return false;
    }
    const auto path = rc::RequestPath(Endpoint::ProjectSpecialties).Fill(L"{projectId}", projectId);
    const auto response =
        rc::ServiceRequest(ServiceKey::Project, methods::GET, path.Text()).Send(err);
    const auto answer = rc::ReadAnswer(response, rc::Answer::NumericMarkedBody, kGetSpecialtiesLog);
    if (!answer) {
        return false;
    }
    // A success without an array "data" throws the REST SDK's json_exception to the caller.
    std::vector<http::ZELHTTPPayloadSpecialty> read;
    // The elements are gathered in a local list and moved out at the end. If "data" is missing or
    // one element can't be read, the exception leaves `specialties` untouched instead of half
    // filled.
    for (const auto& element : answer.Payload().at(ZSTR("data")).as_array()) {
        read.push_back(ZelPayloadProcessor::CreatePayloadSpecialtyByJson(element));
    }
    specialties = std::move(read);
    return true;
}

bool GetSpecialty(ErrorCode& err, const std::wstring& specialtyId,
                  http::ZELHTTPPayloadSpecialty& specialty) {
    const auto path =
        rc::RequestPath(Endpoint::SpecialtyRecord).Segment(L"specialtyId", specialtyId).Text();
    const auto response = rc::ServiceRequest(ServiceKey::Project, methods::GET, path).Send(err);
    const auto answer = rc::ReadAnswer(response, rc::Answer::WholeBody, kGetSpecialtyLog);
    if (!answer) {
        return false;
    }
    // FindField gives a pointer that is null when the field is absent. The call then still returns
    // true with `specialty` unchanged, so true means the answer was accepted, not that a record
    // was read.
    if (const auto* data = ZelPayloadProcessor::FindField(answer.Payload(), ZSTR("data"))) {
        specialty = ZelPayloadProcessor::CreatePayloadSpecialtyByJson(*data);
    }
    return true;
}

std::wstring CreateSpecialty(ErrorCode& err, const std::wstring& projectId,
                             const std::wstring& specialtyType, const std::wstring& specialtyName) {
    // The name is not checked: an empty one is sent as "name": "". Only the project and the type
    // are required.
    if (projectId.empty() || specialtyType.empty()) {
        // RefuseArgument's bool has no use here, because this function reports failure through an
        // empty string.
        rc::RefuseArgument(err, {ErrorValue::FAILED, {}, L"参数输入有误!"});
        return std::wstring();
    }
    const auto body = rc::JsonObject({{L"projectId", rc::JsonString(projectId)},
                                      {L"type", rc::JsonString(specialtyType)},
                                      {L"name", rc::JsonString(specialtyName)}});
    const auto response = rc::ServiceRequest(ServiceKey::Project, methods::POST,
                                             rc::RequestPath(Endpoint::Specialties))
                              .Body(body)
                              .Send(err);
    // The quiet rule is given no log name, unlike the one CreateTeam uses, so `err` and the empty
    // result are what a caller has to go on.
    return CreatedId(rc::ReadAnswer(response, rc::Answer::QuietWholeBody));
}

bool AddUserToTeam(ErrorCode& err, const std::wstring& teamId, const std::wstring& userId) {
    // Both ids become path segments, so they are checked here; ChangeTeamMember does no checking
    // of its own.
    if (teamId.empty() || userId.empty()) {
        return rc::RefuseArgument(err, {ErrorValue::FAILED, {}, L"AddUserToTeam:参数输入有误"});
    }
    return ChangeTeamMember(err, methods::POST, teamId, userId, kAddUserLog);
}

// Mirrors AddUserToTeam with the same path and the same success rule; only the method, the log
// name and the refusal text differ.
bool DeleteUserFromTeam(ErrorCode& err, const std::wstring& teamId, const std::wstring& userId) {
    if (teamId.empty() || userId.empty()) {
        return rc::RefuseArgument(err,
                                  {ErrorValue::FAILED, {}, L"DeleteUserFromTeam::参数输入有误"});
    }
    return ChangeTeamMember(err, methods::DEL, teamId, userId, kDeleteUserLog);
}

std::wstring CreateTeam(ErrorCode& err, const std::wstring& name, const std::wstring& projectId) {
    // The name is required here, unlike in CreateSpecialty.
    if (name.empty() || projectId.empty()) {
        rc::RefuseArgument(err, {ErrorValue::FAILED, {}, L"name or projectId is empty."});
        return std::wstring();
    }
    const auto body = rc::JsonObject(
        {{L"name", rc::JsonString(name)}, {L"projectId", rc::JsonString(projectId)}});
    const auto response =
        rc::ServiceRequest(ServiceKey::Project, methods::POST, rc::RequestPath(Endpoint::TeamsV2))
            .Body(body)
            .Send(err);
    return CreatedId(rc::ReadAnswer(response, rc::Answer::WholeBody, kCreateTeamLog));
}

bool GetTeamsInProject(ErrorCode& err, const std::wstring& projectId,
                       std::vector<CollaborationTeamInfo>& teams) {
    // Clearing comes before the request, so a failed call leaves an empty list.
    // GetSpecialtiesInProject does the opposite and keeps the caller's old list on failure.
    teams.clear();
    const auto path =
        rc::RequestPath(Endpoint::ProjectTeams).Fill(L"{projectId}", projectId).Text();
    const auto response = rc::ServiceRequest(ServiceKey::Project, methods::GET, path).Send(err);
    const auto answer = rc::ReadAnswer(response, rc::Answer::WholeBody, kGetTeamsLog);
    if (!answer) {
        return false;
    }
    ZelPayloadProcessor::CreateTeamInfosByJson(answer.Payload(), teams);
    return true;
}

bool GetProjectFontDownloadUri(ErrorCode& err, const std::wstring& fontId,
                               const std::wstring& projectId, std::wstring& url) {
    const auto path = rc::RequestPath(Endpoint::FontDownloadUri)
                          .Query(L"fontId", fontId)
                          .Query(L"projectId", projectId)
                          .Text();
    const auto response =
        rc::ServiceRequest(ServiceKey::Structure, methods::GET, path).TextBody(L"").Send(err);
    const auto answer = rc::ReadAnswer(response, rc::Answer::QuietWholeBody);
    http::ZELHTTPPayloadFontUriAck ack;
    // Two gates in order: the response must be accepted, and then the acknowledgement must be read
    // successfully. The short circuit matters, since the payload is to be used only after
    // acceptance.
    if (!answer || !ZelPayloadProcessor::CreateFontUriAckByJson(answer.Payload(), ack)) {
        return false;
    }
    url = std::move(ack.data);
    return true;
}

bool GetProjectFonts(ErrorCode& err, const std::wstring& projectId,
                     http::ZELHTTPPayloadFontInfoAck& fonts) {
    const auto path =
        rc::RequestPath(Endpoint::ProjectFonts).Fill(L"{projectId}", projectId).Text();
    const auto response = rc::ServiceRequest(ServiceKey::Structure, methods::GET, path).Send(err);
    const auto answer = rc::ReadAnswer(response, rc::Answer::QuietWholeBody);
    // Read into a local first, so an acknowledgement that fails halfway never reaches the caller's
    // `fonts`.
    http::ZELHTTPPayloadFontInfoAck ack;
    if (!answer || !ZelPayloadProcessor::CreateFontInfoAckByJson(answer.Payload(), ack)) {
        return false;
    }
    fonts = std::move(ack);
    return true;
}

}  // namespace ZelWebService
}  // namespace zel
