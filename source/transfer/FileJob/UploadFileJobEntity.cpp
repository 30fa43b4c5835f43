/*
 * Runs, stores and rebuilds the upload job that carries either a file or a template, with m_isFile
 * choosing the path. Run calls resumeExcution, which goes through RunGuarded to RunFileUpload or
 * RunTemplateUpload, and LeaveStore then closes the record. A job rebuilt after a restart has only
 * that record to go on, so toJsonForVuderuda and fromJsonForVuderuda must agree on member names
 * and types. The id of a dataset made during the upload is saved in the middle of the run, which
 * lets a repeated run continue with it.
 */
#include "transfer/FileJob/UploadFileJobEntity.h"

#include <vector>

#include "Bedrock/Utils.h"
#include "transfer/FileJob/FileJobUploads.h"
#include "transfer/FileJob/JobTypeRegistry.h"
#include "transfer/FileJob/TemplateJobUploads.h"
#include "webservice/ApiImplementationGuard.h"

namespace zel {
namespace {

// Template jobs add these two members so that a rebuilt template job stays one; a record
// without them is a file job's.
constexpr const char* kIsFileMember = "isFile";
constexpr const char* kSpecialtyMember = "specialtyName";
// Written once the run has made its dataset; a record without it has made none.
constexpr const char* kCreatedDatasetMember = "createdDatasetId";

}  // namespace

IUploadFileJobEntity::IUploadFileJobEntity() = default;
IUploadFileJobEntity::IUploadFileJobEntity(const IUploadFileJobEntity&) = default;
IUploadFileJobEntity& IUploadFileJobEntity::operator=(const IUploadFileJobEntity&) = default;
IUploadFileJobEntity::~IUploadFileJobEntity() = default;

UploadFileJobEntity::UploadFileJobEntity() : UploadJobEntity(JobTypeFileUpload) {}

// An empty fileId asks for a new dataset, a filled one for a new version of that dataset. With an
// empty dsId no relationship is created, whatever dsVersion holds.
UploadFileJobEntity::UploadFileJobEntity(const std::string& projectId, const std::wstring& folderId,
                                         const std::wstring& localFilePath,
                                         const std::wstring& fileName, const std::string& fileId,
                                         const std::string& dsId, int dsVersion)
    : UploadJobEntity(JobTypeFileUpload, localFilePath, fileName),
      m_projectId(projectId),
      m_folderId(folderId),
      m_fileId(fileId),
      m_dsId(dsId),
      m_dsVersion(dsVersion) {}

UploadFileJobEntity::~UploadFileJobEntity() = default;

bool UploadFileJobEntity::Run() {
    // The upload reads the local copy that LeaveStore may delete, so the two calls cannot change
    // places.
    const bool succeeded = resumeExcution();
    LeaveStore(succeeded);
    return succeeded;
}

bool UploadFileJobEntity::resumeExcution() {
    // Tested for template jobs too, although they upload through TemplateJobUploads: without the
    // file manager neither kind starts.
    if (!FileJobUploads::Get()) {
        return FailWithoutManager(L"ICollaborationFileManager is null");
    }
    return RunGuarded(
        [this](ErrorCode& err) { return m_isFile ? RunFileUpload(err) : RunTemplateUpload(err); });
}

UploadFileJobEntity::UploadOutcome UploadFileJobEntity::RunFileUpload(ErrorCode& err) {
    // The check in resumeExcution kept no pointer, so the service is fetched and tested again; the
    // shared_ptr then holds it until the upload ends.
    const std::shared_ptr<FileJobUploads> uploads = FileJobUploads::Get();
    if (!uploads) {
        return UploadOutcome::Failed;
    }
    // A run cut off after it made the dataset only adds the version to it.
    const std::string& dataset = m_fileId.empty() ? m_createdDatasetId : m_fileId;
    // With both ids empty a new dataset is made. If an earlier run recorded "d1" and m_fileId is
    // empty, dataset is "d1" and only a version is added; a filled m_fileId wins over both. The
    // reference may point at m_createdDatasetId, which the callback changes, but the branch has
    // been chosen by then.
    const std::shared_ptr<ICollaborationFile> file =
        dataset.empty() ? uploads->UploadFileByWisp(
                              m_folderId, m_localFilePath, err,
                              [this](const std::string& created) { RecordCreatedDataset(created); })
                        : uploads->UpdateFileByWisp(dataset, m_folderId, m_localFilePath, err);
    if (!file) {
        return UploadOutcome::Failed;
    }
    // The job succeeds only when the binding does too, even though the file itself is uploaded by
    // this point.
    if (!m_dsId.empty() &&
        !uploads->CreateFileDatasetRelationship(m_dsId, m_dsVersion, file->GetFileId(),
                                                file->GetVersionIndex(), err)) {
        return UploadOutcome::Failed;
    }
    return StoreSuccess(L"upload file success");
}

void UploadFileJobEntity::RecordCreatedDataset(const std::string& datasetId) {
    // Set before save, because toJsonForVuderuda leaves the member out while the id is empty. A
    // failed save is only logged, and the upload carries on with the id held in memory.
    m_createdDatasetId = datasetId;
    if (!save()) {
        detail::LogAtSite(Site("RecordCreatedDataset"),
                          L"the new dataset " + utils::toWstring(datasetId) +
                              L" could not be recorded; a restart now would make another");
    }
}

UploadFileJobEntity::UploadOutcome UploadFileJobEntity::RunTemplateUpload(ErrorCode& err) {
    const std::shared_ptr<TemplateJobUploads> templates = TemplateJobUploads::Get();
    if (!templates) {
        FailWithoutManager(L"pTemplateManager is nullptr");
        // The result naming the missing manager is already stored; answering Failed instead would
        // make RunGuarded replace it with its general upload message.
        return UploadOutcome::FailureStored;
    }
    return templates->UploadTemplate(*this, err) ? UploadOutcome::Succeeded : UploadOutcome::Failed;
}

bool UploadFileJobEntity::fromJsonForVuderuda(const JsonWrapper& record) {
    using namespace jobrecord;
    // Each entry ties a member name and its log text to the field it fills. Narrow, Wide, Whole32
    // and Whole64 have to match the field's type.
    const std::vector<RecordMember> members = {
        {"createTime", L"parse vuderuda m_jobCreateTime failed.", Whole64(m_jobCreateTime)},
        {"projectId", L"parse vuderuda m_projectId failed.", Narrow(m_projectId)},
        {"fileName", L"parse vuderuda m_fileName failed.", Wide(m_fileName)},
        {"fileId", L"parse vuderuda m_fileId failed.", Narrow(m_fileId)},
        {"folderId", L"parse vuderuda m_folderId failed.", Wide(m_folderId)},
        {"localFilePath", L"parse vuderuda m_localFilePath failed.", Wide(m_localFilePath)},
        {"dsId", L"parse vuderuda m_dsId failed.", Narrow(m_dsId)},
        {"dsVersion", L"parse vuderuda m_dsVersion failed.", Whole32(m_dsVersion)},
    };
    return ReadFileMembers(record, members, RecordSite(), [this](const JsonWrapper& file) {
        return ReadTemplateMembers(file) && ReadCreatedDataset(file);
    });
}

bool UploadFileJobEntity::ReadCreatedDataset(const JsonWrapper& file) {
    if (!file.HasMember(kCreatedDatasetMember)) {
        return true;
    }
    // A member that is present but unreadable fails the whole record: taken as absent, it would
    // let the next run make a second dataset.
    if (!file.Get(kCreatedDatasetMember, m_createdDatasetId)) {
        detail::LogAtSite(RecordSite(), L"parse vuderuda m_createdDatasetId failed.");
        return false;
    }
    return true;
}

bool UploadFileJobEntity::ReadTemplateMembers(const JsonWrapper& file) {
    if (!file.HasMember(kIsFileMember)) {
        return true;
    }
    // Both values go into locals first, so a record that fails here has not half turned the job
    // into a template job.
    bool isFile = true;
    std::string specialty;
    if (!file.GetBool(kIsFileMember, isFile)) {
        detail::LogAtSite(RecordSite(), L"parse vuderuda m_isFile failed.");
        return false;
    }
    // The specialty is required only when isFile is false; a record that says true is accepted
    // without one.
    if (!isFile && !file.Get(kSpecialtyMember, specialty)) {
        detail::LogAtSite(RecordSite(), L"parse vuderuda m_specialtyName failed.");
        return false;
    }
    if (!isFile) {
        // The factory's default constructor set the file upload type, so the type has to be
        // changed along with the flag.
        MakeTemplateJob(utils::toWstring(specialty));
    }
    return true;
}

void UploadFileJobEntity::toJsonForVuderuda(JsonWrapper& record) {
    JsonWrapper file = jobrecord::AddFileMember(record);
    file.Add("createTime", static_cast<long long>(GetCreateTime()));
    file.Add("projectId", m_projectId);
    file.Add("fileName", utils::toString(m_fileName));
    file.Add("fileId", m_fileId);
    file.Add("folderId", utils::toString(m_folderId));
    file.Add("localFilePath", utils::toString(m_localFilePath));
    file.Add("dsId", m_dsId);
    file.Add("dsVersion", m_dsVersion);
    // A plain file job writes just the eight members above. A template job adds two more, and a
    // recorded dataset adds one.
    if (!m_isFile) {
        file.AddBool(kIsFileMember, false);
        file.Add(kSpecialtyMember, utils::toString(m_specialtyName));
    }
    if (!m_createdDatasetId.empty()) {
        file.Add(kCreatedDatasetMember, m_createdDatasetId);
    }
}

const std::wstring& UploadFileJobEntity::GetFolderId() const {
    return m_folderId;
}

const std::string& UploadFileJobEntity::GetProjectId() const {
    return m_projectId;
}

// Flag, specialty and type change together, since the flag picks both the upload path and the
// extra record members. Call it before the first save, or the stored record would bring the job
// back as a file job.
void UploadFileJobEntity::MakeTemplateJob(const std::wstring& specialtyName) {
    m_isFile = false;
    m_specialtyName = specialtyName;
    SetType(JobTypeTemplateUpload);
}

bool UploadFileJobEntity::IsFileJob() const {
    return m_isFile;
}

const std::wstring& UploadFileJobEntity::GetSpecialtyName() const {
    return m_specialtyName;
}

const std::string& UploadFileJobEntity::GetFileId() const {
    return m_fileId;
}

const std::string& UploadFileJobEntity::GetCreatedDatasetId() const {
    return m_createdDatasetId;
}

// The dataset the uploaded file is bound to, not the one it is uploaded into: that is GetFileId or
// GetCreatedDatasetId.
const std::string& UploadFileJobEntity::GetDatasetId() const {
    return m_dsId;
}

int UploadFileJobEntity::GetDatasetVersion() const {
    return m_dsVersion;
}

namespace {

// Runs while the library loads, so a job manager started afterwards can rebuild file jobs.
const JobTypeRegistration kUploadFileJobRegistration(RegisterUploadFileJobType);

}  // namespace

}  // namespace zel
