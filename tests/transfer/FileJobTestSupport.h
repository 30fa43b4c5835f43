#pragma once

// What the file-job tests share: a job manager started on a store in a temporary local root,
// and recording uploads installed in place of the collaboration file manager.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Bedrock/Control.h"
#include "Bedrock/Utils.h"
#include "CollaborationFile.h"
#include "TempFolder.h"
#include "ZelJobManager/Control.h"
#include "ZelLogging/Testing.h"
#include "transfer/FileJob/FileJobUploads.h"
#include "transfer/FileJob/UploadFileJobEntity.h"

namespace zel::test {

constexpr auto kJobWait = std::chrono::seconds(30);

// A job's stored record as the upload jobs write it: the job id, then "vuderudaFile" with the
// creation time followed by `members` (the object's other members, each after a comma).
inline std::string JobRecordText(const std::string& jobId, long long createTime,
                                 const std::string& members) {
    return "{\"jobId\":\"" + jobId +
           "\",\"vuderudaFile\":{\"createTime\":" + std::to_string(createTime) + members + "}}";
}

struct UploadCall {
    std::string kind;  // "upload", "update" or "bind"
    std::wstring folderId;
    std::wstring localPath;
    std::string fileId;
    std::string dsId;
    int dsVersion = 0;
    int versionIndex = 0;
    // Whether the file to upload was there when the upload was asked for.
    bool fileExisted = false;
};

// Answers the job's calls as the service would, and records them. The upload makes dataset
// "new-dataset" version 1; an update makes version 2 of the given dataset.
class RecordingUploads : public FileJobUploads {
public:
    enum class Failure { None, Upload, Bind, Throw };

    std::shared_ptr<ICollaborationFile> UploadFileByWisp(
        const std::wstring& folderId, const std::wstring& localPath, ErrorCode& err,
        const DatasetCreated& datasetCreated) override {
        auto file = Answer("upload", folderId, localPath, "", "new-dataset", 1, err);
        if (file && datasetCreated) {
            datasetCreated(file->GetFileId());
            if (afterDatasetCreated) {
                afterDatasetCreated();
            }
        }
        return file;
    }
    std::shared_ptr<ICollaborationFile> UpdateFileByWisp(const std::string& fileId,
                                                         const std::wstring& folderId,
                                                         const std::wstring& localPath,
                                                         ErrorCode& err) override {
        return Answer("update", folderId, localPath, fileId, fileId, 2, err);
    }
    bool CreateFileDatasetRelationship(const std::string& dsId, int dsVersion,
                                       const std::string& fileId, int versionIndex,
                                       ErrorCode& err) override {
        UploadCall call;
        call.kind = "bind";
        call.dsId = dsId;
        call.dsVersion = dsVersion;
        call.fileId = fileId;
        call.versionIndex = versionIndex;
        Record(call);
        if (failure == Failure::Bind) {
            err.Assign(1, std::make_shared<GenericError>(L"binding refused"));
            return false;
        }
        return true;
    }

    std::vector<UploadCall> Calls() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

    Failure failure = Failure::None;
    // Runs once the job has been told of the new dataset, before its version is made: where a
    // process killed in that window leaves the store.
    std::function<void()> afterDatasetCreated;

private:
    // Records the call and answers with version `version` of dataset `id`.
    std::shared_ptr<ICollaborationFile> Answer(const char* kind, const std::wstring& folderId,
                                               const std::wstring& localPath,
                                               const std::string& fileId, const std::string& id,
                                               int version, ErrorCode& err) {
        UploadCall call;
        call.kind = kind;
        call.folderId = folderId;
        call.localPath = localPath;
        call.fileId = fileId;
        call.fileExisted = std::filesystem::exists(utils::toString(call.localPath));
        Record(call);
        if (failure == Failure::Throw) {
            throw std::runtime_error("upload blew up");
        }
        if (failure == Failure::Upload) {
            err.Assign(1, std::make_shared<GenericError>(L"service said no"));
            return nullptr;
        }
        return std::make_shared<CollaborationFile>(id, version);
    }
    void Record(const UploadCall& call) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(call);
    }

    std::mutex m_mutex;
    std::vector<UploadCall> m_calls;
};

// Base: ::testing::Test, or a fixture of the scripted service when the jobs' producers talk to
// it.
template <typename Base>
class FileJobFixtureOn : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        bedrock::SetLocalRoot(utils::toWstring(m_root.Path().string()));
        m_installedUploads = FileJobUploads::Get();
        uploads = std::make_shared<RecordingUploads>();
        FileJobUploads::Install(uploads);
        logging::ClearCapture();
        this->StartJobs();
    }
    void TearDown() override {
        jobs::Stop(true);
        FileJobUploads::Install(m_installedUploads);
        bedrock::SetLocalRoot(L"");
        Base::TearDown();
    }

    void StartJobs(bool paused = false) {
        const jobs::StartResult started = jobs::Start({LocalDb(), 2, paused});
        ASSERT_TRUE(started.ok) << utils::toString(started.error);
    }

    // The manager started again on the same store, as the next process starts it: `restored`
    // jobs rebuilt from their records and run to their end.
    void RestartAndRunRestored(size_t restored) {
        const jobs::StartResult restarted = jobs::Start({LocalDb(), 2, false});
        ASSERT_TRUE(restarted.ok) << utils::toString(restarted.error);
        EXPECT_EQ(restarted.restored, restored);
        ASSERT_TRUE(jobs::WaitUntilIdle(kJobWait));
    }

    std::wstring LocalDb() const { return utils::toWstring((m_root.Path() / "LocalDb").string()); }

    // A file of the caller's, outside every folder the library owns.
    std::filesystem::path CallerFile(const std::string& name, const std::string& bytes = "data") {
        const std::filesystem::path folder = m_root.Path() / "caller";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    }

    // A job copy as the submissions lay it out.
    std::filesystem::path JobCopy(const std::string& project, const std::string& uuid,
                                  const std::string& name) {
        const std::filesystem::path folder = m_root.Path() / "LocalDb" / project / uuid;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary) << "copy";
        return folder / name;
    }

    static size_t ErrorLines(const std::wstring& message) {
        return logging::CountLines(logging::LogLevel::Error, message);
    }

    TempFolder m_root{"zel-filejobs"};
    std::shared_ptr<RecordingUploads> uploads;

private:
    // The library installs the collaboration file manager's uploads at load; put them back.
    std::shared_ptr<FileJobUploads> m_installedUploads;
};

using FileJobFixture = FileJobFixtureOn<::testing::Test>;

}  // namespace zel::test
