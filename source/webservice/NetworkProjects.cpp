#include "webservice/NetworkProjects.h"
#include "ErrorValue.h"
#include "ZelCommon/ZelConfigManager.h"
#include "ZelLogging/ILogManager.h"
#include "ZelNetwork/Sanitizer.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/RequestCore.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {

using namespace core;

namespace {

using web::http::methods;

// A GET of a project list answered by a bare array.
bool ReadProjectList(ErrorCode& err, const std::wstring& path, const std::wstring& logName,
                     std::vector<http::ZELHTTPPayloadProject>& projects) {
    const auto response = ServiceRequest(ServiceKey::Project, methods::GET, path).Send(err);
    if (!CheckStatus(response, logName)) {
        return false;
    }
    ZelPayloadProcessor::CreatePayloadProjectsByJson(ReadJson(response), projects);
    return true;
}

// The status text of a project status number; false for a number that names none.
bool ProjectStatusText(int status, std::wstring& text) {
    constexpr int count = static_cast<int>(std::size(ZelPayloadProcessor::ProjectStatusNames));
    if (status < 0 || status >= count) {
        return false;
    }
    text = fromStringT(ZelPayloadProcessor::ProjectStatusNames[status]);
    return true;
}

web::json::value ProjectCreationBody(const http::ZELHTTPPayloadProject& input,
                                     const std::wstring& statusText) {
    JsonMembers members = {{L"name", JsonString(input.name)},
                           {L"status", JsonString(statusText)},
                           {L"templateId", JsonString(input.templateId)},
                           {L"description", JsonString(input.description)}};
    if (!input.id.empty()) {
        members.emplace_back(L"id", JsonString(input.id));
    }
    return JsonObject(members);
}

}  // namespace

bool GetProject(ErrorCode& err, const std::wstring& projectId,
                http::ZELHTTPPayloadProject& project) {
    const auto path = RequestPath(Endpoint::ProjectsV2).Segment(L"projectId", projectId).Text();
    const auto response = ServiceRequest(ServiceKey::Project, methods::GET, path).Send(err);
    web::json::value data;
    if (!ExtractSuccData(response, data)) {
        return false;
    }
    project = ZelPayloadProcessor::CreatePayloadProjectByJson(data);
    return true;
}

bool GetAllProjects(ErrorCode& err, std::vector<http::ZELHTTPPayloadProject>& projects,
                    const std::string& scenario) {
    return ReadProjectList(err, RequestPath(Endpoint::Projects).Query(L"scenario", scenario).Text(),
                           L"[ZELSDK]ZelWebService::GetAllProjects", projects);
}

bool GetProjectByStatus(ErrorCode& err, const std::wstring& status,
                        std::vector<http::ZELHTTPPayloadProject>& projects) {
    return ReadProjectList(err,
                           RequestPath(Endpoint::ProjectsByStatus).Query(L"status", status).Text(),
                           L"[ZELSDK]ZelWebService::GetProjectByStatus", projects);
}

bool GetSampleProjects(ErrorCode& err, std::vector<http::ZELHTTPPayloadProject>& projects) {
    const auto path = RequestPath(Endpoint::SampleProjectsV2).Text();
    const auto response = ServiceRequest(ServiceKey::Project, methods::GET, path).Send(err);
    if (!CheckStatus(response, L"[ZELSDK]ZelWebService::GetSampleProjects")) {
        return false;
    }
    web::json::value data;
    if (!ExtractSuccData(response, data)) {
        ILogManager::Get()->Error(
            L"[ZELSDK]ZelWebService::GetSampleProjects - invalid response data: " +
            ZelWebService::SanitizeText(err.GetErrorMessage()));
        return false;
    }
    ZelPayloadProcessor::CreatePayloadProjectsByJson(data, projects);
    return true;
}

bool CreateProject(ErrorCode& err, const http::ZELHTTPPayloadProject& input,
                   http::ZELHTTPPayloadProject& created) {
    if (input.name.empty()) {
        AssignGenericError(err, ErrorValue::FAILED, L"data.name is empty");
        return false;
    }
    std::wstring statusText;
    if (!ProjectStatusText(input.status, statusText)) {
        AssignGenericError(err, ErrorValue::FAILED, L"invalid projectStatus");
        return false;
    }
    // Project creation reads the configured timeout afresh on every call.
    const std::chrono::seconds timeout(ZelConfigManager::Get()->httpTimeout());
    const auto response =
        ServiceRequest(ServiceKey::Project, methods::POST, RequestPath(Endpoint::ProjectsV3))
            .Body(ProjectCreationBody(input, statusText))
            .Timeout(timeout)
            .Send(err);
    web::json::value data;
    if (!ExtractSuccData(response, data)) {
        LogFailureCode(L"[ZELSDK]ZelWebService::CreateProjectV2", response.status_code());
        return false;
    }
    created = ZelPayloadProcessor::CreatePayloadProjectByJson(data);
    return true;
}

bool DeleteProject(ErrorCode& err, const std::wstring& projectId) {
    if (projectId.empty()) {
        AssignGenericError(err, ErrorValue::FAILED, L"invalid projectId");
        return false;
    }
    const auto path = RequestPath(Endpoint::ProjectsV2).Segment(L"projectId", projectId);
    const auto response = ServiceRequest(ServiceKey::Project, methods::DEL, path).Send(err);
    return response.status_code() == web::http::status_codes::OK;
}

bool GetResourceLimit(ErrorCode& err, http::ZELHTTPPayloadResourceLimit& limit) {
    const auto response =
        ServiceRequest(ServiceKey::Project, methods::GET, RequestPath(L"/resource/limit"))
            .Send(err);
    if (!CheckStatus(response, L"[ZELSDK]ZelWebService::GetResourceLimit")) {
        return false;
    }
    return ZelPayloadProcessor::CreateResourceLimitByJson(ReadJson(response), limit);
}

}  // namespace ZelWebService
}  // namespace zel
