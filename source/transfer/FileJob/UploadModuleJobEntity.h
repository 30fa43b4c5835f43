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
#include "ZelJobManager/LocalDbJobEntity.h"
#include "transfer/FileJob/JobTypeRegistry.h"
#include "transfer/FileJob/UploadJobEntity.h"

namespace zel {

class ModuleJobUploads;

class UploadModuleJobEntity : public UploadJobEntity<UploadModuleJobEntity> {
public:
    static constexpr const char* kClassName = "UploadModuleJobEntity";
    static const std::string& TypeId() { return UploadModuleJobTypeId(); }

    // For the factory: the values come from fromJson.
    UploadModuleJobEntity();
    // `specialty` is the application type (the specialty's name in lower case).
    UploadModuleJobEntity(const std::wstring& moduleId, const std::wstring& folderId,
                          const std::wstring& spaceType, const std::string& spaceTypeParameter,
                          const std::wstring& resourceType, const std::wstring& categoryId,
                          const std::wstring& specialty, const std::wstring& localFilePath,
                          const std::wstring& fileName);
    ~UploadModuleJobEntity() override;

    // Uploads and registers, publishes the event after success, then leaves the store and
    // deletes its local copy, whatever the outcome.
    bool Run() override;
    // False while a module job of the same module id runs. Names the waiting module job created
    // last (the first of equal times) as the priority job.
    bool IsCanRun(const std::vector<std::shared_ptr<IJobEntity>>& running,
                  const std::vector<std::shared_ptr<IJobEntity>>& waiting) override;

    // The module id.
    const std::wstring& GetFolderId() const override;
    // The space type parameter.
    const std::string& GetProjectId() const override;

    bool resumeExcution();
    void PublishModuleEvent(bool succeeded);
    bool fromJsonForVuderuda(const JsonWrapper& record);
    void toJsonForVuderuda(JsonWrapper& record);

    const std::wstring& GetModuleId() const;
    const std::string& GetModuleUid() const;

private:
    bool UploadAndRegister(ModuleJobUploads& manager, ErrorCode& err);

    std::wstring m_moduleId;
    std::wstring m_folderId;
    std::wstring m_spaceType;
    std::string m_spaceTypeParameter;
    std::wstring m_resourceType;
    std::wstring m_categoryId;
    std::wstring m_specialty;
    std::string m_moduleUid;
};

extern template class UploadJobEntity<UploadModuleJobEntity>;

// The factory registered under UploadModuleJobTypeId, and the registration done once while the
// library loads.
inline constexpr auto CreateUploadModuleJobEntity = &CreateJobEntity<UploadModuleJobEntity>;
inline constexpr auto RegisterUploadModuleJobType = &RegisterJobType<UploadModuleJobEntity>;

}  // namespace zel
