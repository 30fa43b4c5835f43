/*
 * Marks dataset versions as published, starts translations, binds drawing files to datasets, lists
 * the datasets bound to a file and deletes project files. Each operation sends a single request;
 * the translation trigger goes to the proxy service and the others to the project service. How
 * closely the answer is examined differs: some operations look at the status alone, one needs a
 * boolean in the body and one needs a valid envelope. Arguments that are checked are checked
 * before the request, and results reach the caller only after the whole answer has been read.
 */
#include <iterator>

#include "Bedrock/Utils.h"
#include "ErrorValue.h"
#include "ZelLogging/ILogManager.h"
#include "ZelNetwork/Sanitizer.h"
#include "ZelWebServiceFiles.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/NetworkPublish.h"
#include "webservice/RequestCore.h"
#include "webservice/ServiceAnswer.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {

namespace rc = core;

namespace {

using web::http::methods;

// The status line followed by what the transport or the refusal left in `err`.
void LogFailureWithMessage(const std::wstring& logName, int status, const ErrorCode& err) {
    // The message may contain text from the service, so it is sanitized before it is logged.
    ILogManager::Get()->Error(logName + L" - code:" + utils::toWstring(status) + L" message: " +
                              SanitizeText(err.GetErrorMessage()));
}

// The related datasets: the envelope test after a status read apart; a refused envelope logs
// what it handed back (nothing: "null").
constexpr rc::AnswerRule kRelatedDatasetsAnswer =
    rc::Answer::Envelope.LoggingOnRefusal(rc::RefusalLog::NotNormal);

}  // namespace

// Returns the service's own verdict, so false can mean a failed request, a refusal by the service
// or an answer without a usable verdict; the log tells them apart.
bool MarkPublish(ErrorCode& err, const std::string& dsId, int version,
                 const std::wstring& description) {
    const std::wstring logName = L"ZelWebService::MarkPublish";
    const auto path = rc::RequestPath(Endpoint::DatasetMarkPublish)
                          .Fill(L"{dsId}", dsId)
                          .Fill(L"{version}", utils::toWstring(version));
    const auto response = rc::ServiceRequest(ServiceKey::Project, methods::POST, path)
                              .Body(rc::JsonObject({{L"description", rc::JsonString(description)}}))
                              .Send(err);
    // The whole body is requested because "data" is a plain boolean here and its value, false
    // included, is the result.
    const auto answer = rc::ReadAnswer(response, rc::Answer::WholeBody, logName);
    if (!answer) {
        return false;
    }
    const auto& body = answer.Payload();
    // The body {"data": true} gives true and {"data": false} gives false without a log line. A
    // missing "data", or one of another kind such as the string "true", falls through to the two
    // log lines below. The kind is tested first because as_bool throws on a value that is not a
    // boolean.
    if (const auto* data = ZelPayloadProcessor::FindField(body, ZSTR("data"));
        data != nullptr && data->is_boolean()) {
        return data->as_bool();
    }
    ILogManager::Get()->Error(L"[ZelWebService::MarkPublish] boolean field data not found");
    rc::LogFailureCode(logName, response.status_code());
    return false;
}

// Only asks for the translation to start: true means that the request was accepted by its status
// and says nothing about the outcome of the translation.
bool TriggerVistexTranslateWorkerByUploadJob(ErrorCode& err, const std::string& dsId, int dsVersion,
                                             const std::wstring& toType) {
    // Version 0 is valid and -1 is not. The test stands before the body is built, so a bad
    // argument costs no request.
    if (dsId.empty() || dsVersion < 0) {
        return rc::RefuseArgument(err, {ErrorValue::FAILED, {}, L"dsId is empty or dsVersion < 0"});
    }
    const auto body = rc::JsonObject({{L"dataSetId", rc::JsonString(utils::Utf8ToUnicode(dsId))},
                                      {L"versionId", web::json::value::number(dsVersion)},
                                      {L"toType", rc::JsonString(toType)}});
    const auto response = rc::ServiceRequest(ServiceKey::VxProxy, methods::POST,
                                             rc::RequestPath(Endpoint::TranslationTrigger))
                              .Body(body)
                              .Send(err);
    return rc::ReadAnswer(response, rc::Answer::StatusOnly,
                          L"ZelWebService::TriggerVistexTranslateWorkerByUploadJob")
        .Accepted();
}

// Sends both ids and both versions as they come, without checking them, and judges the answer by
// its status alone.
bool CreateFileDatasetRelationship(ErrorCode& err, const std::string& datasetId, int datasetVersion,
                                   const std::string& dwgId, int dwgVersion) {
    const auto body = rc::JsonObject({{L"datasetId", rc::JsonString(utils::toWstring(datasetId))},
                                      {L"datasetVersion", web::json::value::number(datasetVersion)},
                                      {L"dwgId", rc::JsonString(utils::toWstring(dwgId))},
                                      {L"dwgVersion", web::json::value::number(dwgVersion)}});
    const auto response = rc::ServiceRequest(ServiceKey::Project, methods::POST,
                                             rc::RequestPath(Endpoint::FileDatasetBinding))
                              .Body(body)
                              .Send(err);
    // The answer is not passed through ReadAnswer, so this branch writes the failure line itself,
    // together with the message from `err`.
    if (response.status_code() != web::http::status_codes::OK) {
        LogFailureWithMessage(L"ZelWebService::CreateFileDatasetRelationship",
                              response.status_code(), err);
        return false;
    }
    return true;
}

// Adds to `result` instead of replacing it: a vector that already holds two entries and an answer
// with three gives five. Callers who want only the new entries must pass an empty vector.
bool QueryFileRelatedDatasets(ErrorCode& err, const std::string& dwgId, int dwgVersion,
                              std::vector<http::ZELHTTPRelatedDatasetInfo>& result) {
    const std::wstring logName = L"ZelWebService::QueryFileRelatedDatasets";
    const auto path = rc::RequestPath(Endpoint::FileBindInfo)
                          .Fill(L"{dwgId}", dwgId)
                          .Fill(L"{dwgVersion}", utils::toWstring(dwgVersion))
                          .Text();
    const auto response = rc::ServiceRequest(ServiceKey::Project, methods::GET, path).Send(err);
    const auto answer = rc::ReadAnswer(response, kRelatedDatasetsAnswer, logName);
    // Reading and accepting are tested apart because they log differently. A bad status is logged
    // here with its message, while a refused envelope has already been logged by the answer rule,
    // so the next test just returns.
    if (!answer.Read()) {
        LogFailureWithMessage(logName, answer.Status(), err);
        return false;
    }
    if (!answer) {
        return false;
    }
    // Read apart and appended whole, so that a repeated attempt never appends twice.
    std::vector<http::ZELHTTPRelatedDatasetInfo> related;
    ZelPayloadProcessor::CreateRelatedDatasetsByJson(answer.Payload(), related);
    // Moving the entries avoids copying them; `related` is not used again afterwards.
    result.insert(result.end(), std::make_move_iterator(related.begin()),
                  std::make_move_iterator(related.end()));
    return true;
}

// Both ids are needed to form the path, so one empty id is enough to refuse the call with
// INVALID_PARAMETER before anything is sent.
bool DeleteFileByFileId(ErrorCode& err, const std::wstring& projectId, const std::wstring& fileId) {
    if (projectId.empty() || fileId.empty()) {
        return rc::RefuseArgument(err, {ErrorValue::INVALID_PARAMETER, L"ParameterError",
                                        L"projectId or fileId is empty."});
    }
    const auto path = rc::RequestPath(Endpoint::ProjectFile)
                          .Fill(L"{projectId}", projectId)
                          .Fill(L"{fileId}", fileId)
                          .Text();
    const auto response = rc::ServiceRequest(ServiceKey::Project, methods::DEL, path).Send(err);
    // Only status 200 counts as deleted. No line is logged here on failure, so the caller has to
    // look at `err`.
    return response.status_code() == web::http::status_codes::OK;
}

}  // namespace ZelWebService
}  // namespace zel
