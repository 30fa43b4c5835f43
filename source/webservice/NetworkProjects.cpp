/*
 * Fetches, lists, creates and deletes projects and reads the resource limit, all through the
 * project service. Each operation builds a path, sends one request and, except for deletion,
 * passes the answer through ReadAnswer with a rule that decides what counts as success and which
 * part is handed back. The payload readers then turn that part into the caller's types. Creation
 * and deletion check their arguments first and refuse bad ones without sending anything. The
 * operations share no state and can be called in any order.
 */
#include "webservice/NetworkProjects.h"
#include "ErrorValue.h"
#include "ZelCommon/ZelConfigManager.h"
#include "ZelLogging/ILogManager.h"
#include "ZelNetwork/Sanitizer.h"
#include "datamodel/EnumTexts.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/RequestCore.h"
#include "webservice/ServiceAnswer.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {

namespace rc = core;

namespace {

using web::http::methods;

// The sample list: the status line, then the envelope test with a line of its own.
constexpr rc::AnswerRule kSampleProjectsAnswer =
    rc::AnswerRule{}.Marked(rc::AnswerMark::Envelope).HandingBack(rc::AnswerMember::Data);

// Builds the body from a status text the caller has already looked up, because the lookup can fail
// and must be able to stop the request.
web::json::value ProjectCreationBody(const http::ZELHTTPPayloadProject& input,
                                     const std::wstring& statusText) {
    rc::JsonMembers members = {{L"name", rc::JsonString(input.name)},
                               {L"status", rc::JsonString(statusText)},
                               {L"templateId", rc::JsonString(input.templateId)},
                               {L"description", rc::JsonString(input.description)}};
    // The "id" member is left out when empty, so an input without an id sends four members and one
    // with an id sends five.
    if (!input.id.empty()) {
        members.emplace_back(L"id", rc::JsonString(input.id));
    }
    return rc::JsonObject(members);
}

}  // namespace

// Uses the envelope rule, so the reader receives the content of the envelope and not the whole
// body. `project` is assigned after the test, which leaves it unchanged on failure.
bool GetProject(ErrorCode& err, const std::wstring& projectId,
                http::ZELHTTPPayloadProject& project) {
    const auto path = rc::RequestPath(Endpoint::ProjectsV2).Segment(L"projectId", projectId).Text();
    const auto response = rc::ServiceRequest(ServiceKey::Project, methods::GET, path).Send(err);
    const auto answer = rc::ReadAnswer(response, rc::Answer::Envelope);
    if (!answer) {
        return false;
    }
    project = ZelPayloadProcessor::CreatePayloadProjectByJson(answer.Payload());
    return true;
}

// Uses the whole-body rule: the reader is given the complete answer, not a member of it. The
// scenario text goes into the query without being checked here.
bool GetAllProjects(ErrorCode& err, std::vector<http::ZELHTTPPayloadProject>& projects,
                    const std::string& scenario) {
    const auto path = rc::RequestPath(Endpoint::Projects).Query(L"scenario", scenario).Text();
    const auto response = rc::ServiceRequest(ServiceKey::Project, methods::GET, path).Send(err);
    const auto answer =
        rc::ReadAnswer(response, rc::Answer::WholeBody, L"[ZELSDK]ZelWebService::GetAllProjects");
    if (!answer) {
        return false;
    }
    ZelPayloadProcessor::CreatePayloadProjectsByJson(answer.Payload(), projects);
    return true;
}

// Takes the status as ready text and does not check it, whereas CreateProject derives its text
// from the enum value and refuses one without a name.
bool GetProjectByStatus(ErrorCode& err, const std::wstring& status,
                        std::vector<http::ZELHTTPPayloadProject>& projects) {
    const auto path = rc::RequestPath(Endpoint::ProjectsByStatus).Query(L"status", status).Text();
    const auto response = rc::ServiceRequest(ServiceKey::Project, methods::GET, path).Send(err);
    const auto answer = rc::ReadAnswer(response, rc::Answer::WholeBody,
                                       L"[ZELSDK]ZelWebService::GetProjectByStatus");
    if (!answer) {
        return false;
    }
    ZelPayloadProcessor::CreatePayloadProjectsByJson(answer.Payload(), projects);
    return true;
}

bool GetSampleProjects(ErrorCode& err, std::vector<http::ZELHTTPPayloadProject>& projects) {
    const auto path = rc::RequestPath(Endpoint::SampleProjectsV2).Text();
    const auto response = rc::ServiceRequest(ServiceKey::Project, methods::GET, path).Send(err);
    const std::wstring logName = L"[ZELSDK]ZelWebService::GetSampleProjects";
    const auto answer = rc::ReadAnswer(response, kSampleProjectsAnswer, logName);
    if (!answer) {
        // Read tells the two failures apart. When the status was already bad, ReadAnswer has
        // logged it and nothing is added; when a body was read but its envelope was refused, this
        // line gives the reason found in `err`.
        if (answer.Read()) {
            ILogManager::Get()->Error(logName + L" - invalid response data: " +
                                      ZelWebService::SanitizeText(err.GetErrorMessage()));
        }
        return false;
    }
    ZelPayloadProcessor::CreatePayloadProjectsByJson(answer.Payload(), projects);
    return true;
}

// Validates in two steps before any request: the name must not be empty and the status must have a
// text. Either failure returns with `err` set and `created` untouched.
bool CreateProject(ErrorCode& err, const http::ZELHTTPPayloadProject& input,
                   http::ZELHTTPPayloadProject& created) {
    if (input.name.empty()) {
        return rc::RefuseArgument(err, {ErrorValue::FAILED, {}, L"data.name is empty"});
    }
    const auto statusText = ProjectStatusName(input.status);
    // The lookup gives no text for a status value it has no name for, so this test must come
    // before the dereference in the request below.
    if (!statusText) {
        return rc::RefuseArgument(err, {ErrorValue::FAILED, {}, L"invalid projectStatus"});
    }
    // Project creation reads the configured timeout afresh on every call.
    const std::chrono::seconds timeout(ZelConfigManager::Get()->httpTimeout());
    const auto response = rc::ServiceRequest(ServiceKey::Project, methods::POST,
                                             rc::RequestPath(Endpoint::ProjectsV3))
                              .Body(ProjectCreationBody(input, *statusText))
                              .Timeout(timeout)
                              .Send(err);
    // The log lines of this operation carry the name CreateProjectV2, which is the one to search
    // for in a log.
    const auto answer = rc::ReadAnswer(response, rc::Answer::EnvelopeWithStatusLine,
                                       L"[ZELSDK]ZelWebService::CreateProjectV2");
    if (!answer) {
        return false;
    }
    created = ZelPayloadProcessor::CreatePayloadProjectByJson(answer.Payload());
    return true;
}

// An empty id is refused up front, because the id is the part of the path that picks out the
// single project to delete.
bool DeleteProject(ErrorCode& err, const std::wstring& projectId) {
    if (projectId.empty()) {
        return rc::RefuseArgument(err, {ErrorValue::FAILED, {}, L"invalid projectId"});
    }
    const auto path = rc::RequestPath(Endpoint::ProjectsV2).Segment(L"projectId", projectId);
    const auto response = rc::ServiceRequest(ServiceKey::Project, methods::DEL, path).Send(err);
    // The status is compared directly and the body is not read, so another success status such as
    // 204 also gives false, and no log line is written here.
    return response.status_code() == web::http::status_codes::OK;
}

bool GetResourceLimit(ErrorCode& err, http::ZELHTTPPayloadResourceLimit& limit) {
    const auto response = rc::ServiceRequest(ServiceKey::Project, methods::GET,
                                             rc::RequestPath(Endpoint::ResourceLimit))
                              .Send(err);
    const auto answer =
        rc::ReadAnswer(response, rc::Answer::WholeBody, L"[ZELSDK]ZelWebService::GetResourceLimit");
    // The test on the left guards the payload: the reader runs only for an accepted answer. A 200
    // answer can still give false when the reader rejects its content.
    return answer && ZelPayloadProcessor::CreateResourceLimitByJson(answer.Payload(), limit);
}

}  // namespace ZelWebService
}  // namespace zel
