#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ZelSDKExport.h"

namespace zel {
namespace http {

// The signed-URL record of one file, read from a transfer authority answer. Texts are UTF-8.
struct ZELSDK_API FileUrlInfo {
    std::string remotePath;  // "fileOSSPath", or the "file_key" of a module file
    std::string fileUrl;     // "fileUrlWithSAS" or "url_with_signature"
    std::string extra;       // "null" once a reader has filled the record

    FileUrlInfo();
    FileUrlInfo(const FileUrlInfo& other);
    FileUrlInfo(FileUrlInfo&& other) noexcept;
    FileUrlInfo& operator=(const FileUrlInfo& other);
    FileUrlInfo& operator=(FileUrlInfo&& other) noexcept;
    ~FileUrlInfo();
};

// The files of a batch download in answer order: ("datasetFilePath", "datasetFilePathWithSAS").
using DatasetFilePathList = std::vector<std::pair<std::string, std::string>>;

}  // namespace http
}  // namespace zel
