/*
 * Uploads a module file, registers it in its space and then announces it to the host. Run calls
 * resumeExcution, where RunGuarded wraps UploadAndRegister, and PublishModuleEvent closes the run
 * after success and failure alike. m_moduleUid connects the two halves: the registration fills it
 * and the event carries it. IsCanRun stands apart from this path and keeps a job from starting
 * while another one for the same module is running.
 */
#include "transfer/FileJob/UploadModuleJobEntity.h"

#include "Bedrock/FilePath.h"
#include "Bedrock/IZelEventManager.h"
#include "Bedrock/Md5.h"
#include "Bedrock/Utils.h"
#include "transfer/FileJob/ModuleJobUploads.h"
#include "webservice/ApiImplementationGuard.h"

namespace zel {
namespace {

// The kind of the event that tells the host a module is in its space.
constexpr int kModuleEventKind = 4;

}  // namespace

UploadModuleJobEntity::UploadModuleJobEntity() : UploadJobEntity(JobTypeModuleUpload) {}

UploadModuleJobEntity::UploadModuleJobEntity(
    const std::wstring& moduleId, const std::wstring& folderId, const std::wstring& spaceType,
    const std::string& spaceTypeParameter, const std::wstring& resourceType,
    const std::wstring& categoryId, const std::wstring& specialty,
    const std::wstring& localFilePath, const std::wstring& fileName)
    : UploadJobEntity(JobTypeModuleUpload, localFilePath, fileName),
      m_moduleId(moduleId),
      m_folderId(folderId),
      m_spaceType(spaceType),
      m_spaceTypeParameter(spaceTypeParameter),
      m_resourceType(resourceType),
      m_categoryId(categoryId),
      m_specialty(specialty) {}

UploadModuleJobEntity::~UploadModuleJobEntity() = default;

bool UploadModuleJobEntity::Run() {
    const bool succeeded = resumeExcution();
    // Needed after a failed run too, because this call is also what takes the job out of the
    // store.
    PublishModuleEvent(succeeded);
    return succeeded;
}

bool UploadModuleJobEntity::resumeExcution() {
    const std::shared_ptr<ModuleJobUploads> manager = ModuleJobUploads::Get();
    if (!manager) {
        return FailWithoutManager(L"IModuleManager is null");
    }
    // Capturing manager by reference works because RunGuarded calls the function before it
    // returns, while the local shared_ptr still holds the service.
    return RunGuarded([this, &manager](ErrorCode& err) {
        return UploadAndRegister(*manager, err) ? StoreSuccess(L"Upload Module success")
                                                : UploadOutcome::Failed;
    });
}

bool UploadModuleJobEntity::UploadAndRegister(ModuleJobUploads& manager, ErrorCode& err) {
    // Computed once and given to both calls, so the upload and the registration carry the same
    // digest.
    const std::wstring md5 = utils::toWstring(utils::md5(m_localFilePath));
    const std::wstring parameter = utils::toWstring(m_spaceTypeParameter);
    // The file name is passed empty and compression is off; the module's name is settled
    // afterwards and goes only to the registration.
    const std::shared_ptr<ICollaborationModule> module = manager.UploadModule(
        m_localFilePath, L"", md5, m_spaceType, parameter, m_resourceType, false, err);
    if (!module) {
        return false;
    }
    // With an empty m_fileName, a copy called "part.dat" is registered as "part"; a filled
    // m_fileName is used unchanged, extension included.
    const std::wstring name =
        m_fileName.empty() ? FilePath::GetFileNameWithoutExtension(m_localFilePath) : m_fileName;
    // Cleared so that a repeated run cannot announce the identifier of an earlier one.
    m_moduleUid.clear();
    // Nearly all of these arguments are wide strings, so the compiler cannot catch a swap.
    // m_specialty goes in as the application type, ahead of the category.
    return manager.AddModuleToProject(
        m_moduleUid, m_spaceType, parameter, m_resourceType, m_specialty, m_categoryId,
        utils::toWstring(module->GetFileKey()), name, md5, utils::toWstring(module->GetUrl()), err);
}

void UploadModuleJobEntity::PublishModuleEvent(bool succeeded) {
    if (succeeded) {
        IZelEventManager* events = IZelEventManager::Get();
        // Without an event manager the announcement is skipped and the job still counts as
        // succeeded.
        if (events != nullptr) {
            // Module id "m7" and registered identifier "u9" give "module_m7_u9".
            events->PublishEvent(kModuleEventKind,
                                 "module_" + utils::toString(m_moduleId) + "_" + m_moduleUid);
        }
    }
    LeaveStore(succeeded);
}

bool UploadModuleJobEntity::IsCanRun(const std::vector<std::shared_ptr<IJobEntity>>& running,
                                     const std::vector<std::shared_ptr<IJobEntity>>& waiting) {
    // Jobs of other classes give a null cast and never block; only a running job with the same
    // module id does.
    for (const auto& job : running) {
        const auto module = std::dynamic_pointer_cast<UploadModuleJobEntity>(job);
        if (module && module->m_moduleId == m_moduleId) {
            return false;
        }
    }
    // -1 means that no module job has been seen yet. Each later creation time replaces the choice:
    // for waiting jobs created at 5, 9 and 7, SetPriorityJob is called for 5 and then for 9, and 7
    // is passed over. On equal times the first one found stays.
    int64_t held = -1;
    for (const auto& job : waiting) {
        const auto module = std::dynamic_pointer_cast<UploadModuleJobEntity>(job);
        if (module && (held < 0 || held < module->GetCreateTime())) {
            SetPriorityJob(module);
            held = module->GetCreateTime();
        }
    }
    // Naming a priority job does not hold this one back.
    return true;
}

bool UploadModuleJobEntity::fromJsonForVuderuda(const JsonWrapper& record) {
    using namespace jobrecord;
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
    // No reader for optional members is passed, unlike in the file job: the ten members above are
    // all that is read.
    return ReadFileMembers(record, members, RecordSite());
}

// m_moduleUid is not written, so a rebuilt job gets its identifier from its own registration.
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

const std::wstring& UploadModuleJobEntity::GetFolderId() const {
    return m_moduleId;
}

// A module job keeps no project id of its own and answers with the parameter of its space.
const std::string& UploadModuleJobEntity::GetProjectId() const {
    return m_spaceTypeParameter;
}

const std::wstring& UploadModuleJobEntity::GetModuleId() const {
    return m_moduleId;
}

// Empty until the registration has filled it.
const std::string& UploadModuleJobEntity::GetModuleUid() const {
    return m_moduleUid;
}

namespace {

// Runs while the library loads, so a job manager started afterwards can rebuild module jobs.
const JobTypeRegistration kUploadModuleJobRegistration(RegisterUploadModuleJobType);

}  // namespace

}  // namespace zel
