/*
 * Records what each answer of a two-step upload brings. The authority answer yields the signed
 * address and the remote path, and the PUT's answer is joined with that path into the result, so
 * the authority answer has to be read first.
 */
#include "transfer/UploadFileHandler.h"

#include <utility>

#include "Bedrock/Utils.h"
#include "FileUrlInfo.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkEndpoints.h"

namespace zel::transfer {

UploadFileHandler::UploadFileHandler()
    : PutStepHandler({"FileUpload", __LINE__, "UploadFileHandler::on_complete"}) {}

void UploadFileHandler::NoteAnswer(const std::wstring& text, const std::string& operation) {
    if (operation == TransferOperationName::AcquireUploadAuthority) {
        http::FileUrlInfo info;
        if (ZelPayloadProcessor::CreateFileUrlByJson(text, info)) {
            m_uploadUrl = info.fileUrl;
            m_remotePath = utils::Utf8ToUnicode(info.remotePath);
            // Set only when the answer parsed; a malformed one leaves the flag at 0 and the
            // address untouched.
            m_firstStepDone = 1;
        }
    } else if (operation == TransferOperationName::PutFile) {
        ZelPayloadProcessor::CreateUploadResultJson(text, m_remotePath, m_result);
        m_secondStepDone = 1;
    }
}

}  // namespace zel::transfer
