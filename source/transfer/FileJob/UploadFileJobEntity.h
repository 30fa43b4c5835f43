#pragma once

// The background job that uploads one local file (a private copy) and makes it a new dataset of
// a folder or a new version of a dataset, optionally bound to a dataset version; the same class
// carries template uploads. Stored in the job store until it has run.

#include <memory>
#include <optional>
#include <string>

#include "Bedrock/ErrorCode.h"
#include "Bedrock/JsonWrapper.h"
#include "PromiseData.h"
#include "ZelJobManager/LocalDbJobEntity.h"
#include "transfer/FileJob/JobTypeRegistry.h"
#include "transfer/FileJob/UploadJobEntity.h"

namespace zel {

class UploadFileJobEntity : public UploadJobEntity<UploadFileJobEntity> {
public:
    static constexpr const char* kClassName = "UploadFileJobEntity";
    // File and template jobs.
    static const std::string& TypeId() { return UploadFileJobTypeId(); }

    // For the factory: the values come from fromJson.
    UploadFileJobEntity();
    UploadFileJobEntity(const std::string& projectId, const std::wstring& folderId,
                        const std::wstring& localFilePath, const std::wstring& fileName,
                        const std::string& fileId, const std::string& dsId, int dsVersion);
    ~UploadFileJobEntity() override;

    // Uploads, then leaves the store and deletes its local copy, whatever the outcome.
    bool Run() override;

    const std::wstring& GetFolderId() const override;
    const std::string& GetProjectId() const override;

    bool resumeExcution();
    bool fromJsonForVuderuda(const JsonWrapper& record);
    void toJsonForVuderuda(JsonWrapper& record);

    // Makes this a template job of the specialty: type 3, recorded as such.
    void MakeTemplateJob(const std::wstring& specialtyName);
    bool IsFileJob() const;
    const std::wstring& GetSpecialtyName() const;
    const std::string& GetFileId() const;
    const std::string& GetDatasetId() const;
    // The dataset this job's run made, recorded when the service answered; empty before.
    const std::string& GetCreatedDatasetId() const;
    int GetDatasetVersion() const;

    using UploadJobEntity::StoreResult;

private:
    UploadOutcome RunFileUpload(ErrorCode& err);
    UploadOutcome RunTemplateUpload(ErrorCode& err);
    bool ReadTemplateMembers(const JsonWrapper& file);
    bool ReadCreatedDataset(const JsonWrapper& file);
    // Written to the record in one transaction before the version is asked for.
    void RecordCreatedDataset(const std::string& datasetId);

    std::string m_projectId;
    std::wstring m_folderId;
    std::string m_fileId;
    std::string m_dsId;
    std::string m_createdDatasetId;
    std::wstring m_specialtyName;
    int m_dsVersion = -1;
    bool m_isFile = true;
};

extern template class UploadJobEntity<UploadFileJobEntity>;

// The factory registered under UploadFileJobTypeId, and the registration done once while the
// library loads.
inline constexpr auto CreateUploadFileJobEntity = &CreateJobEntity<UploadFileJobEntity>;
inline constexpr auto RegisterUploadFileJobType = &RegisterJobType<UploadFileJobEntity>;

}  // namespace zel
