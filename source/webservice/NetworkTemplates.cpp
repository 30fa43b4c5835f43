/*
 * Turns each template operation into one HTTP request and reduces the JSON answer to a bool, an id
 * or a filled output parameter. An operation builds its path with RequestPath, sends it through
 * ServiceRequest and lets ReadAnswer judge the response under a rule; the payload is touched after
 * that rule accepted it. Sample plates, sample files and template resources belong to the
 * Structure service, while creating, deleting and listing a user's templates go to the Project
 * service. Output parameters are written after the last check, so a refusal leaves them as they
 * were. No state is kept between calls.
 */
#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "ErrorValue.h"
#include "ZelNetwork/ZelWebServiceUtils.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkAnswerFields.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/NetworkTemplates.h"
#include "webservice/RequestCore.h"
#include "webservice/ServiceAnswer.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {

namespace rc = core;

namespace {

using web::http::methods;

// Log headings, one for each operation that logs. The sample-file operations have none, because
// their rule drops the status line.
const std::wstring kGetAllTemplatesLog = L"[ZELSDK]ZelWebService::GetAllTemplatesOfProject";
const std::wstring kAddTemplateLog = L"[ZELSDK]ZelWebService::AddTemplateToProject";
const std::wstring kTemplateExistsLog = L"[ZELSDK]ZelWebService::IsTemplateExistedInProject";
const std::wstring kCreateTemplateLog = L"[ZELSDK]ZelWebService::CreateTemplate";
const std::wstring kDeleteTemplateLog = L"[ZELSDK]ZelWebService::DeleteTemplate";
const std::wstring kProjectTemplatesLog = L"[ZELSDK]ZelWebService::GetProjectTemplatesOfUser";

// The two wordings tell two failures apart: this one stands for "data" of an unexpected shape, the
// next one for a dataset answer with more than one element.
const std::wstring kDataNotNormal = L"response data not normal";
const std::wstring kDataIsNotNormal = L"response data isn't normal.";

// A header value may hold no line break nor other control character: those would end the
// header and let the text add headers of its own.
bool IsHeaderValue(const std::wstring& value) {
    // Tab is let through because HTTP allows it inside a header value. L"a\tb" passes, L"a\r\nb"
    // fails at 0x0D, and an empty value passes, since none_of is true for an empty range.
    return std::none_of(value.begin(), value.end(),
                        [](wchar_t c) { return (c < 0x20 && c != L'\t') || c == 0x7F; });
}

// The argument checks of the template operations: INVALID_PARAMETER, nothing logged.
bool RefuseInvalid(ErrorCode& err, const wchar_t* message) {
    return rc::RefuseArgument(err, {ErrorValue::INVALID_PARAMETER, {}, message});
}

// The answer checks of the sample-file operations: FAILED, nothing logged.
bool FailAnswerShape(ErrorCode& err, const std::wstring& message) {
    // The result is fixed to false so that a caller can set the error and leave in one return
    // statement.
    rc::AssignGenericError(err, ErrorValue::FAILED, L"GenericError", message);
    return false;
}

// The sample-file answers: read whatever their content type says, nothing logged.
constexpr rc::AnswerRule kStructureAnswer = rc::AnswerRule{}.WithoutStatusLine().AnyContentType();

// The member "data" (null when missing) of an answer the structure rule accepts; none when it
// refused the answer.
std::optional<web::json::value> StructureData(ErrorCode& err, const rc::ServiceRequest& request) {
    const auto answer = rc::ReadAnswer(request.Send(err), kStructureAnswer);
    if (!answer) {
        return std::nullopt;
    }
    // An accepted answer without "data" gives a filled optional holding JSON null, not nullopt.
    // Callers therefore test twice: the optional for a refused answer, then the type of the value.
    return ZelPayloadProcessor::GetFieldOrNull(answer.Payload(), ZSTR("data"));
}

// The name check's answer: "data" of a 200 answer read whatever its content type, the status
// line for any refusal.
constexpr rc::AnswerRule kExistsAnswer =
    rc::WithShape(rc::AnswerRule{}
                      .AnyContentType()
                      .HandingBack(rc::AnswerMember::Data)
                      .LoggingOnRefusal(rc::RefusalLog::StatusLine),
                  rc::IsJsonBoolean);

}  // namespace

bool GetAllTemplatesOfProject(ErrorCode& err, const std::wstring& projectId,
                              std::vector<TemplateInfo>& templates) {
    if (projectId.empty()) {
        return RefuseInvalid(err, L"projectId is empty");
    }
    const auto path =
        rc::RequestPath(Endpoint::ProjectSamplePlates).Fill(L"{projectId}", projectId).Text();
    const auto response = rc::ServiceRequest(ServiceKey::Structure, methods::GET, path).Send(err);
    // The shape is part of the rule, so an answer whose "data" is no array is refused here and
    // AppendArray below is reached with an array only.
    const auto answer = rc::ReadAnswer(
        response, rc::WithShape(rc::Answer::DataAnyType, rc::IsJsonArray), kGetAllTemplatesLog);
    if (!answer) {
        return false;
    }
    const auto* data = &answer.Payload();
    // Read whole before appending, so a retried attempt never adds a template twice.
    std::vector<TemplateInfo> read;
    ZelPayloadProcessor::AppendArray(*data, read, ZelPayloadProcessor::CreateTemplateInfoByJson);
    // Appends behind what the caller already had: a list of 2 templates and an answer with 3 gives
    // 5, the old ones first. GetProjectTemplatesOfUser replaces its list instead.
    templates.insert(templates.end(), std::make_move_iterator(read.begin()),
                     std::make_move_iterator(read.end()));
    return true;
}

bool AddTemplateToProject(ErrorCode& err, const std::wstring& projectId, const std::wstring& uri,
                          const std::wstring& name, const std::wstring& specialty, int64_t size) {
    // Only the project id is checked, as it becomes part of the path. Name, uri, specialty and
    // size go into the body as given.
    if (projectId.empty()) {
        return RefuseInvalid(err, L"projectId is empty");
    }
    const auto path =
        rc::RequestPath(Endpoint::ProjectSamplePlate).Fill(L"{projectId}", projectId).Text();
    const auto body =
        rc::JsonObject({{L"appVersion", rc::JsonString(ZelWebServiceUtils::GetAppVersion())},
                        {L"name", rc::JsonString(name)},
                        {L"size", web::json::value::number(size)},
                        {L"specialty", rc::JsonString(specialty)},
                        {L"uri", rc::JsonString(uri)}});
    const auto response =
        rc::ServiceRequest(ServiceKey::Structure, methods::POST, path).Body(body).Send(err);
    // No payload is read: the caller learns whether the request was accepted, but gets no id of
    // the new entry.
    return rc::ReadAnswer(response, rc::Answer::StatusOnly, kAddTemplateLog).Accepted();
}

bool IsTemplateExistedInProject(ErrorCode& err, const std::wstring& templateName,
                                const std::wstring& projectId) {
    if (templateName.empty() || projectId.empty()) {
        return RefuseInvalid(err, L"templateName or projectId is empty");
    }
    const auto path = rc::RequestPath(Endpoint::ProjectSamplePlateNameExist)
                          .Fill(L"{projectId}", projectId)
                          .Query(L"name", templateName)
                          .Text();
    const auto response = rc::ServiceRequest(ServiceKey::Structure, methods::GET, path).Send(err);
    const auto answer = rc::ReadAnswer(response, kExistsAnswer, kTemplateExistsLog);
    // The order matters: as_bool() throws on a value that is no boolean, and it is reached only
    // after kExistsAnswer has accepted the payload as one.
    return answer && answer.Payload().as_bool();
}

// The number of elements in "data" decides: 0 gives true with `info` untouched, 1 fills `info`, 2
// or more fail. True alone thus does not prove that `info` was filled, so the caller should pass
// one whose initial state it can recognise.
bool GetTemplateFilesOfDataset(ErrorCode& err, const std::wstring& datasetId,
                               const std::wstring& projectId, http::ZELHTTPTemplateFileInfo& info) {
    if (datasetId.empty() || projectId.empty()) {
        return RefuseInvalid(err, L"datasetId or projectId is empty");
    }
    // Here the project id travels as a header and not in the path, so its characters are checked
    // before the request is built.
    if (!IsHeaderValue(projectId)) {
        return RefuseInvalid(err, L"projectId is not a valid header value");
    }
    const auto path =
        rc::RequestPath(Endpoint::DatasetSampleFiles).Fill(L"{datasetId}", datasetId).Text();
    const auto read =
        StructureData(err, rc::ServiceRequest(ServiceKey::Structure, methods::GET, path)
                               .Header(L"project", projectId));
    if (!read) {
        return false;
    }
    const auto& data = *read;
    // Has to come before the size tests: size() is 0 for a JSON value that is neither array nor
    // object, so a missing "data", handed on as null, would otherwise count as a dataset without a
    // sample file.
    if (!data.is_array()) {
        return FailAnswerShape(err, kDataNotNormal);
    }
    // No element: the dataset has no sample file configured.
    if (data.size() == 0) {
        return true;
    }
    // Several elements are an error; the first one is not picked silently.
    if (data.size() > 1) {
        return FailAnswerShape(err, kDataIsNotNormal);
    }
    info = ZelPayloadProcessor::CreateTemplateFileInfoByJson(data.at(0));
    return true;
}

bool GetFileListOfTemplate(ErrorCode& err, const std::wstring& templateId,
                           http::ZELHTTPFileResourceInfo& info) {
    if (templateId.empty()) {
        // An empty id is reported as FAILED here, whereas GetFileUrlOfTemplate reports one as
        // INVALID_PARAMETER; this matters to callers that compare codes.
        return rc::RefuseArgument(err, {ErrorValue::FAILED, {}, L"templateId is empty"});
    }
    const auto path = rc::RequestPath(Endpoint::CommonTemplateResources)
                          .Query(L"templateId", templateId)
                          .Query(L"type", L"TEMPLATE_FILE")
                          .Text();
    const auto read =
        StructureData(err, rc::ServiceRequest(ServiceKey::Structure, methods::GET, path));
    if (!read) {
        return false;
    }
    const auto& data = *read;
    // Stricter than GetTemplateFilesOfDataset: an empty array fails too, so true means that `info`
    // was filled. The at(0) below relies on this test.
    if (!data.is_array() || data.size() != 1) {
        return FailAnswerShape(err, kDataNotNormal);
    }
    info = ZelPayloadProcessor::CreateFileResourceInfoByJson(data.at(0));
    return true;
}

bool GetFileUrlOfTemplate(ErrorCode& err, const std::wstring& resourceId,
                          const std::wstring& templateId, std::wstring& url) {
    if (resourceId.empty() || templateId.empty()) {
        return RefuseInvalid(err, L"resourceId or templateId is empty");
    }
    const auto path = rc::RequestPath(Endpoint::CommonTemplateResourceUrl)
                          .Query(L"resourceId", resourceId)
                          .Query(L"templateId", templateId)
                          .Text();
    const auto read =
        StructureData(err, rc::ServiceRequest(ServiceKey::Structure, methods::GET, path));
    if (!read) {
        return false;
    }
    const auto& data = *read;
    // A missing "data" arrives as null and fails here. An empty string passes and gives true with
    // an empty `url`.
    if (!data.is_string()) {
        return FailAnswerShape(err, kDataNotNormal);
    }
    // The REST SDK's string type is wide on Windows and narrow elsewhere, hence the conversion to
    // std::wstring.
    url = fromStringT(data.as_string());
    return true;
}

std::wstring CreateTemplate(ErrorCode& err, const std::wstring& srcProjectId,
                            const std::wstring& templateName) {
    if (srcProjectId.empty() || templateName.empty()) {
        // The result of RefuseArgument is dropped because this operation returns a string; the
        // empty string is its sign of failure.
        rc::RefuseArgument(err, {ErrorValue::FAILED, {}, L"CreateTemplate:参数输入有误"});
        return std::wstring();
    }
    const auto response =
        rc::ServiceRequest(ServiceKey::Project, methods::POST,
                           rc::RequestPath(Endpoint::ProjectTemplates))
            .Body(rc::JsonObject({{L"srcProjectId", rc::JsonString(srcProjectId)},
                                  {L"templateName", rc::JsonString(templateName)}}))
            .Send(err);
    const auto answer = rc::ReadAnswer(response, rc::Answer::NumericMarkedBody, kCreateTemplateLog);
    if (!answer) {
        return std::wstring();
    }
    // The rule accepts the envelope, which does not yet prove that an id is in it. Without one the
    // status is logged and an empty string returned; `err` is not written on that path, so callers
    // should test the returned id.
    if (auto id = NewIdInData(answer.Payload())) {
        return std::move(*id);
    }
    rc::LogFailureCode(kCreateTemplateLog, answer.Status());
    return std::wstring();
}

bool DeleteTemplate(ErrorCode& err, const std::wstring& templateId) {
    const auto path =
        rc::RequestPath(Endpoint::ProjectTemplates).Segment(L"templateId", templateId);
    // This rule hands back the whole body, unlike the one in GetAllTemplatesOfProject whose
    // payload is "data" itself. That is why "data" is still looked up below.
    const auto answer =
        rc::ReadAnswer(rc::ServiceRequest(ServiceKey::Project, methods::DEL, path).Send(err),
                       rc::Answer::NumericMarkedBody, kDeleteTemplateLog);
    // A missing or non-boolean "data" throws the REST SDK's json_exception to the caller.
    return answer && answer.Payload().at(ZSTR("data")).as_bool();
}

bool GetProjectTemplatesOfUser(ErrorCode& err,
                               std::vector<http::ZELHTTPPayloadTemplate>& templates) {
    const auto answer =
        rc::ReadAnswer(rc::ServiceRequest(ServiceKey::Project, methods::GET,
                                          rc::RequestPath(Endpoint::ProjectTemplates))
                           .Send(err),
                       rc::Answer::NumericMarkedBody, kProjectTemplatesLog);
    if (!answer) {
        return false;
    }
    // A missing or non-array "data" throws the REST SDK's json_exception to the caller.
    const auto& elements = answer.Payload().at(ZSTR("data")).as_array();
    // Filled apart from `templates`, so that an exception while converting an element leaves the
    // caller's list unchanged.
    std::vector<http::ZELHTTPPayloadTemplate> read;
    read.reserve(elements.size());
    for (const auto& element : elements) {
        read.push_back(ZelPayloadProcessor::CreatePayloadTemplateByJson(element));
    }
    // Replaces the old content; an empty "data" array empties the list and still gives true.
    templates = std::move(read);
    return true;
}

}  // namespace ZelWebService
}  // namespace zel
