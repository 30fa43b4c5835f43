#include "transfer/FileJob/UploadModuleJobEntity.h"

#include "Bedrock/FilePath.h"
#include "Bedrock/IZelEventManager.h"
#include "Bedrock/Md5.h"
#include "Bedrock/Utils.h"
#include "IModuleManager.h"
#include "ZelLogging/ILogManager.h"
#include "transfer/FileJob/JobTypeRegistry.h"
#include "transfer/ModuleManager.h"
#include "webservice/NetworkCommon.h"

namespace zel {
namespace {

// The kind of the event that tells the host a module is in its space.
constexpr int kModuleEventKind = 4;

ApiSite RecordSite() {
    return ZEL_API_SITE("zel::UploadModuleJobEntity::fromJsonForVuderuda");
}

}  // namespace

UploadModuleJobEntity::UploadModuleJobEntity() {
    SetType(JobTypeModuleUpload);
}

UploadModuleJobEntity::UploadModuleJobEntity(
    const std::wstring& moduleId, const std::wstring& folderId, const std::wstring& spaceType,
    const std::string& spaceTypeParameter, const std::wstring& resourceType,
    const std::wstring& categoryId, const std::wstring& specialty,
    const std::wstring& localFilePath, const std::wstring& fileName)
    : m_moduleId(moduleId),
      m_folderId(folderId),
      m_spaceType(spaceType),
      m_spaceTypeParameter(spaceTypeParameter),
      m_resourceType(resourceType),
      m_categoryId(categoryId),
      m_specialty(specialty),
      m_localFilePath(localFilePath),
      m_fileName(fileName) {
    SetType(JobTypeModuleUpload);
}

UploadModuleJobEntity::~UploadModuleJobEntity() = default;

ErrorCode UploadModuleJobEntity::ErrorInfo() const {
    return m_result.ErrorFor(GetStatus(), JobEntity::ErrorInfo());
}

bool UploadModuleJobEntity::Run() {
    const bool succeeded = resumeExcution();
    PublishModuleEvent(succeeded);
    return succeeded;
}

bool UploadModuleJobEntity::resumeExcution() {
    if (dynamic_cast<ModuleManager*>(IModuleManager::Get()) == nullptr) {
        ILogManager::Get()->Error(
            L"[ZELSDK][UploadModuleJobEntity::resumeExcution] IModuleManager is null");
        m_result.Store(
            PromiseData(false, TransferResultCode::JobManagerMissing, L"IModuleManager is null"));
        return false;
    }
    ErrorCode err;
    try {
        if (UploadAndRegister(err)) {
            m_result.Store(
                PromiseData(true, TransferResultCode::Success, L"Upload Module success"));
            return true;
        }
    } catch (...) {
        // The module, if any, is dropped; the failure below says what the error held.
    }
    m_result.Store(PromiseData(false, TransferResultCode::JobUploadFailed,
                               L"上传文件失败：" + err.GetErrorMessage()));
    return false;
}

bool UploadModuleJobEntity::UploadAndRegister(ErrorCode& err) {
    auto* manager = dynamic_cast<ModuleManager*>(IModuleManager::Get());
    const std::wstring md5 = utils::toWstring(utils::md5(m_localFilePath));
    const std::wstring parameter = utils::toWstring(m_spaceTypeParameter);
    const std::shared_ptr<ICollaborationModule> module = manager->UploadModule(
        m_localFilePath, L"", md5, m_spaceType, parameter, m_resourceType, false, err);
    if (!module) {
        return false;
    }
    const std::wstring name =
        m_fileName.empty() ? FilePath::GetFileNameWithoutExtension(m_localFilePath) : m_fileName;
    m_moduleUid.clear();
    return manager->AddModuleToProject(
        m_moduleUid, m_spaceType, parameter, m_resourceType, m_specialty, m_categoryId,
        utils::toWstring(module->GetFileKey()), name, md5, utils::toWstring(module->GetUrl()), err);
}

void UploadModuleJobEntity::PublishModuleEvent(bool succeeded) {
    if (succeeded) {
        IZelEventManager* events = IZelEventManager::Get();
        if (events != nullptr) {
            events->PublishEvent(kModuleEventKind,
                                 "module_" + utils::toString(m_moduleId) + "_" + m_moduleUid);
        }
    }
    // The copy goes with the record, as for file jobs.
    if (remove()) {
        DeleteLocalFile();
    }
}

bool UploadModuleJobEntity::IsCanRun(const std::vector<std::shared_ptr<IJobEntity>>& running,
                                     const std::vector<std::shared_ptr<IJobEntity>>& waiting) {
    for (const auto& job : running) {
        const auto module = std::dynamic_pointer_cast<UploadModuleJobEntity>(job);
        if (module && module->m_moduleId == m_moduleId) {
            return false;
        }
    }
    int64_t held = -1;
    for (const auto& job : waiting) {
        const auto module = std::dynamic_pointer_cast<UploadModuleJobEntity>(job);
        if (module && (held < 0 || held < module->GetCreateTime())) {
            SetPriorityJob(module);
            held = module->GetCreateTime();
        }
    }
    return true;
}

const std::string& UploadModuleJobEntity::GetTypeGuid() const {
    return UploadModuleJobTypeId();
}

bool UploadModuleJobEntity::fromJson(const std::string& record) {
    return jobrecord::ReadRecord(
        record, m_jobId, [this](const JsonWrapper& json) { return fromJsonForVuderuda(json); });
}

bool UploadModuleJobEntity::fromJsonForVuderuda(const JsonWrapper& record) {
    using namespace jobrecord;
    JsonWrapper file(record.GetAllocator(), rapidjson::kObjectType);
    if (!TakeFileMember(record, file, RecordSite())) {
        return false;
    }
    const std::vector<RecordMember> members = {
        {"createTime", L"parse vuderuda m_jobCreateTime failed.", Whole64(m_jobCreateTime)},
        {"moduleId", L"parse vuderuda m_moduleId failed.", Wide(m_moduleId)},
        {"spaceType", L"parse vuderuda m_spaceType failed.", Wide(m_spaceType)},
        {"spaceTypeParameter", L"parse vuderuda m_spaceTypeParameter failed.",
         Narrow(m_spaceTypeParameter)},
        {"resourceType", L"parse vuderuda m_resourceType failed.", Wide(m_resourceType)},
        {"categoryId", L"parse vuderuda m_categoryId failed.", Wide(m_categoryId)},
        {"fileName", L"parse vuderuda m_fileName failed.", Wide(m_fileName)},
        {"folderId", L"parse vuderuda m_folderId failed.", Wide(m_folderId)},
        {"localFilePath", L"parse vuderuda m_localFilePath failed.", Wide(m_localFilePath)},
        {"specialty", L"parse vuderuda m_specialty failed.", Wide(m_specialty)},
    };
    return ReadMembers(file, members, RecordSite());
}

std::string UploadModuleJobEntity::toJson() {
    return jobrecord::WriteRecord(JobId(), [this](JsonWrapper& json) { toJsonForVuderuda(json); });
}

void UploadModuleJobEntity::toJsonForVuderuda(JsonWrapper& record) {
    JsonWrapper file = jobrecord::AddFileMember(record);
    file.Add("createTime", static_cast<long long>(GetCreateTime()));
    file.Add("moduleId", utils::toString(m_moduleId));
    file.Add("spaceType", utils::toString(m_spaceType));
    file.Add("spaceTypeParameter", m_spaceTypeParameter);
    file.Add("resourceType", utils::toString(m_resourceType));
    file.Add("categoryId", utils::toString(m_categoryId));
    file.Add("fileName", utils::toString(m_fileName));
    file.Add("folderId", utils::toString(m_folderId));
    file.Add("localFilePath", utils::toString(m_localFilePath));
    file.Add("specialty", utils::toString(m_specialty));
}

bool UploadModuleJobEntity::operator<(const LocalDbJobEntity& other) const {
    return jobrecord::CreatedBefore(*this, other,
                                    ZEL_API_SITE("zel::UploadModuleJobEntity::operator <"),
                                    L"it is not a UploadModuleJobEntity object.");
}

bool UploadModuleJobEntity::DeleteLocalFile() {
    return jobrecord::DeleteJobCopy(m_localFilePath,
                                    ZEL_API_SITE("zel::UploadModuleJobEntity::DeleteLocalFile"));
}

const std::wstring& UploadModuleJobEntity::GetFileName() const {
    return m_fileName;
}

const std::wstring& UploadModuleJobEntity::GetFolderId() const {
    return m_moduleId;
}

const std::string& UploadModuleJobEntity::GetProjectId() const {
    return m_spaceTypeParameter;
}

const std::wstring& UploadModuleJobEntity::GetModuleId() const {
    return m_moduleId;
}

const std::wstring& UploadModuleJobEntity::GetLocalFilePath() const {
    return m_localFilePath;
}

const std::string& UploadModuleJobEntity::GetModuleUid() const {
    return m_moduleUid;
}

std::optional<PromiseData> UploadModuleJobEntity::Result() const {
    return m_result.Get();
}

std::shared_ptr<LocalDbJobEntity> CreateUploadModuleJobEntity() {
    return std::make_shared<UploadModuleJobEntity>();
}

void RegisterUploadModuleJobType() {
    JobTypeRegistry::Register(JobTypeRegistry::Instance(), UploadModuleJobTypeId(),
                              JobTypeRegistry::Factory(&CreateUploadModuleJobEntity));
}

namespace {

// Runs while the library loads, so a job manager started afterwards can rebuild module jobs.
const JobTypeRegistration kUploadModuleJobRegistration(&RegisterUploadModuleJobType);

}  // namespace

}  // namespace zel
