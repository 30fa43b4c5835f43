#include <cpprest/http_client.h>
#include <cpprest/rawptrstream.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "Bedrock/FileUtils.h"
#include "Bedrock/Guid.h"
#include "Bedrock/Utils.h"
#include "ErrorValue.h"
#include "ZelLogging/ILogManager.h"
#include "ZelNetwork/ExceptionError.h"
#include "ZelNetwork/FinishingThread.h"
#include "ZelNetwork/GzipCodec.h"
#include "ZelNetwork/ResponseBody.h"
#include "ZelNetwork/Sanitizer.h"
#include "ZelNetwork/ZelWebServiceUtils.h"
#include "webservice/DirectFileBuffer.h"
#include "webservice/FolderConfinedMove.h"
#include "webservice/NetworkAsync.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/NetworkTransfer.h"
#include "webservice/RequestCore.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {

namespace rc = core;

namespace {

const AsyncOperation kGetFile{
    TransferOperationName::GetFile, L"ZelWebService::GetFileAsync", HandlerOverload::Bytes,
    TransferTiming{"{52182BD1-774E-4DB7-8DE2-CC12526FFDC3}", L"BEGIN TO GetFileAsync.",
                   L"L\"END TO GetFileAsync.\""}};
const AsyncOperation kGetFileByStreamMode{
    TransferOperationName::GetFileByStreamMode, L"ZelWebService::GetFileByStreamModeAsync",
    HandlerOverload::Text,
    TransferTiming{"{8D78B598-F02A-40AD-9984-17126A4D3B38}", L"BEGIN TO GetFileByStreamModeAsync.",
                   L"L\"END TO GetFileByStreamModeAsync.\""}};
const AsyncOperation kPutFile{TransferOperationName::PutFile, L"ZelWebService::PutFileAsync",
                              HandlerOverload::Text,
                              TransferTiming{"{70F6DC40-AE5E-4168-AE5C-A6C7B5001777}",
                                             L"BEGIN TO PutFileAsync.", L"L\"END TO PutFile.\""}};

// A compression failure is reported like a standard exception caught by the library.
const int kCompressionFailedStatus = kStdExceptionCode;

const std::wstring kGzipStreamText = L"a_gzip_stream_extracted";
const int kGzipStreamStatus = 500;

// Bodies move in large chunks: with the REST SDK's default of 64 KiB a large transfer spends
// most of its time handing chunks between tasks.
const size_t kTransferChunkSize = 4 << 20;
// The REST SDK reads each chunk into a buffer of its own on whichever pool thread serves the
// answer, and the allocator keeps such freed buffers cached per thread (up to twice the largest
// one). With 4 MiB chunks every pool thread that ever served a streamed download held 8 MiB or
// more; at 512 KiB the sum over all of them stays small however many downloads ran, at curl's
// pace still.
const size_t kStreamedChunkSize = 512 << 10;

// Compressed answers are asked for by header and inflated by the download itself, which checks
// the stream's end; the REST SDK's own inflating does not.
web::http::client::http_client_config StorageClientConfig(size_t chunkSize = kTransferChunkSize) {
    auto config = rc::ClientConfigWithTimeout(rc::GetHttpTimeout());
    config.set_chunksize(chunkSize);
    return config;
}

// A request of its own for the path and query of a storage address, none of the service's
// headers on it.
std::shared_ptr<web::http::http_request> StorageRequest(const web::http::method& method,
                                                        const web::uri& target) {
    auto request = std::make_shared<web::http::http_request>(method);
    request->set_request_uri(target);
    return request;
}

// One exchange with a storage host: the host's pooled client (connections are reused across
// addresses, whatever their path and signature) and a request for the signed URL, with the empty
// "Content-Type" the storage requests carry. A URL with a control character is refused before
// anything goes out.
struct StorageCall {
    std::shared_ptr<web::http::client::http_client> client;
    std::shared_ptr<web::http::http_request> request;
};

StorageCall OpenStorageCall(const std::wstring& url, const web::http::method& method,
                            size_t chunkSize = kTransferChunkSize) {
    if (HoldsControlCharacter(url)) {
        throw std::invalid_argument("the URL holds a control character");
    }
    auto endpoint = CreateStorageClient(url, StorageClientConfig(chunkSize));
    auto request = StorageRequest(method, endpoint.target);
    request->headers().add(toStringT(HeaderName::ContentType), utility::string_t());
    return {std::move(endpoint.client), std::move(request)};
}

void LogError(const std::wstring& message) {
    ILogManager::Get()->Error(message);
}

bool StartsWithGzipMagic(const std::vector<unsigned char>& body) {
    return body.size() >= 3 && body[0] == 0x1F && body[1] == 0x8B;
}

StepOutcome DownloadedBody(std::vector<unsigned char> body) {
    StepOutcome outcome;
    if (StartsWithGzipMagic(body)) {
        // A compressed body that did not say so in its headers, so it was not inflated.
        LogError(
            L"[ZelWebService::GetFileAsync] It is a gzip stream but response does not have "
            L"required headers");
        outcome.status = kGzipStreamStatus;
        outcome.text = kGzipStreamText;
        outcome.failed = true;
        return outcome;
    }
    outcome.status = web::http::status_codes::OK;
    outcome.text = WidenBody(body);
    outcome.bytes = std::move(body);
    return outcome;
}

// Whether the body must be inflated: gzip, the one coding the download asks for. Any other coding
// cannot be read.
bool IsGzipCoded(const web::http::http_response& response) {
    utility::string_t coding;
    if (!response.headers().match(web::http::header_names::content_encoding, coding) ||
        coding.empty() || coding == ZSTR("identity")) {
        return false;
    }
    if (coding == toStringT(HeaderName::Gzip) || coding == ZSTR("x-gzip")) {
        return true;
    }
    throw std::runtime_error("the answer's content coding cannot be read");
}

// The body is read whole (it must reach its Content-Length) and, when compressed, inflated here:
// a stream cut short, without its trailer or corrupt is a failure, never half a file.
pplx::task<StepResult> ReadDownloadAnswer(const web::http::http_response& response,
                                          ErrorCode& err) {
    const int status = response.status_code();
    if (status != web::http::status_codes::OK) {
        return ReadyOutcome(FailedStatusOutcome(kGetFile, status, err.GetErrorMessage()));
    }
    const bool gzipped = IsGzipCoded(response);
    return ReadWholeBody(response).then(
        [gzipped](const WholeBody& body) {
            if (gzipped) {
                *body = InflateGzip(*body);
            }
            return StepResult(
                std::make_shared<const StepOutcome>(DownloadedBody(std::move(*body))));
        },
        OnFinishingThread());
}

// The temporary file a streamed download is written to: the answer goes straight into it as it
// arrives (so memory stays bounded), and it never outlives the download: removed once the answer
// is handled (after a successful move there is nothing left to remove) or, when no answer came,
// with the last reference.
class TemporaryFile {
public:
    TemporaryFile() : m_path(utils::getTempPath() + L"/" + utils::generateGuid()) {}
    ~TemporaryFile() { Remove(); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::wstring& Path() const { return m_path; }

    // Opens the file and makes it the destination of the request's answer; a file that cannot
    // be opened fails the task. Written on the threads that read the answer, no hand-offs.
    pplx::task<void> OpenFor(const std::shared_ptr<web::http::http_request>& request) {
        try {
            m_file = concurrency::streams::ostream(DirectFileBuffer::Open(m_path));
        } catch (...) {
            return pplx::task_from_exception<void>(std::current_exception());
        }
        request->set_response_stream(m_file);
        return pplx::task_from_result();
    }

    pplx::task<void> Close() {
        return m_file.is_valid() ? m_file.close() : pplx::task_from_result();
    }

    void Remove() const { utils::removeFile(m_path); }

private:
    const std::wstring m_path;
    concurrency::streams::ostream m_file;
};

StepOutcome MoveToDestination(const TemporaryFile& temporary, const std::wstring& destination) {
    StepOutcome outcome;
    outcome.status = web::http::status_codes::OK;
    if (!utils::moveFile(temporary.Path(), destination)) {
        LogError(L"Failed to move file to \"" + destination + L"\"");
        outcome.failed = true;
    }
    return outcome;
}

// The step's outcome once the file is put below `folder`: a failure says why.
StepOutcome MoveIntoCacheFolder(const TemporaryFile& temporary, const std::wstring& folder,
                                const std::wstring& relativePath) {
    StepOutcome outcome;
    outcome.status = web::http::status_codes::OK;
    if (auto failure = MoveIntoFolder(temporary.Path(), folder, relativePath)) {
        LogError(L"Failed to move file into its folder: " + *failure);
        outcome.failed = true;
        outcome.text = std::move(*failure);
    }
    return outcome;
}

// Puts the finished temporary file in place and says how that went.
using PlaceFile = std::function<StepOutcome(const TemporaryFile&)>;

// Once the whole body is in the file: closed, then placed for a 200 answer. A body that broke
// off fails the step through the exception report; the body of an error status is dropped.
AnswerReader StreamedAnswerReader(std::shared_ptr<TemporaryFile> temporary, PlaceFile place) {
    return [temporary, place](const web::http::http_response& response,
                              ErrorCode&) -> pplx::task<StepResult> {
        const int status = response.status_code();
        return response.content_ready().then(
            [temporary, place, status](pplx::task<web::http::http_response> arrived) {
                std::exception_ptr failure;
                try {
                    arrived.get();
                } catch (...) {
                    failure = std::current_exception();
                }
                return temporary->Close().then(
                    [temporary, place, status, failure](pplx::task<void> closed) {
                        auto firstFailure = failure;
                        try {
                            closed.get();
                        } catch (...) {
                            if (!firstFailure) {
                                firstFailure = std::current_exception();
                            }
                        }
                        if (status != web::http::status_codes::OK) {
                            temporary->Remove();
                            return StepResult(std::make_shared<const StepOutcome>(
                                FailedStatusOutcome(kGetFileByStreamMode, status, L"")));
                        }
                        if (firstFailure) {
                            temporary->Remove();
                            std::rethrow_exception(firstFailure);
                        }
                        auto outcome = place(*temporary);
                        temporary->Remove();
                        return StepResult(std::make_shared<const StepOutcome>(std::move(outcome)));
                    });
            });
    };
}

pplx::task<StepResult> ReadUploadAnswer(const web::http::http_response& response, ErrorCode& err) {
    const int status = response.status_code();
    if (status != web::http::status_codes::OK) {
        return ReadyOutcome(FailedStatusOutcome(kPutFile, status, err.GetErrorMessage()));
    }
    return response.extract_json().then([status](const web::json::value& body) {
        auto outcome = std::make_shared<StepOutcome>();
        outcome->status = status;
        outcome->text = fromStringT(body.serialize());
        return StepResult(std::move(outcome));
    });
}

// Blanks are the one character a signed upload URL may carry unencoded.
std::wstring EncodeBlanks(const std::string& url) {
    auto wide = utils::toWstring(url);
    if (url.find(' ') != std::string::npos) {
        while (utils::strReplace(wide, L" ", L"%20")) {
        }
    }
    return wide;
}

// The data gzip-compressed in one call, or the text of the failure line.
std::optional<std::vector<unsigned char>> Gzip(const std::string& data, std::wstring& failure) {
    auto deflated = DeflateGzip(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    switch (deflated.outcome) {
        case DeflateOutcome::Done:
            return std::move(deflated.bytes);
        case DeflateOutcome::NoCompressor:
            failure = L"ZelWebService::PutFileAsync - compressor get failed";
            break;
        case DeflateOutcome::Failed:
            failure = L"ZelWebService::PutFileAsync - compress failed";
            break;
    }
    return std::nullopt;
}

// The shared bytes as the request's body, read in place: every attempt of an upload sends the
// one copy the caller holds. The chain keeps the bytes alive until the exchange is over.
void AttachSharedBody(web::http::http_request& request,
                      const std::shared_ptr<const std::string>& data) {
    auto body = concurrency::streams::rawptr_stream<uint8_t>::open_istream(
        reinterpret_cast<const uint8_t*>(data->data()), data->size());
    request.set_body(body, data->size(), "text/plain; charset=utf-8");
}

// Attaches the body; false (the handler told) when compression was asked for and failed.
bool AttachUploadBody(web::http::http_request& request,
                      const std::shared_ptr<const std::string>& data, bool compress, ErrorCode& err,
                      const std::shared_ptr<ZelCallbackContext>& context) {
    if (!compress) {
        AttachSharedBody(request, data);
        return true;
    }
    request.headers().add(toStringT(HeaderName::ContentEncoding), toStringT(HeaderName::Gzip));
    std::wstring failure;
    auto compressed = Gzip(*data, failure);
    if (!compressed) {
        LogError(failure);
        ReportFailedStep(kPutFile, context, kCompressionFailedStatus, failure, err);
        return false;
    }
    ILogManager::Get()->Info(L"infoId:" + utils::Utf8ToUnicode(uuid::newUUIDV4()) +
                             L" - gzipPayloadSize:" + utils::toWstring(compressed->size()));
    request.set_body(std::move(*compressed));
    return true;
}

// The whole body, or false with the transport failure in `err` when it broke off or ended short.
bool ReadDownloadedBody(const web::http::http_response& response, std::vector<unsigned char>& body,
                        ErrorCode& err) {
    try {
        body = std::move(*ReadWholeBody(response).get());
        return true;
    } catch (const web::http::http_exception& e) {
        rc::AssignHttpError(err, kTransportFailure, kConnectionErrorName, SanitizedWhat(e),
                            e.error_code().value(), 0);
    } catch (const std::exception& e) {
        rc::AssignHttpError(err, kTransportFailure, kConnectionErrorName, SanitizedWhat(e), 0, 0);
    }
    return false;
}

}  // namespace

bool GetFileAsync(ErrorCode& err, const std::wstring& url,
                  std::shared_ptr<ZelCallbackContext> context) {
    return RunAsyncCall(kGetFile, err, context, [&] {
        auto call = OpenStorageCall(url, web::http::methods::GET);
        call.request->headers().add(toStringT(HeaderName::AcceptEncoding),
                                    toStringT(HeaderName::Gzip));
        // The body goes straight into one buffer sized from its Content-Length.
        call.request->set_response_stream(InPlaceBodyStream());
        ScheduleAsyncCall(kGetFile, std::move(call.client), std::move(call.request), context,
                          ReadDownloadAnswer);
        return true;
    });
}

namespace {

// The streamed download: the body into a temporary file, then `place` of it.
bool StreamIntoFile(ErrorCode& err, const std::wstring& url,
                    std::shared_ptr<ZelCallbackContext> context, PlaceFile place) {
    return RunAsyncCall(kGetFileByStreamMode, err, context, [&] {
        auto call = OpenStorageCall(url, web::http::methods::GET, kStreamedChunkSize);
        auto temporary = std::make_shared<TemporaryFile>();
        auto opened = temporary->OpenFor(call.request);
        ScheduleAsyncCallWhen(std::move(opened), kGetFileByStreamMode, std::move(call.client),
                              std::move(call.request), context,
                              StreamedAnswerReader(std::move(temporary), std::move(place)));
        return true;
    });
}

}  // namespace

bool GetFileByStreamModeAsync(ErrorCode& err, const std::wstring& url,
                              const std::wstring& destination,
                              std::shared_ptr<ZelCallbackContext> context) {
    return StreamIntoFile(err, url, std::move(context), [destination](const TemporaryFile& file) {
        return MoveToDestination(file, destination);
    });
}

bool GetFileByStreamModeIntoFolderAsync(ErrorCode& err, const std::wstring& url,
                                        const std::wstring& folder,
                                        const std::wstring& relativePath,
                                        std::shared_ptr<ZelCallbackContext> context) {
    return StreamIntoFile(err, url, std::move(context),
                          [folder, relativePath](const TemporaryFile& file) {
                              return MoveIntoCacheFolder(file, folder, relativePath);
                          });
}

bool PutFileAsync(ErrorCode& err, const std::string& url, const std::string& data,
                  std::shared_ptr<ZelCallbackContext> context, bool compress) {
    // The call returns before the bytes are sent: the upload holds a copy of its own.
    return PutFileAsync(
        err, url, std::make_shared<const std::string>(ZelWebServiceUtils::CopyContentGeneric(data)),
        std::move(context), compress);
}

bool PutFileAsync(ErrorCode& err, const std::string& url, std::shared_ptr<const std::string> data,
                  std::shared_ptr<ZelCallbackContext> context, bool compress) {
    return RunAsyncCall(kPutFile, err, context, [&] {
        if (!data) {
            throw std::invalid_argument("no bytes to upload");
        }
        auto call = OpenStorageCall(EncodeBlanks(url), web::http::methods::PUT);
        if (!AttachUploadBody(*call.request, data, compress, err, context)) {
            return false;
        }
        // The reader holds the bytes: the request's body reads them in place until the answer.
        ScheduleAsyncCall(kPutFile, std::move(call.client), std::move(call.request), context,
                          [data](const web::http::http_response& response, ErrorCode& callErr) {
                              return ReadUploadAnswer(response, callErr);
                          });
        return true;
    });
}

bool DownloadFileFromUrl(ErrorCode& err, const std::wstring& url, const std::wstring& localPath) {
    if (url.empty()) {
        rc::AssignGenericError(err, ErrorValue::INVALID_PARAMETER, L"url is empty");
        return false;
    }
    if (HoldsControlCharacter(url)) {
        rc::AssignGenericError(err, ErrorValue::INVALID_PARAMETER,
                               L"url holds a control character");
        return false;
    }
    const auto endpoint = CreateStorageClient(url, StorageClientConfig());
    auto request = StorageRequest(web::http::methods::GET, endpoint.target);
    request->set_response_stream(InPlaceBodyStream());
    const auto response = ExecuteRequest(endpoint.client, std::move(request), err);
    if (response.status_code() != web::http::status_codes::OK) {
        return false;
    }
    std::vector<unsigned char> body;
    if (!ReadDownloadedBody(response, body, err)) {
        return false;
    }
    auto path = localPath;
    if (path.empty()) {
        utils::GenerateNewFile(path);
    }
    return ZelWebServiceUtils::WriteDataToFileGeneric(body, path);
}

}  // namespace ZelWebService
}  // namespace zel
