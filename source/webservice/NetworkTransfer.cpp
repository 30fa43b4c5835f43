/*
 * Requests upload and download authorities and hands the text of the answer to a callback context.
 * Each public function chooses an operation record, service, method, path, body and AnswerText and
 * passes them to SendAuthorityRequest, which refuses an empty path id or schedules the call. When
 * the response arrives, the reader made by AuthorityReader turns a 200 body into the text of a
 * StepOutcome and any other status into a failed outcome. The bool returned to the caller is about
 * starting the call, not about the service's answer.
 */
#include <functional>
#include <utility>
#include <variant>

#include "Bedrock/Utils.h"
#include "ErrorValue.h"
#include "ZelLogging/ILogManager.h"
#include "ZelNetwork/ResponseBody.h"
#include "webservice/NetworkAsync.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/NetworkTransfer.h"
#include "webservice/RequestCore.h"
#include "webservice/ServiceAnswer.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {

namespace rc = core;

namespace {

// The records give each operation its name, its log name and the kind of handler overload. The two
// download authorities other than this batch one use Bytes, the remaining three Text.
const AsyncOperation kBatchDownloadAuthority{TransferOperationName::AcquireBatchDownloadAuthority,
                                             L"ZelWebService::AcquireBatchDownloadAuthorityAsync",
                                             HandlerOverload::Text, std::nullopt};
// Shared by both overloads of AcquireDownloadAuthorityAsync, so logs and callbacks do not show
// which of the two requests was sent.
const AsyncOperation kDownloadAuthority{TransferOperationName::AcquireDownloadAuthority,
                                        L"ZelWebService::AcquireDownloadAuthorityAsync",
                                        HandlerOverload::Bytes, std::nullopt};
const AsyncOperation kModuleFileDownloadAuthority{
    TransferOperationName::AcquireDownloadModuleFileAuthority,
    L"ZelWebService::AcquireDownloadAuthorityAsyncForModuleFile", HandlerOverload::Bytes,
    std::nullopt};
// Shared by the GET with a target folder and the PUT without one.
const AsyncOperation kUploadAuthority{TransferOperationName::AcquireUploadAuthority,
                                      L"ZelWebService::AcquireUploadAuthorityAsync",
                                      HandlerOverload::Text, std::nullopt};
const AsyncOperation kModuleUploadSigning{TransferOperationName::SignModuleUploadUrl,
                                          L"ZelWebService::SignModuleUploadUrl",
                                          HandlerOverload::Text, std::nullopt};

// The text an authority answer of status 200 hands on, from its JSON body.
using AnswerText = std::function<std::wstring(const web::json::value& body)>;

// The text is written anew from the parsed JSON, so it has the same content but not the same
// bytes: {"a": 1} becomes {"a":1}. Handlers must not compare it with the raw answer.
std::wstring WholeBodyText(const web::json::value& body) {
    return fromStringT(body.serialize());
}

// The member "data" serialised when it has the JSON type the answer is expected to carry.
AnswerText DataMember(bool (web::json::value::*hasType)() const) {
    // The type test is a pointer to a member function, captured by value, so the reader can still
    // use it long after DataMember has returned.
    return [hasType](const web::json::value& body) {
        // Tested first because as_object() throws on anything else. With is_object as the test,
        // {"data":{"k":1}} gives {"k":1}, while {} and {"data":[]} give an empty text. The outcome
        // keeps status 200 in these cases, so a handler has to check for the empty text.
        if (!body.is_object()) {
            return std::wstring();
        }
        const auto& members = body.as_object();
        const auto data = members.find(toStringT(JsonKey::Data));
        // The end() test must stay in front, as a missing member has no data->second to look at.
        if (data == members.end() || !(data->second.*hasType)()) {
            return std::wstring();
        }
        return fromStringT(data->second.serialize());
    };
}

AnswerReader AuthorityReader(const AsyncOperation& operation, AnswerText answerText) {
    // Both captures are copies, since the reader runs when the response arrives and the caller's
    // arguments may be gone by then.
    return [operation, answerText](const web::http::http_response& response,
                                   ErrorCode&) -> pplx::task<StepResult> {
        const int status = response.status_code();
        // Exactly 200 counts as success; a 201 or 204 is a failed outcome too. The body of such an
        // answer is not read here.
        if (status != web::http::status_codes::OK) {
            return ReadyOutcome(FailedStatusOutcome(operation, status, L""));
        }
        // Parsing waits for SettleAnswerBody to finish. The response is captured by value, which
        // keeps it alive until its body is extracted. extract_json() also insists on a JSON
        // content type; if it or the parsing fails, the last step is skipped and the exception
        // travels in the returned task.
        return SettleAnswerBody(response)
            .then([response] { return response.extract_json(); })
            .then([status, answerText](const web::json::value& body) {
                auto outcome = std::make_shared<StepOutcome>();
                outcome->status = status;
                outcome->text = answerText(body);
                return StepResult(std::move(outcome));
            });
    };
}

// A refused argument: logged, FAILED in `err`, the handler told with 400.
bool RefuseAsyncArgument(const AsyncOperation& operation, ErrorCode& err,
                         const std::shared_ptr<ZelCallbackContext>& context,
                         const std::wstring& message) {
    // `err` is filled first because ReportFailedStep takes it along. An empty dataset id, for
    // example, is logged as "[ZelWebService::AcquireBatchDownloadAuthorityAsync] dataset id is
    // empty".
    rc::RefuseArgument(err, {ErrorValue::FAILED, L"GenericError", message,
                             L"[" + operation.logName + L"] " + message});
    // The 400 is set locally, as no request was sent; a handler cannot tell it by its number from
    // a 400 of the service.
    ReportFailedStep(operation, context, web::http::status_codes::BadRequest, message, err);
    return false;
}

// What an authority request carries: a JSON body (null for none) or a text body.
using AuthorityBody = std::variant<web::json::value, std::wstring>;

// Sends one authority request for `path` to a service; the request is built once the client
// exists. An id filled empty into the path is refused before anything is sent: every authority
// path with an id belongs to a POST or PUT.
bool SendAuthorityRequest(const AsyncOperation& operation, ErrorCode& err,
                          const std::shared_ptr<ZelCallbackContext>& context,
                          const std::wstring& serviceKey, const web::http::method& method,
                          const rc::RequestPath& path, const AuthorityBody& body,
                          AnswerText answerText) {
    // EmptyId() holds the name of the id, which begins the message the handler gets.
    if (const auto& emptyId = path.EmptyId()) {
        return RefuseAsyncArgument(operation, err, context, *emptyId + L" is empty");
    }
    // Captures by reference, so the lambda has to run before this function returns. It also moves
    // `answerText` away and is therefore good for one run only. Whatever the scheduled call needs
    // later is handed over: client and request by move, the context as a shared pointer.
    return RunAsyncCall(operation, err, context, [&] {
        auto client = CreateClient(rc::GetServiceBaseUrl(serviceKey));
        // The visitor is compiled once for each alternative of AuthorityBody, so the JSON value
        // and the text each reach the CreateRequest overload that fits them.
        auto request = std::visit(
            [&](const auto& content) { return CreateRequest(method, path.Text(), content); }, body);
        // Set before the call is scheduled, because the REST SDK writes the answer's body into
        // this stream instead of a buffer of its own. AuthorityReader accordingly goes through
        // SettleAnswerBody before it extracts the JSON.
        request->set_response_stream(BoundedAnswerStream());
        ScheduleAsyncCall(operation, std::move(client), std::move(request), context,
                          AuthorityReader(operation, std::move(answerText)));
        return true;
    });
}

// A module-file path: `endpoint` with the space and the resource type filled.
rc::RequestPath ModuleFilePath(const wchar_t* endpoint, const std::wstring& spaceType,
                               const std::wstring& spaceTypeParameter,
                               const std::wstring& resourceType) {
    // An empty value is not reported here; it shows up through EmptyId() once the path reaches
    // SendAuthorityRequest.
    rc::RequestPath path(endpoint);
    path.Fill(L"{spaceType}", spaceType)
        .Fill(L"{spaceTypeParameter}", spaceTypeParameter)
        .Fill(L"{resourceType}", resourceType);
    return path;
}

web::json::value SeedArray(const std::vector<std::string>& seeds) {
    return rc::JsonArray(
        seeds, [](const std::string& seed) { return rc::JsonString(utils::toWstring(seed)); });
}

}  // namespace

bool AcquireBatchDownloadAuthorityAsync(ErrorCode& err, const std::string& datasetId,
                                        const std::vector<std::string>& seeds,
                                        std::shared_ptr<ZelCallbackContext> context) {
    // Tested before the dataset id, so a call lacking both is reported for its seeds.
    if (seeds.empty()) {
        return RefuseAsyncArgument(kBatchDownloadAuthority, err, context, L"seeds is empty");
    }
    // SendAuthorityRequest would refuse the empty id as well; this earlier test gives the message
    // its own wording.
    if (datasetId.empty()) {
        return RefuseAsyncArgument(kBatchDownloadAuthority, err, context, L"dataset id is empty");
    }
    return SendAuthorityRequest(
        kBatchDownloadAuthority, err, context, ServiceKey::Project, web::http::methods::POST,
        rc::RequestPath(Endpoint::BatchDownloadAuthority).Fill(L"{datasetId}", datasetId),
        SeedArray(seeds), WholeBodyText);
}

bool AcquireDownloadAuthorityAsync(ErrorCode& err, const std::wstring& body,
                                   std::shared_ptr<ZelCallbackContext> context) {
    // The caller's text is sent without being parsed or checked, and the whole answer comes back
    // as text.
    return SendAuthorityRequest(kDownloadAuthority, err, context, ServiceKey::Project,
                                web::http::methods::POST,
                                rc::RequestPath(Endpoint::DownloadAuthority), body, WholeBodyText);
}

bool AcquireDownloadAuthorityAsync(ErrorCode& err, const std::wstring& fileId, int version,
                                   std::shared_ptr<ZelCallbackContext> context) {
    // File id and version are in the URL, so the JSON null stands for a request without a body.
    // The handler gets only the object in "data", unlike in the overload above.
    return SendAuthorityRequest(kDownloadAuthority, err, context, ServiceKey::Project,
                                web::http::methods::POST,
                                rc::RequestPath(Endpoint::DocumentDownloadUrl)
                                    .Fill(L"{fileId}", fileId)
                                    .Query(L"version", version),
                                web::json::value::null(), DataMember(&web::json::value::is_object));
}

bool AcquireDownloadAuthorityAsyncForModuleFile(ErrorCode& err, const std::wstring& body,
                                                const std::wstring& resourceType,
                                                const std::wstring& spaceType,
                                                const std::wstring& spaceTypeParameter,
                                                std::shared_ptr<ZelCallbackContext> context) {
    // ModuleFilePath takes the resource type last, while this function takes it before the space.
    // All are wide strings, so the compiler would not notice a swap.
    return SendAuthorityRequest(kModuleFileDownloadAuthority, err, context, ServiceKey::Module,
                                web::http::methods::POST,
                                ModuleFilePath(Endpoint::ModuleFileDownloadUrl, spaceType,
                                               spaceTypeParameter, resourceType),
                                body, WholeBodyText);
}

bool AcquireUploadAuthorityAsync(ErrorCode& err, const std::wstring& fileName,
                                 const std::wstring& filepath, const std::wstring& targetFolderId,
                                 std::shared_ptr<ZelCallbackContext> context) {
    // The target folder is a query value and nothing is filled into this path.
    return SendAuthorityRequest(kUploadAuthority, err, context, ServiceKey::Project,
                                web::http::methods::GET,
                                rc::RequestPath(Endpoint::DocumentUploadUrl)
                                    .Query(L"fileName", fileName)
                                    .Query(L"filepath", filepath)
                                    .Query(L"targetFolderId", targetFolderId),
                                web::json::value::null(), DataMember(&web::json::value::is_object));
}

bool AcquireUploadAuthorityAsync(ErrorCode& err, const std::wstring& fileName,
                                 const std::wstring& filepath,
                                 std::shared_ptr<ZelCallbackContext> context) {
    // Without a target folder both the method and the handed-on text differ: an answer
    // {"data":{"k":1}} arrives whole here, but as {"k":1} from the overload above. A handler
    // serving both must expect either layout.
    return SendAuthorityRequest(kUploadAuthority, err, context, ServiceKey::Project,
                                web::http::methods::PUT,
                                rc::RequestPath(Endpoint::NewFileUploadUrl)
                                    .Query(L"fileName", fileName)
                                    .Query(L"filepath", filepath),
                                web::json::value::null(), WholeBodyText);
}

bool SignModuleUploadUrl(ErrorCode& err, const std::wstring& spaceType,
                         const std::wstring& spaceTypeParameter, const std::wstring& resourceType,
                         const std::wstring& fileName, const std::wstring& md5,
                         std::shared_ptr<ZelCallbackContext> context) {
    // The service takes a list, so the single file is wrapped in an array of one object, and
    // "data" must be an array too: the handler gets text like [{"k":1}]. The md5 is the caller's
    // and is not computed here.
    return SendAuthorityRequest(
        kModuleUploadSigning, err, context, ServiceKey::Module, web::http::methods::POST,
        ModuleFilePath(Endpoint::ModuleFileUploadUrl, spaceType, spaceTypeParameter, resourceType),
        rc::JsonArray({rc::JsonObject({{L"access_ctl", rc::JsonString(L"private_ctl")},
                                       {L"fileName", rc::JsonString(fileName)},
                                       {L"md5", rc::JsonString(md5)}})}),
        DataMember(&web::json::value::is_array));
}

}  // namespace ZelWebService
}  // namespace zel
