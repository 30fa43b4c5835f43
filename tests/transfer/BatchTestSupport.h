#pragma once

// What the batch download and file manager tests share: the authority route of a dataset, its
// answer naming a signed address per seed path, the gated storage, a caller's handler that
// records every report, and the files found below the local root.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Bedrock/Callback.h"
#include "Bedrock/FileUtils.h"
#include "GatedStorage.h"
#include "TransferTestSupport.h"

namespace zel::test {

// One report a caller's handler received.
struct BatchReport {
    int status = 0;
    std::wstring text;
    std::string operation;
    bool errorHeld = false;
};

class RecordingCallback : public IZelCallback {
public:
    void on_complete(int status, const std::wstring& text, const std::string& operation,
                     std::shared_ptr<ZelCallbackContext>, ErrorCode& err) override {
        std::lock_guard<std::mutex> lock(mutex_);
        reports_.push_back({status, text, operation, err.HasError()});
    }

    std::vector<BatchReport> Reports() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return reports_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<BatchReport> reports_;
};

inline std::string BatchAuthorityPath(const std::string& datasetId) {
    return "/project/datasets/" + datasetId + "/blockFiles/readSAS";
}

// {"code": 10000, "data": [{"datasetFilePath", "datasetFilePathWithSAS"}, ...]}.
inline std::string BatchAuthorityAnswer(
    const std::vector<std::pair<std::string, std::string>>& pathsAndUrls) {
    std::string data;
    for (const auto& [path, url] : pathsAndUrls) {
        data += (data.empty() ? "" : ",") + std::string(R"({"datasetFilePath":)") + UrlJson(path) +
                R"(,"datasetFilePathWithSAS":)" + UrlJson(url) + "}";
    }
    return R"({"code":10000,"data":[)" + data + "]}";
}

// The transfer fixture with a gated storage beside the scripted service.
class BatchFixture : public TransferFixture {
protected:
    static constexpr const char* kDataset = "ds-1";

    fs::path CacheFolder() const { return Folder() / "root" / "FileCache"; }
    fs::path DatasetFolder() const { return CacheFolder() / kDataset; }

    // Every regular file below the local root and the source folder, relative to the folder.
    std::vector<std::string> FilesOnDisk() const {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(Folder())) {
            if (entry.is_regular_file()) {
                files.push_back(fs::relative(entry.path(), Folder()).generic_string());
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    void ScriptBatchAuthority(const std::vector<std::pair<std::string, std::string>>& entries,
                              const std::string& datasetId = kDataset) {
        Service().Script("POST", BatchAuthorityPath(datasetId),
                         ScriptedAnswer::Json(200, BatchAuthorityAnswer(entries)));
    }

    GatedStorage storage_;
};

}  // namespace zel::test
