/*
 * Takes one file through its two steps: an authority answer yields the signed address, then the
 * body answer is written to the local path. The completion that carries bytes records what arrived
 * through NoteAnswer, called inside Decide, while the text-only completion ends the transfer as
 * failed. The address and the step flags kept here are what the overrides for the second step, the
 * success test and the result work from.
 */
#include "transfer/DownloadFileHandler.h"

#include <utility>

#include "Bedrock/Utils.h"
#include "FileUrlInfo.h"
#include "ZelLogging/ILogManager.h"
#include "ZelNetwork/ZelWebServiceUtils.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "transfer/SignedUrl.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/NetworkTransfer.h"

namespace zel::transfer {
namespace {

using AuthorityReader = bool (*)(const std::wstring& text, http::FileUrlInfo& info);

// The operation name is held by reference, so the object it refers to must outlive the table.
struct AuthorityStep {
    const std::string& operation;
    AuthorityReader read;
};

// The first steps a download may have, each with the reader of its answer.
const AuthorityStep kAuthoritySteps[] = {
    {TransferOperationName::AcquireDownloadAuthority, ZelPayloadProcessor::CreateFileUrlByJson},
    {TransferOperationName::AcquireDownloadModuleFileAuthority,
     ZelPayloadProcessor::CreateModuleFileUrlByJson},
};

}  // namespace

DownloadFileHandler::DownloadFileHandler()
    : TwoStepHandler({"FileDownload", __LINE__, "DownloadFileHandler::on_complete"}) {}

// Has to be set before the body arrives, since NoteAnswer writes to this path.
void DownloadFileHandler::SetLocalPath(std::wstring localPath) {
    m_localPath = std::move(localPath);
}

void DownloadFileHandler::on_complete(int status, const std::wstring& text,
                                      const std::string& operation,
                                      std::shared_ptr<ZelCallbackContext> context, ErrorCode&) {
    FinishOnException(context, [&] {
        ILogManager::Get()->Error(L"ZelWebService::GetFileAsync fails" +
                                  utils::toWstring(operation));
        Finish(context, FailureResult(status, text));
    });
}

void DownloadFileHandler::on_complete(int status, const std::wstring& text,
                                      const std::vector<unsigned char>& bytes,
                                      const std::string& operation,
                                      std::shared_ptr<ZelCallbackContext> context, ErrorCode&) {
    Decide(status, text, context, [&] {
        // With another status nothing is noted, so the flags keep their values and an error body
        // is not written to the local path.
        if (status == TransferResultCode::Success) {
            NoteAnswer(text, bytes, operation);
        }
    });
}

void DownloadFileHandler::NoteAnswer(const std::wstring& text,
                                     const std::vector<unsigned char>& bytes,
                                     const std::string& operation) {
    for (const auto& step : kAuthoritySteps) {
        // A fresh value per step, so a reader that fails halfway leaves nothing behind for the
        // next.
        http::FileUrlInfo info;
        // The name is compared first, so a reader sees only answers of its own operation. An
        // unreadable answer leaves the first step not done.
        if (operation == step.operation && step.read(text, info)) {
            m_downloadUrl = utils::Utf8ToUnicode(info.fileUrl);
            m_firstStepDone = 1;
        }
    }
    if (operation == TransferOperationName::GetFile) {
        // Set even when nothing gets written; Succeeded also asks for m_written, so an empty body
        // or a failed write does not count as success.
        m_secondStepDone = 1;
        // The text is the body widened, so an empty text is an empty body, never written.
        if (!text.empty() && ZelWebServiceUtils::WriteDataToFileGeneric(bytes, m_localPath)) {
            m_written = 1;
        }
    }
}

bool DownloadFileHandler::HasUsableTarget() const {
    return IsUsableStorageUrl(m_downloadUrl);
}

void DownloadFileHandler::StartSecondStep(const std::shared_ptr<ZelCallbackContext>& context) {
    SendRequestWithGenericRetry(
        [url = m_downloadUrl](ErrorCode& err, std::shared_ptr<ZelCallbackContext> stepContext) {
            return ZelWebService::GetFileAsync(err, url, std::move(stepContext));
        },
        context, ChainError());
}

bool DownloadFileHandler::Succeeded() const {
    return m_firstStepDone && m_secondStepDone && m_written;
}

PromiseData DownloadFileHandler::SuccessResult() const {
    // A caller that passed an empty local path learns the name of the generated file from this
    // message.
    return PromiseData(true, TransferResultCode::Success, m_localPath);
}

}  // namespace zel::transfer
