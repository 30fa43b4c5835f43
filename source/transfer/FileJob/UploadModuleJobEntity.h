#pragma once

// The background job that uploads one module file (a private copy), registers it in the module
// space of its space type and parameter, and tells the host by an event once it succeeded. Two
// jobs of one module id never run at once.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "Bedrock/JsonWrapper.h"
#include "IUploadFileJobEntity.h"
#include "PromiseData.h"
#include "ZelJobManager/LocalDbJobEntity.h"
#include "transfer/FileJob/JobRecord.h"

namespace zel {

class UploadModuleJobEntity : public LocalDbJobEntity, public IUploadFileJobEntity {
public:
    // For the factory: the values come from fromJson.
    UploadModuleJobEntity();
    // `specialty` is the application type (the specialty's name in lower case).
    UploadModuleJobEntity(const std::wstring& moduleId, const std::wstring& folderId,
                          const std::wstring& spaceType, const std::string& spaceTypeParameter,
                          const std::wstring& resourceType, const std::wstring& categoryId,
                          const std::wstring& specialty, const std::wstring& localFilePath,
                          const std::wstring& fileName);
    ~UploadModuleJobEntity() override;

    // As the file job's: no error after success, the stored result of a failed run, the base's
    // answer otherwise. Never waits.
    ErrorCode ErrorInfo() const override;
    // Uploads and registers, publishes the event after success, then leaves the store and
    // deletes its local copy, whatever the outcome.
    bool Run() override;
    // False while a module job of the same module id runs. Names the waiting module job created
    // last (the first of equal times) as the priority job.
    bool IsCanRun(const std::vector<std::shared_ptr<IJobEntity>>& running,
                  const std::vector<std::shared_ptr<IJobEntity>>& waiting) override;
    const std::string& GetTypeGuid() const override;
    bool fromJson(const std::string& record) override;
    std::string toJson() override;
    // By creation time; false (and an error line) for a job of another class.
    bool operator<(const LocalDbJobEntity& other) const override;

    const std::wstring& GetFileName() const override;
    // The module id.
    const std::wstring& GetFolderId() const override;
    // The space type parameter.
    const std::string& GetProjectId() const override;

    bool resumeExcution();
    void PublishModuleEvent(bool succeeded);
    bool fromJsonForVuderuda(const JsonWrapper& record);
    void toJsonForVuderuda(JsonWrapper& record);
    // Deletes the job's copy and then its job folder when empty; a path that is not a job copy
    // under the local-db cache folder is left alone. Always true.
    bool DeleteLocalFile();

    const std::wstring& GetModuleId() const;
    const std::wstring& GetLocalFilePath() const;
    const std::string& GetModuleUid() const;
    // The run's result; readable any number of times.
    std::optional<PromiseData> Result() const;

private:
    bool UploadAndRegister(ErrorCode& err);

    std::wstring m_moduleId;
    std::wstring m_folderId;
    std::wstring m_spaceType;
    std::string m_spaceTypeParameter;
    std::wstring m_resourceType;
    std::wstring m_categoryId;
    std::wstring m_specialty;
    std::wstring m_localFilePath;
    std::wstring m_fileName;
    std::string m_moduleUid;

    jobrecord::JobResult m_result;
};

// The factory registered under UploadModuleJobTypeId.
std::shared_ptr<LocalDbJobEntity> CreateUploadModuleJobEntity();
// Registers module jobs in the JobTypeRegistry; done once while the library loads.
void RegisterUploadModuleJobType();

}  // namespace zel
