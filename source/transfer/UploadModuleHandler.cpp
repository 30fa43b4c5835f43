/*
 * Keeps the file key and address from the signing answer, then builds the result from those two
 * once the byte step completes.
 */
#include "transfer/UploadModuleHandler.h"

#include <utility>

#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkEndpoints.h"

namespace zel::transfer {

UploadModuleHandler::UploadModuleHandler()
    : PutStepHandler({"ModuleUpload", __LINE__, "UploadModuleHandler::on_complete"}) {}

void UploadModuleHandler::NoteAnswer(const std::wstring& text, const std::string& operation) {
    if (operation == TransferOperationName::SignModuleUploadUrl) {
        if (ZelPayloadProcessor::CreateModuleUploadUrlByJson(m_fileKey, m_uploadUrl, text)) {
            m_firstStepDone = 1;
        }
    } else if (operation == TransferOperationName::PutFile) {
        // The PUT's own text is not read; the result depends on the key and address already stored
        // by the signing step.
        ZelPayloadProcessor::CreateUploadUrlJson(m_result, m_fileKey, m_uploadUrl);
        m_secondStepDone = 1;
    }
}

}  // namespace zel::transfer
