/*
 * Asks the project service for read and write permission on datasets, acknowledges and releases
 * the granted tokens, and looks up the edit token of one dataset. Each operation builds a path
 * from an endpoint, sends it with the service request of the request core and judges the answer by
 * its status, its envelope or its success mark. Refusals are turned into a code and a message by
 * the Refuse helpers, or into `err` where the operation has no response to fill. The Describe
 * helpers reduce an unexpected answer to its shape. Nothing is kept between calls, so the caller
 * must hold on to the token.
 */
#include <algorithm>

#include "Bedrock/Utils.h"
#include "ErrorValue.h"
#include "ZelLogging/ILogManager.h"
#include "ZelNetwork/Sanitizer.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/NetworkPermissions.h"
#include "webservice/RequestCore.h"
#include "webservice/ServiceAnswer.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {

namespace rc = core;

namespace {

using web::http::methods;

const std::wstring kTokenReaderRefused = L"ExtractTokenByJson error";
// Appended to the log name by both RefuseFromBody and the forced release, so the two kinds of
// release log a missing mark in the same words.
const std::wstring kNoMark = L": response code is 200 but has no mark 10000";
// Elements of an array described one by one before the rest is summed up.
constexpr size_t kDescribedElements = 4;

// The kind of a JSON value, or the names of an object's members: never a value, since the
// permission answers carry edit tokens.
std::wstring DescribeValue(const web::json::value& value) {
    // Only an object leaves the switch; each other kind returns at once, so as_object below is not
    // reached for a value on which it would throw.
    switch (value.type()) {
        case web::json::value::Null:
            return L"null";
        case web::json::value::Boolean:
            return L"boolean";
        case web::json::value::Number:
            return L"number";
        case web::json::value::String:
            return L"string";
        case web::json::value::Array:
            return L"array of " + utils::toWstring(value.size()) + L" elements";
        case web::json::value::Object:
            break;
    }
    // An object with the members "dsId" and "token" becomes "{dsId, token}", and one without
    // members becomes "{}".
    std::wstring names;
    for (const auto& member : value.as_object()) {
        names += (names.empty() ? L"" : L", ") + fromStringT(member.first);
    }
    return L"{" + names + L"}";
}

// The shape of an answer for log lines and error texts: its kind, member names and, for an
// array, its element count and the shape of its first elements.
std::wstring DescribeShape(const web::json::value& value) {
    // Anything but an array is described in one step. The elements of an array go through
    // DescribeValue and not through this function, so an array nested in an array shows its count
    // but not its contents.
    if (!value.is_array()) {
        return DescribeValue(value);
    }
    const auto& elements = value.as_array();
    std::wstring shape = DescribeValue(value);
    // The smaller of the two numbers keeps the loop within a short array. Six numbers give "array
    // of 6 elements: number, number, number, number, ...", while an empty array gives just "array
    // of 0 elements".
    const size_t described = std::min(elements.size(), kDescribedElements);
    for (size_t index = 0; index < described; ++index) {
        shape += (index == 0 ? L": " : L", ") + DescribeValue(elements.at(index));
    }
    return shape + (elements.size() > described ? L", ..." : L"");
}

// A refusal answered with an error status: the status line, and the refusal's code and message
// from the answer text the network library left in `err`.
void RefuseFromError(const ErrorCode& err, const std::wstring& logName, int status,
                     http::ZELHTTPAcquireDataSetUploadIdResponse& response) {
    rc::LogFailureCode(logName, status);
    // `err` must still hold the text of the failed request here, so nothing may overwrite it
    // between the send and this call. The whole response is replaced, and only its message is
    // sanitized afterwards.
    response = ZelPayloadProcessor::CreateDatasetPermissionByString(err.GetErrorMessage());
    response.msg = SanitizeText(response.msg);
}

// A 200 answer without the mark: the log line, and the refusal read from the answer itself.
void RefuseFromBody(const std::wstring& logName, const web::json::value& body,
                    http::ZELHTTPAcquireDataSetUploadIdResponse& response) {
    ILogManager::Get()->Error(logName + kNoMark);
    // The body is turned back into text because the reader takes a string; in this way both kinds
    // of refusal are read by the same function.
    response = ZelPayloadProcessor::CreateDatasetPermissionByString(fromStringT(body.serialize()));
    // The service's message reaches the caller's result text.
    response.msg = SanitizeText(response.msg);
}

// The answer read by Answer::QuietMarkedBody; when refused, the refusal read into `response`, from
// the error text or from the answer itself.
rc::ServiceAnswer ReadPermissionAnswer(const ErrorCode& err, const std::wstring& logName,
                                       const web::http::http_response& answer,
                                       http::ZELHTTPAcquireDataSetUploadIdResponse& response) {
    // Three outcomes follow. If no body was read, the refusal comes from `err`; if a body was read
    // but not accepted, it comes from that body; if the answer was accepted, `response` stays as
    // the caller passed it.
    auto read = rc::ReadAnswer(answer, rc::Answer::QuietMarkedBody, logName);
    if (!read.Read()) {
        RefuseFromError(err, logName, read.Status(), response);
    } else if (!read) {
        RefuseFromBody(logName, read.Body(), response);
    }
    return read;
}

// Covers the case where the service answered but no token could be read from it. There is no
// refusal text to pass on then, so a fixed message is set and the caller chooses the code.
void RefuseToken(int code, http::ZELHTTPAcquireDataSetUploadIdResponse& response) {
    response.code = code;
    response.msg = kTokenReaderRefused;
}

// A permission request with the configured timeout and no body.
web::http::http_response SendPermissionRequest(ErrorCode& err, const web::http::method& method,
                                               const rc::RequestPath& path) {
    // Serves the bodiless POST and PUT requests alike. GetDatasetEditToken has to send a body and
    // therefore builds its own request.
    return rc::ServiceRequest(ServiceKey::Project, method, path).CachedTimeout().Send(err);
}

// `force` is passed as text because the query has to read "force=true" or "force=false", whereas
// the bool given for "ack" is written as 1.
rc::RequestPath ReleasePath(const std::wstring& token, const wchar_t* force) {
    rc::RequestPath path(Endpoint::ReleasePermission);
    path.Fill(L"{token}", token).Query(L"force", force);
    return path;
}

}  // namespace

// Checks the status before the envelope, since an error status carries a refusal worth reading
// while a bad envelope yields only the fixed refusal with code -1. `token` works both ways: its
// old value goes into the query and the granted one replaces it.
bool ApplyForWriteDataset(ErrorCode& err, const std::string& dataSetId, std::string& token,
                          int& monitor, http::ZELHTTPAcquireDataSetUploadIdResponse& response) {
    const std::wstring logName = L"ZelWebService::ApplyForWriteDataset";
    rc::RequestPath path(Endpoint::ApplyWritePermission);
    path.Fill(L"{dataSetId}", dataSetId);
    // An empty token leaves the parameter out of the query altogether instead of sending it
    // without a value.
    if (!token.empty()) {
        path.Query(L"token", token);
    }
    path.Query(L"ack", true);
    const auto answer = SendPermissionRequest(err, methods::POST, path);
    if (answer.status_code() != web::http::status_codes::OK) {
        RefuseFromError(err, logName, answer.status_code(), response);
        return false;
    }
    const auto envelope = rc::ReadAnswer(answer, rc::Answer::Envelope);
    std::string grantedToken;
    int grantedMonitor = 0;
    // The envelope is tested first, so the payload is touched only when there is one. The reader
    // fills local variables, which keeps the caller's token and monitor intact if it fails
    // halfway.
    if (!envelope || !ZelPayloadProcessor::ExtractTokenByJson(envelope.Payload(), grantedToken,
                                                              grantedMonitor)) {
        RefuseToken(-1, response);
        return false;
    }
    token = std::move(grantedToken);
    monitor = grantedMonitor;
    return true;
}

// Accepts an answer by its mark, unlike the write variant, which tests the envelope. The reader
// also yields a monitor number, but this operation has no output for it and drops it.
bool ApplyForReadDataset(ErrorCode& err, const std::string& dsId, std::string& token,
                         http::ZELHTTPAcquireDataSetUploadIdResponse& response) {
    const std::wstring logName = L"ZelWebService::ApplyForReadDataset";
    rc::RequestPath path(Endpoint::ApplyReadPermission);
    path.Fill(L"{dsId}", dsId).Query(L"ack", true);
    // The request is sent while the arguments are evaluated. ReadPermissionAnswer takes `err` by
    // reference, so it sees what the send has left there.
    const auto body = ReadPermissionAnswer(
        err, logName, SendPermissionRequest(err, methods::POST, path), response);
    if (!body) {
        return false;
    }
    std::string grantedToken;
    int grantedMonitor = 0;
    // A marked answer without "data" throws the REST SDK's json_exception to the caller's frame.
    if (!ZelPayloadProcessor::ExtractTokenByJson(body.Body().at(ZSTR("data")), grantedToken,
                                                 grantedMonitor)) {
        // The answer did carry the mark, so that code is kept in the response. Callers have to
        // tell this failure by the false result and the message, not by the code.
        RefuseToken(kSuccessMark, response);
        return false;
    }
    token = std::move(grantedToken);
    return true;
}

// Judges the status alone and does not look at the body of a 200 answer, so a refusal is noticed
// only when it comes with an error status.
bool ObtainPermissionTokenAck(ErrorCode& err, std::string dataSetId, std::string token,
                              http::ZELHTTPAcquireDataSetUploadIdResponse& response) {
    rc::RequestPath path(Endpoint::PermissionTokenAck);
    path.Fill(L"{dataSetId}", dataSetId);
    if (!token.empty()) {
        path.Query(L"token", token);
    }
    const auto answer = SendPermissionRequest(err, methods::PUT, path);
    if (answer.status_code() != web::http::status_codes::OK) {
        RefuseFromError(err, L"ZelWebService::ObtainPermissionTokenAck", answer.status_code(),
                        response);
        return false;
    }
    return true;
}

bool GetDatasetEditToken(ErrorCode& err, const std::wstring& datasetId,
                         http::ZELHTTPPermissionInfo& info) {
    const std::wstring logName = L"ZelWebService::GetDatasetEditToken";
    // The service takes a list of ids; a list of one is sent, which is why exactly one entry is
    // expected back.
    const auto answer = rc::ServiceRequest(ServiceKey::Project, methods::POST,
                                           rc::RequestPath(Endpoint::DatasetEditTokens))
                            .Body(rc::JsonArray({rc::JsonString(datasetId)}))
                            .Send(err);
    const auto envelope = rc::ReadAnswer(answer, rc::Answer::EnvelopeWithStatusLine, logName);
    if (!envelope) {
        return false;
    }
    const auto& data = envelope.Payload();
    // An empty list, a list of two or a value of another kind is refused here, which makes index 0
    // valid below. Two entries would be reported as "array of 2 elements: " followed by the member
    // names of each.
    if (!data.is_array() || data.size() != 1) {
        const auto shape = DescribeShape(data);
        ILogManager::Get()->Error(logName + L" - response is not normal: " + shape);
        rc::AssignGenericError(err, ErrorValue::HTTP_ERROR, L"GenericError", shape);
        return false;
    }
    const auto& entry = data.at(0);
    info.dsId = ZelPayloadProcessor::GetStringField(entry, ZSTR("dsId"));
    info.monitor = ZelPayloadProcessor::GetIntegerField(entry, ZSTR("monitor"));
    info.token = ZelPayloadProcessor::GetStringField(entry, ZSTR("token"));
    return true;
}

bool ReleaseDatasetPermissionMonitor(ErrorCode& err, const std::string& token,
                                     http::ZELHTTPAcquireDataSetUploadIdResponse& response) {
    const std::wstring logName = L"ZelWebService::ReleaseDatasetPermissionMonitor";
    const auto answer =
        SendPermissionRequest(err, methods::PUT, ReleasePath(utils::toWstring(token), L"false"));
    // Accepted covers both steps, the status and the mark; by then `response` already holds the
    // refusal if either failed.
    return ReadPermissionAnswer(err, logName, answer, response).Accepted();
}

// Has no response parameter, so it reads the answer itself and reports a missing mark through
// `err`. With an error status `err` is left as the send filled it and only a log line is added.
bool ReleaseDatasetPermissionMonitorForce(ErrorCode& err, const std::wstring& token) {
    const std::wstring logName = L"ZelWebService::ReleaseDatasetPermissionMonitorForce";
    const auto answer =
        rc::ReadAnswer(SendPermissionRequest(err, methods::PUT, ReleasePath(token, L"true")),
                       rc::Answer::QuietMarkedBody);
    const int status = answer.Status();
    if (!answer.Read()) {
        ILogManager::Get()->Error(logName + L" - code:" + utils::toWstring(status) +
                                  L"error message is: " + SanitizeText(err.GetErrorMessage()));
        return false;
    }
    const auto& body = answer.Body();
    if (!answer) {
        // One text serves both the log and `err`. A body with "code" 5 and "message" ends in
        // "error message: {code, message}", and the 5 travels separately as the last argument of
        // the HttpError.
        const auto text = logName + kNoMark + L", error message: " + DescribeShape(body);
        rc::AssignHttpError(err, ErrorValue::HTTP_ERROR, text, L"", status,
                            ZelPayloadProcessor::GetIntegerField(body, ZSTR("code")));
        ILogManager::Get()->Error(text);
        return false;
    }
    return true;
}

}  // namespace ZelWebService
}  // namespace zel
