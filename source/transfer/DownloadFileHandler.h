#pragma once

// Completion handler of the three downloads of HttpClient (by remote uri, by document-store file
// id, module file): the download authority names the signed address, then the body is fetched
// into memory and written to the local path.

#include <string>
#include <vector>

#include "transfer/TwoStepHandler.h"

namespace zel::transfer {

class DownloadFileHandler : public TwoStepHandler<IZelFileCallback> {
public:
    DownloadFileHandler();

    void SetLocalPath(std::wstring localPath);

    // Only failures of a download arrive here (a request that got no usable answer).
    void on_complete(int status, const std::wstring& text, const std::string& operation,
                     std::shared_ptr<ZelCallbackContext> context, ErrorCode& err) override;
    void on_complete(int status, const std::wstring& text, const std::vector<unsigned char>& bytes,
                     const std::string& operation, std::shared_ptr<ZelCallbackContext> context,
                     ErrorCode& err) override;

private:
    // The body is written straight from the completion's own buffers: the handler keeps no copy
    // of a body that may be large.
    void NoteAnswer(const std::wstring& text, const std::vector<unsigned char>& bytes,
                    const std::string& operation);

    bool HasUsableTarget() const override;
    void StartSecondStep(const std::shared_ptr<ZelCallbackContext>& context) override;
    bool Succeeded() const override;
    PromiseData SuccessResult() const override;

    std::wstring m_localPath;    // where the body goes; the success message
    std::wstring m_downloadUrl;  // the signed storage address
    int m_written = 0;           // 1 once the body was written to the local path
};

}  // namespace zel::transfer
