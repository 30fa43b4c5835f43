#pragma once

// The second step both uploads share: the file's bytes PUT to the signed address.

#include <memory>
#include <string>

#include "transfer/TwoStepHandler.h"

namespace zel::transfer {

class PutStepHandler : public TwoStepHandler<IZelCallback> {
public:
    void on_complete(int status, const std::wstring& text, const std::string& operation,
                     std::shared_ptr<ZelCallbackContext> context, ErrorCode& err) override;

    // The file's bytes, read once by the worker and shared by every attempt of the PUT, never
    // copied; and whether they go gzip-compressed.
    void SetUpload(std::shared_ptr<const std::string> fileBytes, bool compress);

protected:
    explicit PutStepHandler(HandlerSite site);

    // What a completion of status 200 brought: the first step's address, the PUT's result.
    virtual void NoteAnswer(const std::wstring& text, const std::string& operation) = 0;

    bool HasUsableTarget() const override;
    void StartSecondStep(const std::shared_ptr<ZelCallbackContext>& context) override;
    bool Succeeded() const override;
    PromiseData SuccessResult() const override;

    std::shared_ptr<const std::string> m_fileBytes;
    std::string m_uploadUrl;  // the signed storage address (UTF-8)
    std::wstring m_result;    // the result text of a successful upload
    bool m_compress = false;
};

}  // namespace zel::transfer
