#include <algorithm>
#include <iterator>
#include <utility>

#include "ErrorValue.h"
#include "ZelLogging/ILogManager.h"
#include "ZelNetwork/Sanitizer.h"
#include "ZelNetwork/ZelWebServiceUtils.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkAnswerFields.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/NetworkTemplates.h"
#include "webservice/RequestCore.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {

using namespace core;

namespace {

using web::http::methods;
using web::http::status_codes;

// The project templates of a user: created and listed here, deleted under "/{templateId}".
const std::wstring kProjectTemplates = L"/project_templates";

const std::wstring kGetAllTemplatesLog = L"[ZELSDK]ZelWebService::GetAllTemplatesOfProject";
const std::wstring kAddTemplateLog = L"[ZELSDK]ZelWebService::AddTemplateToProject";
const std::wstring kTemplateExistsLog = L"[ZELSDK]ZelWebService::IsTemplateExistedInProject";
const std::wstring kCreateTemplateLog = L"[ZELSDK]ZelWebService::CreateTemplate";
const std::wstring kDeleteTemplateLog = L"[ZELSDK]ZelWebService::DeleteTemplate";
const std::wstring kProjectTemplatesLog = L"[ZELSDK]ZelWebService::GetProjectTemplatesOfUser";

const std::wstring kDataNotNormal = L"response data not normal";
const std::wstring kDataIsNotNormal = L"response data isn't normal.";

// A header value may hold no line break nor other control character: those would end the
// header and let the text add headers of its own.
bool IsHeaderValue(const std::wstring& value) {
    return std::none_of(value.begin(), value.end(),
                        [](wchar_t c) { return (c < 0x20 && c != L'\t') || c == 0x7F; });
}

bool FailArgument(ErrorCode& err, int64_t value, const std::wstring& message) {
    AssignGenericError(err, value, message);
    return false;
}

// The answer checks of the sample-file operations: FAILED, nothing logged.
bool FailAnswerShape(ErrorCode& err, const std::wstring& message) {
    AssignGenericError(err, ErrorValue::FAILED, L"GenericError", message);
    return false;
}

// A GET under "structure" whose 200 answer is read whatever its content type; its "data", or
// null when it has none.
bool GetStructureData(ErrorCode& err, const ServiceRequest& request, web::json::value& data) {
    const auto response = request.Send(err);
    if (response.status_code() != status_codes::OK) {
        return false;
    }
    const auto body = ReadJsonAnyContentType(response);
    data = ZelPayloadProcessor::GetFieldOrNull(body, ZSTR("data"));
    return true;
}

// A request to the project templates whose 200 answer carries the mark; otherwise the failure
// line and false. `status` is the answer's status either way.
bool ProjectTemplatesAnswer(ErrorCode& err, const ServiceRequest& request,
                            const std::wstring& logName, web::json::value& body, int& status) {
    const auto response = request.Send(err);
    status = response.status_code();
    if (status == status_codes::OK) {
        body = ReadJson(response);
        if (HasNumericSuccessMark(body, kSuccessMark)) {
            return true;
        }
    }
    LogFailureCode(logName, status);
    return false;
}

}  // namespace

bool GetAllTemplatesOfProject(ErrorCode& err, const std::wstring& projectId,
                              std::vector<TemplateInfo>& templates) {
    if (projectId.empty()) {
        return FailArgument(err, ErrorValue::INVALID_PARAMETER, L"projectId is empty");
    }
    const auto path =
        RequestPath(Endpoint::ProjectSamplePlates).Fill(L"{projectId}", projectId).Text();
    const auto response = ServiceRequest(ServiceKey::Structure, methods::GET, path).Send(err);
    if (!CheckStatus(response, kGetAllTemplatesLog)) {
        return false;
    }
    const auto body = ReadJsonAnyContentType(response);
    const auto* data = ZelPayloadProcessor::FindField(body, ZSTR("data"));
    if (data == nullptr || !data->is_array()) {
        ILogManager::Get()->Error(kGetAllTemplatesLog + L" - response is not normal: " +
                                  SanitizeText(fromStringT(body.serialize())));
        LogFailureCode(kGetAllTemplatesLog, response.status_code());
        return false;
    }
    // Read whole before appending, so a retried attempt never adds a template twice.
    std::vector<TemplateInfo> read;
    ZelPayloadProcessor::AppendArray(*data, read, ZelPayloadProcessor::CreateTemplateInfoByJson);
    templates.insert(templates.end(), std::make_move_iterator(read.begin()),
                     std::make_move_iterator(read.end()));
    return true;
}

bool AddTemplateToProject(ErrorCode& err, const std::wstring& projectId, const std::wstring& uri,
                          const std::wstring& name, const std::wstring& specialty, int64_t size) {
    if (projectId.empty()) {
        return FailArgument(err, ErrorValue::INVALID_PARAMETER, L"projectId is empty");
    }
    const auto path =
        RequestPath(Endpoint::ProjectSamplePlate).Fill(L"{projectId}", projectId).Text();
    const auto body = JsonObject({{L"appVersion", JsonString(ZelWebServiceUtils::GetAppVersion())},
                                  {L"name", JsonString(name)},
                                  {L"size", web::json::value::number(size)},
                                  {L"specialty", JsonString(specialty)},
                                  {L"uri", JsonString(uri)}});
    const auto response =
        ServiceRequest(ServiceKey::Structure, methods::POST, path).Body(body).Send(err);
    return CheckStatus(response, kAddTemplateLog);
}

bool IsTemplateExistedInProject(ErrorCode& err, const std::wstring& templateName,
                                const std::wstring& projectId) {
    if (templateName.empty() || projectId.empty()) {
        return FailArgument(err, ErrorValue::INVALID_PARAMETER,
                            L"templateName or projectId is empty");
    }
    const auto path = RequestPath(Endpoint::ProjectSamplePlateNameExist)
                          .Fill(L"{projectId}", projectId)
                          .Query(L"name", templateName)
                          .Text();
    const auto response = ServiceRequest(ServiceKey::Structure, methods::GET, path).Send(err);
    if (response.status_code() == status_codes::OK) {
        const auto body = ReadJsonAnyContentType(response);
        const auto* data = ZelPayloadProcessor::FindField(body, ZSTR("data"));
        if (data != nullptr && data->is_boolean()) {
            return data->as_bool();
        }
    }
    LogFailureCode(kTemplateExistsLog, response.status_code());
    return false;
}

bool GetTemplateFilesOfDataset(ErrorCode& err, const std::wstring& datasetId,
                               const std::wstring& projectId, http::ZELHTTPTemplateFileInfo& info) {
    if (datasetId.empty() || projectId.empty()) {
        return FailArgument(err, ErrorValue::INVALID_PARAMETER, L"datasetId or projectId is empty");
    }
    if (!IsHeaderValue(projectId)) {
        return FailArgument(err, ErrorValue::INVALID_PARAMETER,
                            L"projectId is not a valid header value");
    }
    const auto path =
        RequestPath(Endpoint::DatasetSampleFiles).Fill(L"{datasetId}", datasetId).Text();
    web::json::value data;
    if (!GetStructureData(
            err,
            ServiceRequest(ServiceKey::Structure, methods::GET, path).Header(L"project", projectId),
            data)) {
        return false;
    }
    if (!data.is_array()) {
        return FailAnswerShape(err, kDataNotNormal);
    }
    // No element: the dataset has no sample file configured.
    if (data.size() == 0) {
        return true;
    }
    if (data.size() > 1) {
        return FailAnswerShape(err, kDataIsNotNormal);
    }
    info = ZelPayloadProcessor::CreateTemplateFileInfoByJson(data.at(0));
    return true;
}

bool GetFileListOfTemplate(ErrorCode& err, const std::wstring& templateId,
                           http::ZELHTTPFileResourceInfo& info) {
    if (templateId.empty()) {
        return FailArgument(err, ErrorValue::FAILED, L"templateId is empty");
    }
    const auto path = RequestPath(Endpoint::CommonTemplateResources)
                          .Query(L"templateId", templateId)
                          .Query(L"type", L"TEMPLATE_FILE")
                          .Text();
    web::json::value data;
    if (!GetStructureData(err, ServiceRequest(ServiceKey::Structure, methods::GET, path), data)) {
        return false;
    }
    if (!data.is_array() || data.size() != 1) {
        return FailAnswerShape(err, kDataNotNormal);
    }
    info = ZelPayloadProcessor::CreateFileResourceInfoByJson(data.at(0));
    return true;
}

bool GetFileUrlOfTemplate(ErrorCode& err, const std::wstring& resourceId,
                          const std::wstring& templateId, std::wstring& url) {
    if (resourceId.empty() || templateId.empty()) {
        return FailArgument(err, ErrorValue::INVALID_PARAMETER,
                            L"resourceId or templateId is empty");
    }
    const auto path = RequestPath(Endpoint::CommonTemplateResourceUrl)
                          .Query(L"resourceId", resourceId)
                          .Query(L"templateId", templateId)
                          .Text();
    web::json::value data;
    if (!GetStructureData(err, ServiceRequest(ServiceKey::Structure, methods::GET, path), data)) {
        return false;
    }
    if (!data.is_string()) {
        return FailAnswerShape(err, kDataNotNormal);
    }
    url = fromStringT(data.as_string());
    return true;
}

std::wstring CreateTemplate(ErrorCode& err, const std::wstring& srcProjectId,
                            const std::wstring& templateName) {
    if (srcProjectId.empty() || templateName.empty()) {
        AssignGenericError(err, ErrorValue::FAILED, L"CreateTemplate:参数输入有误");
        return std::wstring();
    }
    const auto request =
        ServiceRequest(ServiceKey::Project, methods::POST, RequestPath(kProjectTemplates))
            .Body(JsonObject({{L"srcProjectId", JsonString(srcProjectId)},
                              {L"templateName", JsonString(templateName)}}));
    web::json::value body;
    int status = 0;
    if (ProjectTemplatesAnswer(err, request, kCreateTemplateLog, body, status)) {
        if (auto id = NewIdInData(body)) {
            return std::move(*id);
        }
        LogFailureCode(kCreateTemplateLog, status);
    }
    return std::wstring();
}

bool DeleteTemplate(ErrorCode& err, const std::wstring& templateId) {
    const auto path = RequestPath(kProjectTemplates).Segment(L"templateId", templateId);
    web::json::value body;
    int status = 0;
    if (!ProjectTemplatesAnswer(err, ServiceRequest(ServiceKey::Project, methods::DEL, path),
                                kDeleteTemplateLog, body, status)) {
        return false;
    }
    // A missing or non-boolean "data" throws the REST SDK's json_exception to the caller.
    return body.at(ZSTR("data")).as_bool();
}

bool GetProjectTemplatesOfUser(ErrorCode& err,
                               std::vector<http::ZELHTTPPayloadTemplate>& templates) {
    web::json::value body;
    int status = 0;
    if (!ProjectTemplatesAnswer(
            err, ServiceRequest(ServiceKey::Project, methods::GET, RequestPath(kProjectTemplates)),
            kProjectTemplatesLog, body, status)) {
        return false;
    }
    // A missing or non-array "data" throws the REST SDK's json_exception to the caller.
    const auto& elements = body.at(ZSTR("data")).as_array();
    std::vector<http::ZELHTTPPayloadTemplate> read;
    read.reserve(elements.size());
    for (const auto& element : elements) {
        read.push_back(ZelPayloadProcessor::CreatePayloadTemplateByJson(element));
    }
    templates = std::move(read);
    return true;
}

}  // namespace ZelWebService
}  // namespace zel
