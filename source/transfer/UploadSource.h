#pragma once

// The local file of an upload, read whole before the first request.

#include <future>
#include <memory>
#include <string>
#include <utility>

#include "PromiseData.h"
#include "transfer/TwoStepHandler.h"

namespace zel::transfer {

struct UploadSource {
    std::shared_ptr<const std::string> bytes;  // empty when refused
    std::wstring refusal;                      // why: the message of the 400 result
};

// Refuses an empty path or a missing file ("invalid file path"), a file that cannot be read
// ("read file fail") and an empty one ("invalid file content").
UploadSource ReadUploadSource(const std::wstring& localPath);

// The name an upload goes under: `fileName`, or the local file's name when it is empty.
std::wstring UploadFileName(const std::wstring& fileName, const std::wstring& localPath);

// The worker of an upload: the file read and checked (a refusal fulfils the promise with 400),
// then the first request that `firstStep()` makes, called only once the file was read.
template <typename Handler, typename FirstStep>
void RunUploadWorker(std::promise<PromiseData> promise, const std::wstring& localPath,
                     bool compress, FirstStep&& firstStep) {
    RunWorker<Handler>(std::move(promise), [&](const std::shared_ptr<Handler>& handler) {
        auto source = ReadUploadSource(localPath);
        if (!source.bytes) {
            handler->Finish(nullptr,
                            PromiseData(false, TransferResultCode::Refused, source.refusal));
            return;
        }
        handler->SetUpload(std::move(source.bytes), compress);
        StartTransfer(handler, handler->ChainError(), firstStep());
    });
}

}  // namespace zel::transfer
