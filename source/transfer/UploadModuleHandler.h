#pragma once

// Completion handler of HttpClient::uploadModule: the module service signs an upload address
// and gives the file a key, then the bytes are PUT to that address.

#include <memory>
#include <string>

#include "transfer/PutStepHandler.h"

namespace zel::transfer {

class UploadModuleHandler : public PutStepHandler {
public:
    UploadModuleHandler();

private:
    void NoteAnswer(const std::wstring& text, const std::string& operation) override;

    std::string m_fileKey;  // UTF-8
};

}  // namespace zel::transfer
