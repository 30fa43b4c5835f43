/*
 * Carries an upload from its signed address to the finished PUT. SetUpload has to run before the
 * second step, which captures the bytes and the compress flag as they stand at that moment.
 * Completions come in through on_complete, and the base class asks HasUsableTarget before it calls
 * StartSecondStep.
 */
#include "transfer/PutStepHandler.h"

#include <utility>

#include "Bedrock/Utils.h"
#include "transfer/SignedUrl.h"
#include "webservice/NetworkTransfer.h"

namespace zel::transfer {

PutStepHandler::PutStepHandler(HandlerSite site) : TwoStepHandler(site) {}

void PutStepHandler::SetUpload(std::shared_ptr<const std::string> fileBytes, bool compress) {
    m_fileBytes = std::move(fileBytes);
    m_compress = compress;
}

void PutStepHandler::on_complete(int status, const std::wstring& text, const std::string& operation,
                                 std::shared_ptr<ZelCallbackContext> context, ErrorCode&) {
    Decide(status, text, context, [&] {
        // An error answer is kept away from NoteAnswer, so its text is not taken for an address or
        // a result.
        if (status == TransferResultCode::Success) {
            NoteAnswer(text, operation);
        }
    });
}

bool PutStepHandler::HasUsableTarget() const {
    return IsUsableStorageUrl(utils::Utf8ToUnicode(m_uploadUrl));
}

void PutStepHandler::StartSecondStep(const std::shared_ptr<ZelCallbackContext>& context) {
    SendRequestWithGenericRetry(
        [url = m_uploadUrl, bytes = m_fileBytes, compress = m_compress](
            ErrorCode& err, std::shared_ptr<ZelCallbackContext> stepContext) {
            return ZelWebService::PutFileAsync(err, url, bytes, std::move(stepContext), compress);
        },
        context, ChainError());
}

bool PutStepHandler::Succeeded() const {
    return m_firstStepDone && m_secondStepDone;
}

PromiseData PutStepHandler::SuccessResult() const {
    return PromiseData(true, TransferResultCode::Success, m_result);
}

}  // namespace zel::transfer
