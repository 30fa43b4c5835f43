#pragma once

// The background job that uploads one local file (a private copy) and makes it a new dataset of
// a folder or a new version of a dataset, optionally bound to a dataset version; the same class
// carries template uploads. Stored in the job store until it has run.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Bedrock/ErrorCode.h"
#include "Bedrock/JsonWrapper.h"
#include "IUploadFileJobEntity.h"
#include "PromiseData.h"
#include "ZelJobManager/LocalDbJobEntity.h"
#include "transfer/FileJob/JobRecord.h"

namespace zel {

class UploadFileJobEntity : public LocalDbJobEntity, public IUploadFileJobEntity {
public:
    // The template manager's part of a template job's run: uploads, stores the job's result for
    // its own outcomes and returns whether it succeeded.
    using TemplateUploadStep = std::function<bool(UploadFileJobEntity& job, ErrorCode& err)>;

    // For the factory: the values come from fromJson.
    UploadFileJobEntity();
    UploadFileJobEntity(const std::string& projectId, const std::wstring& folderId,
                        const std::wstring& localFilePath, const std::wstring& fileName,
                        const std::string& fileId, const std::string& dsId, int dsVersion);
    ~UploadFileJobEntity() override;

    // No error after success; the stored result of a failed run; the base's answer otherwise,
    // also for a failed job that did not run in this process. Never waits.
    ErrorCode ErrorInfo() const override;
    // Uploads, then leaves the store and deletes its local copy, whatever the outcome.
    bool Run() override;
    const std::string& GetTypeGuid() const override;
    bool fromJson(const std::string& record) override;
    std::string toJson() override;
    // By creation time; false (and an error line) for a job of another class.
    bool operator<(const LocalDbJobEntity& other) const override;

    const std::wstring& GetFileName() const override;
    const std::wstring& GetFolderId() const override;
    const std::string& GetProjectId() const override;

    bool resumeExcution();
    bool fromJsonForVuderuda(const JsonWrapper& record);
    void toJsonForVuderuda(JsonWrapper& record);
    // Deletes the job's copy and then its job folder when empty; a path that is not a job copy
    // under the local-db cache folder is left alone. Always true.
    bool DeleteLocalFile();

    // Makes this a template job of the specialty: type 3, recorded as such.
    void MakeTemplateJob(const std::wstring& specialtyName);
    bool IsFileJob() const;
    const std::wstring& GetSpecialtyName() const;
    const std::wstring& GetLocalFilePath() const;
    const std::string& GetFileId() const;
    const std::string& GetDatasetId() const;
    int GetDatasetVersion() const;

    // The run's result; readable any number of times.
    std::optional<PromiseData> Result() const;
    void StoreResult(const PromiseData& result);

    // Installed by the template manager; none: template jobs fail as without one.
    static void SetTemplateUploadStep(TemplateUploadStep step);

private:
    // Failed: the run's failure result is still to be stored.
    enum class BranchOutcome { Succeeded, Failed, FailureStored };

    BranchOutcome RunFileUpload(ErrorCode& err);
    BranchOutcome RunTemplateUpload(ErrorCode& err);
    bool ReadTemplateMembers(const JsonWrapper& file);

    std::string m_projectId;
    std::wstring m_folderId;
    std::wstring m_localFilePath;
    std::wstring m_fileName;
    std::string m_fileId;
    std::string m_dsId;
    std::wstring m_specialtyName;
    int m_dsVersion = -1;
    bool m_isFile = true;

    jobrecord::JobResult m_result;
};

// The factory registered under UploadFileJobTypeId.
std::shared_ptr<LocalDbJobEntity> CreateUploadFileJobEntity();
// Registers file jobs in the JobTypeRegistry; done once while the library loads.
void RegisterUploadFileJobType();

}  // namespace zel
