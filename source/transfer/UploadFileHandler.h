#pragma once

// Completion handler of HttpClient::uploadFile and HttpClient::uploadFileByWisp: the upload
// authority names the signed address and the remote path, then the bytes are PUT there.

#include <memory>
#include <string>

#include "transfer/PutStepHandler.h"

namespace zel::transfer {

class UploadFileHandler : public PutStepHandler {
public:
    UploadFileHandler();

private:
    void NoteAnswer(const std::wstring& text, const std::string& operation) override;

    std::wstring m_remotePath;
};

}  // namespace zel::transfer
