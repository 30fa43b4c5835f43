/*
 * Reads a whole local file into shared bytes, or gives the reason it was refused, and picks the
 * name it is uploaded under.
 */
#include "transfer/UploadSource.h"

#include <utility>

#include "Bedrock/FilePath.h"
#include "Bedrock/FileUtils.h"
#include "ZelNetwork/ZelWebServiceUtils.h"

namespace zel::transfer {
namespace {

// Null bytes are the mark of a refusal that RunUploadWorker tests before it uses the source.
UploadSource Refused(std::wstring reason) {
    return {nullptr, std::move(reason)};
}

}  // namespace

UploadSource ReadUploadSource(const std::wstring& localPath) {
    if (localPath.empty() || !utils::fileExists(localPath)) {
        return Refused(L"invalid file path");
    }
    std::string content;
    if (!ZelWebServiceUtils::ReadFileContentGeneric(localPath, content)) {
        return Refused(L"read file fail");
    }
    if (content.empty()) {
        return Refused(L"invalid file content");
    }
    // Moving the content into the shared string avoids a second copy of the file in memory.
    return {std::make_shared<const std::string>(std::move(content)), std::wstring()};
}

std::wstring UploadFileName(const std::wstring& fileName, const std::wstring& localPath) {
    return fileName.empty() ? utils::getFileName(localPath) : fileName;
}

}  // namespace zel::transfer
